/*
 * Builds the modal "ZelCards Find and Replace" dialog and turns its controls into a ReplaceRequest
 * for RunReplace. Choosing a field sets chosen_ and puts the field's caption and its
 * "tblZelCards." column into two labels. request() reads the column back from the hidden label, so
 * an empty label means no field. An event filter on the Replace box checks each key while the
 * colour field is chosen, and checks the text's length when focus leaves the box. OK answers the
 * run's questions through the prompter and moves focus where the outcome asks; Clear resets every
 * control and chosen_.
 */
#include "frmReplace.h"
#include "ui/VisualTabOrder.h"

#include "core/Locale.h"
#include "core/ReportError.h"
#include "core/Twips.h"
#include "db/DbError.h"
#include "store/PanelStore.h"
#include "store/ReplaceStore.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace zel {

namespace {

// Names a widget and returns it, so creating and naming a widget fit in one expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

frmReplace::frmReplace(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmReplace"));
    setWindowTitle(QStringLiteral("ZelCards Find and Replace"));
    setModal(true);
    buildControls();
    try {
        ctx_.controller.suspendRefresh();
        Connection& db = EnsureConnectionOpen(ctx_);
        // fields_ keeps the combo's row order, so a row index picks its field. The list is fetched
        // with the word ColourWord gives for the session language.
        fields_ = ReplaceStore(db).fields(ColourWord(ctx_.session.LanguageAbbrev));
        for (const ReplaceField& f : fields_)
            cboRplB_->addItem(f.caption);
        const QStringList names = PanelStore(db).namesInOrder();
        // Only the first PanelCount names are offered; mid() stops at the end, so a shorter list
        // is offered whole. A row plus one is the panel number request() sends.
        cboPanel_->addItems(names.mid(0, ctx_.board.PanelCount));
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Find and Replace Load"));
    }
    // Both lists start with nothing chosen.
    cboRplB_->setCurrentIndex(-1);
    cboPanel_->setCurrentIndex(-1);
    adjustSize();
    setFixedSize(size());
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void frmReplace::buildControls() {
    fraRplB_ = named(new QGroupBox(QStringLiteral("Find and Replace"), this), "fraRplB");
    lblRplB_ =
        named(new QLabel(QStringLiteral("Use this form to Find and Replace text,"
                                        " also in this way by choosing the panel label e.g. "
                                        "Owning_Panel then"
                                        " you can effectively move cards in bulk between panels."
                                        " If you want to populate an empty field or fill an empty "
                                        "field use the radio buttons."),
                         fraRplB_),
              "lblRplB");
    lblRplB_->setWordWrap(true);
    // A fixed width in twips makes the text wrap instead of widening the dialog.
    lblRplB_->setFixedWidth(Twips::toPixels(5200));
    chkDate_ = named(new QCheckBox(QStringLiteral("Use Displayed Date"), fraRplB_), "chkDate");
    chkDate_->setChecked(true);
    chkPanel_ = named(new QCheckBox(QStringLiteral("Use a Specific Panel"), fraRplB_), "chkPanel");
    cboPanel_ = named(new QComboBox(fraRplB_), "cboPanel");
    // Shown only while "Use a Specific Panel" is ticked, through the toggled connection below.
    cboPanel_->hide();
    cboRplB_ = named(new QComboBox(fraRplB_), "cboRplB");
    optFindnull_ =
        named(new QRadioButton(QStringLiteral("Find Empty Fields"), fraRplB_), "optFindnull");
    optReplNull_ =
        named(new QRadioButton(QStringLiteral("Replace with Empty"), fraRplB_), "optReplNull");
    // The group makes the two empty-field options exclusive. onClear has to lift this for a moment
    // to untick both.
    empties_ = new QButtonGroup(this);
    empties_->addButton(optFindnull_);
    empties_->addButton(optReplNull_);
    lblFind_ = named(new QLabel(QStringLiteral("Find"), fraRplB_), "lblFind");
    txtFind_ = named(new QLineEdit(fraRplB_), "txtFind");
    lblReplace_ = named(new QLabel(QStringLiteral("Replace"), fraRplB_), "lblReplace");
    txtReplace_ = named(new QLineEdit(fraRplB_), "txtReplace");
    lblUsrView_ = named(new QLabel(fraRplB_), "lblUsrView");
    lblSysview_ = named(new QLabel(fraRplB_), "lblSysview");
    // Holds the table-qualified column that request() and an empty-check rely on; it is never
    // shown.
    lblSysview_->hide();
    const char* captions[] = {"Cancel", "OK", "Clear"};
    const char* names[] = {"cmdMain0", "cmdMain1", "cmdMain2"};
    for (int i = 0; i < 3; ++i) {
        cmdMain_[i] = named(new QPushButton(QString::fromLatin1(captions[i]), fraRplB_), names[i]);
        // With no auto-default, Enter presses only OK, the one default button.
        cmdMain_[i]->setAutoDefault(false);
    }
    cmdMain_[1]->setDefault(true);
    cmdMain_[2]->setToolTip(QStringLiteral("Use this button to Clear the Selection"));

    auto* grid = new QGridLayout(fraRplB_);
    grid->addWidget(lblRplB_, 0, 0, 1, 3);
    grid->addWidget(chkDate_, 1, 0);
    grid->addWidget(chkPanel_, 2, 0);
    grid->addWidget(cboPanel_, 2, 1, 1, 2);
    grid->addWidget(cboRplB_, 3, 0);
    grid->addWidget(lblUsrView_, 3, 1, 1, 2);
    grid->addWidget(optFindnull_, 4, 0);
    grid->addWidget(optReplNull_, 4, 1, 1, 2);
    grid->addWidget(lblFind_, 5, 0);
    grid->addWidget(txtFind_, 5, 1, 1, 2);
    grid->addWidget(lblReplace_, 6, 0);
    grid->addWidget(txtReplace_, 6, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The buttons are shown as OK, Cancel, Clear, while their array order is Cancel, OK, Clear.
    for (int i : {1, 0, 2})
        buttons->addWidget(cmdMain_[i]);
    grid->addLayout(buttons, 7, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(fraRplB_);

    // Tab order follows what is shown, including OK before Cancel.
    QWidget* order[] = {chkDate_, chkPanel_,   cboPanel_,   cboRplB_,    optFindnull_, optReplNull_,
                        txtFind_, txtReplace_, cmdMain_[1], cmdMain_[0], cmdMain_[2]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    txtReplace_->installEventFilter(this);
    connect(chkPanel_, &QCheckBox::toggled, cboPanel_, &QComboBox::setVisible);
    // activated fires only on a user's choice. The setCurrentIndex calls in chooseField and
    // onClear therefore do not call back into chooseField.
    connect(cboRplB_, &QComboBox::activated, this, &frmReplace::chooseField);
    // A switch between the two buttons fires both connections. optionChosen reads the final
    // states, so the order of the two calls does not matter.
    connect(optFindnull_, &QRadioButton::toggled, this, &frmReplace::optionChosen);
    connect(optReplNull_, &QRadioButton::toggled, this, &frmReplace::optionChosen);
    connect(cmdMain_[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdMain_[1], &QPushButton::clicked, this, &frmReplace::onOk);
    connect(cmdMain_[2], &QPushButton::clicked, this, &frmReplace::onClear);
}

ReplaceRequest frmReplace::request() const {
    ReplaceRequest r;
    // No column label means no field chosen, whatever chosen_ holds.
    r.position = lblSysview_->text().isEmpty() ? ReplacePosition::None : chosen_;
    r.caption = lblUsrView_->text();
    // Drops the table prefix: "tblZelCards.X" gives "X", and an empty label gives an empty column.
    r.column = lblSysview_->text().mid(QStringLiteral("tblZelCards.").size());
    r.findEmpty = optFindnull_->isChecked();
    r.replaceEmpty = optReplNull_->isChecked();
    r.find = txtFind_->text();
    r.replace = txtReplace_->text();
    r.useDate = chkDate_->isChecked();
    r.date = ctx_.view.SelectedDate;
    r.usePanel = chkPanel_->isChecked();
    // No panel chosen (-1) gives 0.
    r.panel = cboPanel_->currentIndex() + 1;
    return r;
}

void frmReplace::chooseField(int position) {
    // Out-of-range positions, including -1 for nothing chosen, are ignored.
    if (position < 0 || position >= int(fields_.size())) return;
    // The warning depends on the field's position, the board's time banding and the language. It
    // only informs: the choice goes ahead after it.
    if (const std::optional<PromptCall> warning =
            FieldChoiceMessage(position, ctx_.board.Time_banding, ctx_.session.LanguageAbbrev))
        ctx_.prompter.show(*warning);
    chosen_ = position;
    // Keeps the list in step when chooseField is called from code rather than by a click.
    cboRplB_->setCurrentIndex(position);
    lblUsrView_->setText(fields_[size_t(position)].caption);
    lblSysview_->setText(QStringLiteral("tblZelCards.") + fields_[size_t(position)].column);
}

void frmReplace::optionChosen() {
    // With neither button checked, which happens after Clear, nothing changes. onClear re-enables
    // both boxes itself.
    if (optFindnull_->isChecked()) {
        txtFind_->setEnabled(false);
        txtReplace_->setEnabled(true);
    } else if (optReplNull_->isChecked()) {
        txtReplace_->setEnabled(false);
        txtFind_->setEnabled(true);
    }
}

bool frmReplace::eventFilter(QObject* watched, QEvent* event) {
    // Only the Replace box is filtered. False lets every other event go on to its normal handling.
    if (watched != txtReplace_) return false;
    if (event->type() == QEvent::KeyPress) return replaceKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Not a move to a message box or another program, nor on the way out by Cancel.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != cmdMain_[0])
            replaceLeft();
    }
    // A focus-out is never consumed: the check runs beside the normal focus change.
    return false;
}

bool frmReplace::replaceKey(QKeyEvent* event) {
    // Keys are checked only while the colour field is chosen; for any other field every key
    // passes.
    if (chosen_ != ReplacePosition::Colour) return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter moves on to the next control instead, and that move's focus-out runs the length
        // check.
        focusNextChild();
        return true;
    }
    const QString text = event->text();
    // Only single-character text is checked; keys with no text, such as arrows and modifiers, pass
    // through.
    if (text.size() != 1) return false;
    if (const std::optional<PromptCall> refusal =
            ColourKeyRefusal(text.front(), ctx_.session.LanguageAbbrev)) {
        ctx_.prompter.beep();
        ctx_.prompter.show(*refusal);
        // Swallowing the key keeps the refused character out of the box.
        return true;
    }
    return false;
}

void frmReplace::replaceLeft() {
    // Showing the message moves focus away from the box. The flag stops a second check while that
    // message is still open.
    if (checkingLength_) return;
    if (const std::optional<PromptCall> refusal = ReplaceLengthRefusal(txtReplace_->text())) {
        checkingLength_ = true;
        ctx_.prompter.show(*refusal);
        checkingLength_ = false;
        // Queued to run after the focus change under way has finished, and dropped if the box is
        // deleted first.
        QTimer::singleShot(0, txtReplace_,
                           [box = txtReplace_] { box->setFocus(Qt::OtherFocusReason); });
    }
}

void frmReplace::onOk() {
    try {
        // AskThrough answers each of the run's questions with the prompter before the outcome
        // comes back.
        const ReplaceOutcome outcome = AskThrough(ctx_.prompter, RunReplace(ctx_, request()));
        switch (outcome.focus) {
        case ReplaceFocus::FieldList:
            cboRplB_->setFocus(Qt::OtherFocusReason);
            break;
        case ReplaceFocus::Find:
            txtFind_->setFocus(Qt::OtherFocusReason);
            break;
        case ReplaceFocus::Replace:
            txtReplace_->setFocus(Qt::OtherFocusReason);
            break;
        case ReplaceFocus::Stay:
            break;
        }
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Find and Replace Click"));
    }
}

void frmReplace::onClear() {
    // Resetting chosen_ makes the colour key check stop.
    chosen_ = ReplacePosition::None;
    cboRplB_->setCurrentIndex(-1);
    lblUsrView_->clear();
    lblSysview_->clear();
    txtFind_->clear();
    txtReplace_->clear();
    txtFind_->setEnabled(true);
    txtReplace_->setEnabled(true);
    // An exclusive group keeps one button checked: let go of it to clear both.
    empties_->setExclusive(false);
    optFindnull_->setChecked(false);
    optReplNull_->setChecked(false);
    empties_->setExclusive(true);
    // Focus goes back to the field list, ready for the next choice.
    cboRplB_->setFocus(Qt::OtherFocusReason);
}

} // namespace zel
