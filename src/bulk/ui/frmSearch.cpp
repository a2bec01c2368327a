/*
 * Builds the "Search ZelCards" window, which collects criteria word by word, runs the search and
 * lists the cards found. And, Or and Find hand the typed word to criteria_, which may refuse it.
 * Find then runs letsSearch, whose result fills the FoundCardsModel. While the window is open, the
 * board's refresh is held, FindWindowOpen is set and the main window's parts are disabled. done()
 * undoes all three once, and the destructor re-enables the parts if done() never ran. Clicking a
 * row greys the window and asks for that card to be opened; cardClosed brings the window back and
 * runs the search again.
 */
#include "frmSearch.h"
#include "ui/VisualTabOrder.h"

#include "FoundCardsModel.h"
#include "core/ReportError.h"
#include "core/Twips.h"
#include "core/WaitCursor.h"
#include "db/DbError.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

namespace zel {

namespace {

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

frmSearch::frmSearch(AppContext& ctx, QWidget* mainWindow, std::function<QWidget*()> board)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx), main_(mainWindow), board_(std::move(board)) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search ZelCards"));
    model_ = new FoundCardsModel(this);
    buildControls();
    try {
        ctx_.controller.suspendRefresh();
        ctx_.view.FindWindowOpen = true;
        // Greys the board and the main window's own parts. disabled_ remembers them so they can be
        // re-enabled later.
        disableOwners();
        txtMain_->clear();
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Find Form Load"));
    }
    adjustSize();
    setFixedSize(size());
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // Typing starts in the word box.
    focusWord();
}

frmSearch::~frmSearch() {
    // Gone without a close (the main window closing): the board must not stay disabled.
    if (!closed_) enableOwners();
}

void frmSearch::buildControls() {
    lblMain_ = named(new QLabel(QStringLiteral("Please indicate whether your search is for the day "
                                               "displayed, or for all ZelCards, and enter your "
                                               "search."),
                                this),
                     "lblMain");
    lblMain_->setWordWrap(true);
    optThis_ =
        named(new QRadioButton(QStringLiteral("Search the displayed date only"), this), "optThis");
    optAll_ =
        named(new QRadioButton(QStringLiteral("Search through ALL ZelCards"), this), "optAll");
    // All cards is the default scope.
    optAll_->setChecked(true);
    Check1_ = named(new QCheckBox(QStringLiteral("Exclude Removed"), this), "Check1");
    txtMain_ = named(new QLineEdit(this), "txtMain");
    cmdAnd_ = named(new QPushButton(QStringLiteral("And"), this), "cmdAnd");
    cmdOr_ = named(new QPushButton(QStringLiteral("Or"), this), "cmdOr");
    cmdClear_ = named(new QPushButton(QStringLiteral("Clear"), this), "cmdClear");
    cmdClear_->setToolTip(QStringLiteral("Clear the Current Criteria"));
    cmdMain_ = named(new QPushButton(QStringLiteral("Find"), this), "cmdMain");
    for (QPushButton* b : {cmdAnd_, cmdOr_, cmdClear_})
        b->setAutoDefault(false);
    // Enter presses Find, since And, Or and Clear are not auto-default.
    cmdMain_->setDefault(true);
    lblCriteria_ = named(new QLabel(this), "lblCriteria");
    lblCriteria_->setWordWrap(true);

    grid_ = named(new QTableView(this), "MSHFlexGrid1");
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->setWordWrap(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setMinimumSize(Twips::toPixels(8000), Twips::toPixels(3000));
    // Hidden until a search finds cards.
    grid_->hide();

    auto* scope = new QVBoxLayout;
    scope->addWidget(optThis_);
    scope->addWidget(optAll_);
    scope->addWidget(Check1_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAnd_, cmdOr_, cmdClear_, cmdMain_})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    // The layout fixes the window's size to its content, so the window grows and shrinks as the
    // grid is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblMain_);
    layout->addLayout(scope);
    layout->addWidget(txtMain_);
    layout->addLayout(buttons);
    layout->addWidget(lblCriteria_);
    layout->addWidget(grid_);
    lblMain_->setFixedWidth(Twips::toPixels(6000));

    connect(optThis_, &QRadioButton::clicked, this, &frmSearch::focusWord);
    connect(optAll_, &QRadioButton::clicked, this, &frmSearch::focusWord);
    connect(cmdAnd_, &QPushButton::clicked, this, &frmSearch::andClicked);
    connect(cmdOr_, &QPushButton::clicked, this, &frmSearch::orClicked);
    connect(cmdMain_, &QPushButton::clicked, this, &frmSearch::findClicked);
    connect(cmdClear_, &QPushButton::clicked, this, &frmSearch::clearClicked);
    connect(grid_, &QTableView::clicked, this, &frmSearch::rowClicked);
}

FindScope frmSearch::scope() const {
    // Anything but "displayed date only" searches all cards.
    return optThis_->isChecked() ? FindScope::ThisDate : FindScope::AllCards;
}

void frmSearch::focusWord() {
    txtMain_->setFocus(Qt::OtherFocusReason);
}

// A refused word stays in the box. An accepted one updates the criteria label, empties the box and
// hides results that no longer match the criteria.
void frmSearch::afterWord(const std::optional<PromptCall>& refusal) {
    if (refusal) {
        ctx_.prompter.show(*refusal);
    } else {
        lblCriteria_->setText(criteria_.display());
        txtMain_->clear();
        grid_->hide();
    }
    focusWord();
}

void frmSearch::andClicked() {
    afterWord(criteria_.pressAnd(txtMain_->text(), scope(), ctx_.view.SelectedDate));
}

void frmSearch::orClicked() {
    afterWord(criteria_.pressOr(txtMain_->text(), scope(), ctx_.view.SelectedDate));
}

void frmSearch::findClicked() {
    // Taken before pressFind, which may change the criteria.
    const bool empty = txtMain_->text().isEmpty();
    const std::optional<PromptCall> refusal =
        criteria_.pressFind(txtMain_->text(), scope(), ctx_.view.SelectedDate);
    if (refusal) {
        ctx_.prompter.show(*refusal);
        // A refused empty Find closes the window; a refused word keeps it open for another try.
        if (empty)
            close();
        else
            focusWord();
        return;
    }
    lblCriteria_->setText(criteria_.display());
    txtMain_->clear();
    // Lets the new criteria label paint before the search blocks.
    QCoreApplication::processEvents();
    // findClicked passes 1 and cardClosed passes 2 as the origin for RunFind.
    letsSearch(1);
    focusWord();
}

void frmSearch::clearClicked() {
    criteria_.clear();
    txtMain_->clear();
    lblCriteria_->clear();
    grid_->hide();
    focusWord();
}

void frmSearch::letsSearch(int origin) {
    try {
        Connection& db = EnsureConnectionOpen(ctx_);
        FindOutcome out;
        {
            // The wait cursor covers only RunFind, so it is gone before any message appears.
            const WaitCursor wait;
            out = RunFind(db, criteria_, scope(), ctx_.view.SelectedDate, Check1_->isChecked(),
                          origin);
        }
        // Called after every search, on an error as well.
        criteria_.searched();
        if (out.cards.empty()) {
            ctx_.prompter.show(*out.message);
            model_->setCards({}, {});
            grid_->hide();
            return;
        }
        const FindTitles& t = out.titles;
        // For the displayed date, the first three fields follow the panel. For all cards, the date
        // takes the second column and field3 is left out.
        const QStringList titles = scope() == FindScope::ThisDate
                                       ? QStringList{t.panel, t.field1, t.field2, t.field3}
                                       : QStringList{t.panel, t.dated, t.field1, t.field2};
        model_->setCards(std::move(out.cards),
                         titles + QStringList{QStringLiteral("Ref"), QStringLiteral("Colour"),
                                              QStringLiteral("Removed")});
        // At least as wide as the grid's design, wider where a date in the user's own form
        // would not fit on one line.
        const int widths[] = {1050, 2340, 2100};
        // Column c takes its minimum from widths[c - 1]: column 2, for example, is at least 2340
        // twips wide.
        for (int c = 1; c <= 3; ++c) {
            grid_->resizeColumnToContents(c);
            grid_->setColumnWidth(c,
                                  std::max(Twips::toPixels(widths[c - 1]), grid_->columnWidth(c)));
        }
        // Ref and Colour are only for opening a card; Removed stays visible.
        grid_->setColumnHidden(FoundCardsModel::RefColumn, true);
        grid_->setColumnHidden(FoundCardsModel::ColourColumn, true);
        grid_->show();
        // A message that comes with results is shown once the grid is visible.
        if (out.message) ctx_.prompter.show(*out.message);
    } catch (const DbError& e) {
        criteria_.searched();
        ReportError(ctx_, e, QStringLiteral("Find - Lets Search"));
    }
}

void frmSearch::rowClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    // The clicked card's ref and colour go out with the signal to open it.
    const FoundCard& card = model_->card(index.row());
    // Until the card closes, which brings this window back.
    setEnabled(false);
    emit cardOpenRequested(card.ref, card.colour);
}

void frmSearch::cardClosed() {
    setEnabled(true);
    raise();
    activateWindow();
    // Runs the same criteria again with origin 2.
    letsSearch(2);
}

void frmSearch::changeEvent(QEvent* event) {
    // Whatever enabled the board meanwhile, it stays disabled while this window is up.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) disableOwners();
    QDialog::changeEvent(event);
}

void frmSearch::disableOwners() {
    auto disable = [this](QWidget* w) {
        // Skips null and already disabled widgets, so enableOwners turns back on only what this
        // window turned off. Repeated calls also add no duplicates.
        if (!w || !w->isEnabled()) return;
        w->setEnabled(false);
        // Held as QPointer, so a widget deleted in the meantime is skipped when re-enabling.
        disabled_.emplace_back(w);
    };
    // The board widget is asked for afresh on each call.
    if (board_) disable(board_());
    // This window and the card windows are windows of the main window: only its own parts go
    // grey, so they stay usable.
    if (main_)
        for (QWidget* w : main_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow()) disable(w);
}

void frmSearch::enableOwners() {
    for (const QPointer<QWidget>& w : disabled_)
        if (w) w->setEnabled(true);
    // Emptied, so a later disable pass starts from nothing.
    disabled_.clear();
}

void frmSearch::done(int result) {
    // Every way out (the close box, Escape, an empty Find) ends here once.
    if (!closed_) {
        // Set first: the destructor checks it, and later calls skip the cleanup.
        closed_ = true;
        criteria_.clear();
        enableOwners();
        ctx_.view.FindWindowOpen = false;
        // Gives back the refresh held since the constructor.
        ctx_.controller.resumeRefresh();
    }
    QDialog::done(result);
}

} // namespace zel
