/*
 * Runs a card's top window and the three windows that travel with it: the base window and two
 * shadows, all parented to the owner's top-level window. The constructor builds and lays out the
 * controls. It then wires one CardFieldEntry to the top fields and another to the base fields,
 * with callbacks that move the focus from field to field and on into the base. load disables the
 * owner's own parts, reads the card, applies its values and fills the lists. placeAndShow then
 * positions and shows the four windows and records the form as it was at open. The focus-out
 * checks run only when countsAsLeave rules the move a real leave. Save, replicate and exit all
 * read form(), and closeWindows re-enables what was disabled, unloads the card and deletes this
 * window later.
 */
#include "frmZelTop.h"
#include "ui/VisualTabOrder.h"

#include "core/Locale.h"
#include "ui/NotYetAvailable.h"
#include "core/ReportError.h"
#include "core/Twips.h"
#include "core/WinColour.h"
#include "board/ui/BoardScene.h"
#include "board/Navigation.h"
#include "board/ui/frmMain.h"
#include "card/CardRules.h"
#include "card/LaunchTarget.h"
#include "card/ui/CardFace.h"
#include "card/ui/CardFieldEntry.h"
#include "card/ui/CardMetrics.h"
#include "card/ui/frmReplicate.h"
#include "card/ui/frmZelBase.h"
#include "db/DbError.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGraphicsItem>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QTimer>

namespace zel {

namespace {

QLabel* makeLabel(QWidget* parent, const CardLabel& spec) {
    auto* label = new QLabel(spec.caption, parent);
    label->setObjectName(spec.name);
    return label;
}

// If no name matches, the first entry comes back, so the result is never a dangling reference.
const CardLabel& labelSpec(const QString& name) {
    for (const CardLabel& l : CardLabels())
        if (l.name == name) return l;
    return CardLabels().front();
}

const CardLabel& fieldLabelSpec(int zel) {
    // Uses the same offset into CardLabels as the base window uses for its fields.
    return CardLabels()[size_t(7 + zel - kFirstField)];
}

// A picker wide enough for the widest date of its format. Its own size hint measures only
// its earliest and latest dates, and month or weekday names may be wider than those.
int dateEditWidth(const QDateEdit* d) {
    const QFontMetrics fm(d->font());
    const QLocale locale = d->locale();
    const QString format = d->displayFormat();
    auto width = [&](const QDate& date) {
        return fm.horizontalAdvance(locale.toString(date, format));
    };
    // sizeHint already makes room for these two texts, so only width beyond them needs adding.
    const int hinted = std::max(width(d->minimumDate()), width(d->maximumDate()));
    int widest = 0;
    // Every month, each with every weekday on a two-digit day.
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            widest = std::max(widest, width(QDate(2028, month, day)));
    // The hint leaves the text no room for the caret at its end: half a character more.
    return d->sizeHint().width() + std::max(0, widest - hinted) + fm.averageCharWidth() / 2;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text,
                        const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}

// These hidden edits hold the loaded text values that apply writes and that form() or the save
// path read back.
QLineEdit* hiddenText(QWidget* parent, const char* name) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->hide();
    return t;
}

} // namespace

frmZelTop::frmZelTop(AppContext& ctx, QWidget* owner, BoardWindowSource board)
    : QWidget(owner ? owner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint), ctx_(ctx),
      owner_(owner), board_(std::move(board)) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmZelTop"));
    QWidget* parent = owner ? owner->window() : nullptr;
    // The shadows and the base share that parent, so they are separate windows that this window
    // moves and shows, not its children.
    topShadow_ = new CardShadow(parent, QStringLiteral("frmTopShadow"));
    baseShadow_ = new CardShadow(parent, QStringLiteral("frmBaseShadow"));
    base_ = new frmZelBase(ctx, parent);
    // Shown after the top window, the base must not take the focus from "X".
    base_->setAttribute(Qt::WA_ShowWithoutActivating);
    QFont small = font();
    small.setPointSize(7);
    setFont(small);
    buildControls();
    layOut();

    // The entries are made after layOut, once cboTop_ and the fields exist; the boolean options
    // are passed as they stand.
    topEntry_ =
        new CardFieldEntry(ctx, cboTop_,
                           {QStringLiteral("ZelCard Top"), QStringLiteral("Drop Down Validation"),
                            QStringLiteral("ZelCard pop cbo Top"), true, false, true},
                           this);
    baseEntry_ =
        new CardFieldEntry(ctx, base_->combo(),
                           {QStringLiteral("ZelCard Base"), QStringLiteral("Drop Down Validate"),
                            QStringLiteral("ZelCard pop cbo Base"), false, true, false},
                           this);
    for (int zel = kFirstField; zel <= kLastTopField; ++zel)
        topEntry_->addField(zel, fields_[size_t(zel - kFirstField)]);
    for (int zel = kLastTopField + 1; zel <= kLastField; ++zel)
        baseEntry_->addField(zel, base_->field(zel));
    // Both entries and the base ask this window's countsAsLeave, so all four windows share one
    // rule for what counts as leaving a field.
    auto counts = [this](QFocusEvent* e) { return countsAsLeave(e); };
    topEntry_->countsAsLeave = counts;
    baseEntry_->countsAsLeave = counts;
    base_->countsAsLeave = counts;
    // The last top field is also watched by this window's own filter, which routes its exit
    // through leaveZel12.
    topEntry_->leavesItself = [](int zel) { return zel == kLastTopField; };
    // After a pick, the focus goes to the next top field, or from the last top field into the base
    // window.
    topEntry_->focusAfterPick = [this](int zel) {
        if (zel < kLastTopField)
            FocusLater(fields_[size_t(zel + 1 - kFirstField)]);
        else
            focusBase();
    };
    // For the last top field, the focus then goes to the first base field.
    topEntry_->afterLeave = [this](int zel) {
        if (zel == kLastTopField) FocusLater(base_->field(kLastTopField + 1));
    };
    // In the base, a pick moves down one field, and from the last field into the memo.
    baseEntry_->focusAfterPick = [this](int zel) {
        FocusLater(zel < kLastField ? static_cast<QWidget*>(base_->field(zel + 1))
                                    : static_cast<QWidget*>(base_->memo()));
    };
    // Leaving the memo, as a full user, puts the focus on OK.
    base_->onMemoLeft = [this] { FocusLater(btnDone_); };
    // replicate is a public callback that starts as openReplicate. apply greys R whenever it is
    // empty.
    replicate = [this] { openReplicate(); };
}

frmZelTop::~frmZelTop() {
    // Deleting the windows takes the focus from their fields, and their handlers ask this
    // window whether that is a leave: no check runs for a card that is going away, and none
    // reaches it once its own members are gone.
    closing_ = true;
    delete topEntry_;
    delete baseEntry_;
    // The base's callback captures this window, so it is cleared before the base can report a
    // focus change on its way out.
    if (base_) base_->countsAsLeave = {};
    // Owner parts are re-enabled here as well, for a card destroyed without going through
    // closeWindows.
    for (const QPointer<QWidget>& w : disabled_)
        if (w) w->setEnabled(true);
    delete base_;
    delete topShadow_;
    delete baseShadow_;
}

void frmZelTop::buildControls() {
    picZelTop_ = new CardFace(this);
    picZelTop_->setObjectName(QStringLiteral("picZelTop"));
    picZelTop_->setGeometry(rect());
    // The filter catches the double click that picks a colour and the right press that makes the
    // card draggable.
    picZelTop_->installEventFilter(this);
    QWidget* face = picZelTop_;

    auto dateEdit = [&](const char* name) {
        auto* d = new QDateEdit(face);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        // The pickers show dates in the default locale's short format; dateEditWidth measures
        // against that format.
        d->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        d->installEventFilter(this);
        return d;
    };
    auto timeEdit = [&](const char* name, const QTime& time) {
        auto* t = new QTimeEdit(face);
        t->setObjectName(QLatin1String(name));
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        // Without spin buttons the time is typed in; the starting times come from the board's
        // settings.
        t->setButtonSymbols(QAbstractSpinBox::NoButtons);
        t->setTime(time);
        t->installEventFilter(this);
        return t;
    };
    makeLabel(face, labelSpec(QStringLiteral("lblZel_Start")));
    dtpStartDate_ = dateEdit("dtpStartDate");
    makeLabel(face, labelSpec(QStringLiteral("lblStart_Time")));
    dtpStartTime_ = timeEdit("dtpStartTime", ctx_.board.Start_Time);
    makeLabel(face, labelSpec(QStringLiteral("lblZel_End")));
    dtpEndDate_ = dateEdit("dtpEndDate");
    makeLabel(face, labelSpec(QStringLiteral("lblEnd_Time")));
    dtpEndTime_ = timeEdit("dtpEndTime", ctx_.board.End_Time);
    // Picking a day in the start date's calendar updates the end date, just as leaving the start
    // date does.
    connect(dtpStartDate_->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { startDateDone(); });

    Check1_ = new QCheckBox(face);
    Check1_->setObjectName(QStringLiteral("Check1"));
    makeLabel(face, labelSpec(QStringLiteral("lblComplete")));
    Check2_ = new QCheckBox(face);
    Check2_->setObjectName(QStringLiteral("Check2"));
    makeLabel(face, labelSpec(QStringLiteral("lblRemoved")));

    makeLabel(face, labelSpec(QStringLiteral("lblOwning_Panel")));
    cboPanel_ = new QComboBox(face);
    cboPanel_->setObjectName(QStringLiteral("cboPanel"));
    cboPanel_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The open list is at least 180 pixels wide, even when the closed combo is narrower.
    cboPanel_->view()->setMinimumWidth(180);
    cboPanel_->installEventFilter(this);

    btnExit_ = makeButton(face, "btnExit", QStringLiteral("X"), QStringLiteral("Exit No Change"));
    btnReplicate_ = makeButton(face, "btnReplicate", QStringLiteral("R"),
                               QStringLiteral("Replicate this card"));
    btnPrint_ = makeButton(face, "btnPrint", QStringLiteral("P"), QString());
    btnDone_ = makeButton(face, "btnDone", QStringLiteral("OK"), QStringLiteral("OK save me"));
    connect(btnExit_, &QPushButton::clicked, this, [this] { exitNoChange(); });
    connect(btnDone_, &QPushButton::clicked, this, [this] { onDone(); });
    connect(btnReplicate_, &QPushButton::clicked, this, [this] {
        if (replicate) replicate();
    });
    // The filters on R and P catch right presses: R's runs transfer, and P's prints with
    // writeCardDetails instead of printCard.
    btnReplicate_->installEventFilter(this);
    connect(btnPrint_, &QPushButton::clicked, this, [this] { printWith(printCard); });
    btnPrint_->installEventFilter(this);

    for (int zel = kFirstField; zel <= kLastTopField; ++zel) {
        makeLabel(face, fieldLabelSpec(zel));
        auto* edit = new QLineEdit(face);
        edit->setObjectName(QStringLiteral("txtZel%1").arg(zel));
        fields_[size_t(zel - kFirstField)] = edit;
    }
    // Only the last top field is filtered, so its focus-out reaches leaveZel12.
    fields_.back()->installEventFilter(this);
    // The postcode's label opens a map of it.
    lblZel12_ = findChild<QLabel*>(QStringLiteral("lblZel12"));
    lblZel12_->setCursor(Qt::PointingHandCursor);
    lblZel12_->installEventFilter(this);

    cmdPca_ = new QPushButton(QStringLiteral("Find"), face);
    cmdPca_->setObjectName(QStringLiteral("cmdPca"));
    // Click focus only keeps Find out of the tab order. It stays hidden until fillLists shows it.
    cmdPca_->setFocusPolicy(Qt::ClickFocus);
    cmdPca_->hide();
    connect(cmdPca_, &QPushButton::clicked, this, [this] { onFindPostcode(); });

    cboTop_ = new QComboBox(face);
    cboTop_->setObjectName(QStringLiteral("cboTop"));

    txtZelRef_ = hiddenText(face, "txtZelRef");
    txtOwning_Panel_ = hiddenText(face, "txtOwning_Panel");
    txtZel_Start_ = hiddenText(face, "txtZel_Start");
    txtZel_End_ = hiddenText(face, "txtZel_End");
    txtStart_time_ = hiddenText(face, "txtStart_time");
    txtEnd_Time_ = hiddenText(face, "txtEnd_Time");
    // This one hidden edit is a child of the top shadow, not of the card face.
    txtYcoord_ = hiddenText(topShadow_, "txtYcoord");
}

// Two columns of labelled boxes under two rows of dates, times, flags, panel and buttons;
// every width comes from the texts the controls show in the window's font.
void frmZelTop::layOut() {
    // Heights and character widths come from one field, a date picker, a time picker and the panel
    // combo.
    const CardMetrics m(this, {fields_[0], dtpStartDate_, dtpStartTime_, cboPanel_});
    const int gap = m.gap, h = m.rowHeight;
    auto label = [this](const QString& name) { return findChild<QLabel*>(name); };
    auto fieldLabel = [&](int zel) { return label(fieldLabelSpec(zel).name); };
    // The field rows, from row 2 on, sit one extra gap below the two top rows. For example, row
    // 2's top is margin + 2 × rowStep + gap.
    auto rowTop = [&](int row) { return m.margin + row * m.rowStep + (row >= 2 ? gap : 0); };
    auto place = [&](QWidget* w, int x, int row, int width) {
        w->setGeometry(x, rowTop(row), width, h);
    };

    // The left column: the dates and times, and Zel3 .. Zel7 under them.
    const int left = m.margin;
    const int labelsLeft =
        m.widestLabel({label(QStringLiteral("lblZel_Start")), label(QStringLiteral("lblZel_End")),
                       fieldLabel(3), fieldLabel(4), fieldLabel(5), fieldLabel(6), fieldLabel(7)});
    const int boxLeft = left + labelsLeft + gap;
    const int dateWidth = std::max(dateEditWidth(dtpStartDate_), dateEditWidth(dtpEndDate_));
    const int timeLabelLeft = boxLeft + dateWidth + 2 * gap;
    const int timeLabels = m.widestLabel(
        {label(QStringLiteral("lblStart_Time")), label(QStringLiteral("lblEnd_Time"))});
    const int timeLeft = timeLabelLeft + timeLabels + gap;
    const int timeWidth =
        std::max(dtpStartTime_->sizeHint().width(), dtpEndTime_->sizeHint().width());
    // The left fields reach the right edge of the time boxes, and are never narrower than 30
    // average characters.
    const int fieldWidth = std::max(timeLeft + timeWidth - boxLeft, m.chars(30));
    for (int row = 0; row < 2; ++row) {
        place(label(row == 0 ? QStringLiteral("lblZel_Start") : QStringLiteral("lblZel_End")), left,
              row, labelsLeft);
        place(row == 0 ? dtpStartDate_ : dtpEndDate_, boxLeft, row, dateWidth);
        place(label(row == 0 ? QStringLiteral("lblStart_Time") : QStringLiteral("lblEnd_Time")),
              timeLabelLeft, row, timeLabels);
        place(row == 0 ? dtpStartTime_ : dtpEndTime_, timeLeft, row, timeWidth);
    }

    // The right column: the flags, the panel list and the buttons, and Zel8 .. Zel12.
    const int right = boxLeft + fieldWidth + 2 * gap;
    const int labelsRight =
        m.widestLabel({label(QStringLiteral("lblOwning_Panel")), fieldLabel(8), fieldLabel(9),
                       fieldLabel(10), fieldLabel(11), fieldLabel(12)});
    const int rightBox = right + labelsRight + gap;
    int x = right;
    // Each check box is followed by its caption half a gap away, with two gaps before the next
    // pair.
    for (const auto& [box, name] :
         {std::pair{Check1_, "lblComplete"}, std::pair{Check2_, "lblRemoved"}}) {
        QLabel* caption = label(QLatin1String(name));
        place(box, x, 0, box->sizeHint().width());
        x += box->width() + gap / 2;
        place(caption, x, 0, caption->sizeHint().width());
        x += caption->width() + 2 * gap;
    }
    // Subtracting 2 × gap removes the spacing added after the last caption.
    const int flagsRight = x - 2 * gap;

    place(label(QStringLiteral("lblOwning_Panel")), right, 1, labelsRight);
    // The panel list keeps its content width, held between 8 and 24 characters.
    const int panelWidth = std::clamp(cboPanel_->sizeHint().width(), m.chars(8), m.chars(24));
    place(cboPanel_, rightBox, 1, panelWidth);
    x = rightBox + panelWidth + 2 * gap;
    for (QPushButton* b : {btnExit_, btnReplicate_, btnPrint_, btnDone_}) {
        // A button is at least square at row height, and wider when its text plus a gap on each
        // side needs more.
        const int side = std::max(h, m.fm.horizontalAdvance(b->text()) + 2 * gap);
        place(b, x, 1, side);
        x += side + gap / 2;
    }
    // x - gap / 2 drops the half gap after the last button. The right fields then end where the
    // buttons end, but are at least 24 characters wide.
    const int rightFieldWidth = std::max(x - gap / 2 - rightBox, m.chars(24));

    for (int zel = kFirstField; zel <= kLastTopField; ++zel) {
        // The first five fields fill the left column and the next five the right. For example,
        // offset 6 gives the right column, row 2 + 1 = 3.
        const bool second = zel - kFirstField >= 5;
        const int row = 2 + (zel - kFirstField) % 5;
        place(fieldLabel(zel), second ? right : left, row, second ? labelsRight : labelsLeft);
        place(fields_[size_t(zel - kFirstField)], second ? rightBox : boxLeft, row,
              second ? rightFieldWidth : fieldWidth);
    }
    // The postcode lookup takes the end of Zel12's row.
    if (!cmdPca_->isHidden()) {
        QLineEdit* zel12 = fields_.back();
        const int find = m.fm.horizontalAdvance(cmdPca_->text()) + 2 * gap;
        // Zel12 shrinks by the button's width and one gap, so Find fits at the end of its row.
        zel12->resize(rightFieldWidth - find - gap, h);
        // Row 2 + 4 is the last field row, the row Zel12 sits in.
        place(cmdPca_, zel12->geometry().right() + 1 + gap, 2 + 4, find);
    }

    // The window must cover both the right field column and the flags row, whichever ends further
    // right.
    const int width = std::max(rightBox + rightFieldWidth, flagsRight) + m.margin;
    resize(width, rowTop(6) + h + m.margin);
    topShadow_->resize(size());
    // The base is laid out here too, so its size and its shadow's size follow any change of
    // captions.
    base_->layOut();
    baseShadow_->resize(base_->size());
}

frmZelBase* frmZelTop::base() const {
    return base_;
}

BoardScene* frmZelTop::boardScene() const {
    return scene_;
}

QWidget* frmZelTop::topShadow() const {
    return topShadow_;
}

QWidget* frmZelTop::baseShadow() const {
    return baseShadow_;
}

void frmZelTop::disableOwner() {
    // With no owner there is nothing to disable, and scene_ stays null.
    if (!owner_) return;
    QWidget* main = owner_->window();
    auto disable = [this](QWidget* w) {
        // Only widgets that were enabled are recorded, so closing later re-enables just what this
        // window turned off.
        if (!w->isEnabled()) return;
        w->setEnabled(false);
        disabled_.emplace_back(w);
    };
    if (frmMain* board = board_ ? board_() : nullptr) {
        // scene_ is taken here; fillLists and unload use it when it is set.
        scene_ = board->boardScene();
        disable(board);
    }
    // The card windows are windows of the main window too; only its own parts go grey.
    for (QWidget* w : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow()) disable(w);
}

void frmZelTop::load() {
    // The refresh stays suspended while the card is open; unload's DummyGotFocus lets it run
    // again.
    ctx_.controller.suspendRefresh();
    topEntry_->clearCache();
    disableOwner();
    // Both dates start at the board's selected date; apply overwrites them only with valid dates
    // from the card.
    dtpStartDate_->setDate(ctx_.view.SelectedDate);
    dtpEndDate_->setDate(ctx_.view.SelectedDate);
    CardLoad v;
    try {
        LoadCardValues(ctx_, v);
        apply(v);
        fillLists();
    } catch (const DbError& e) {
        // After a database error, whatever was read is still shown, but the lists are not filled
        // and layOut does not run again.
        apply(v);
        ReportCardLoadError(ctx_, e);
    }
}

void frmZelTop::apply(const CardLoad& v) {
    txtZelRef_->setText(v.zelRef);
    // An invalid date or time leaves that picker as it was, so a new card keeps the selected date
    // and the board's times.
    if (v.startDate.isValid()) dtpStartDate_->setDate(v.startDate);
    if (v.endDate.isValid()) dtpEndDate_->setDate(v.endDate);
    txtZel_Start_->setText(v.zelStartText);
    txtZel_End_->setText(v.zelEndText);
    if (v.startTime.isValid()) dtpStartTime_->setTime(v.startTime);
    if (v.endTime.isValid()) dtpEndTime_->setTime(v.endTime);
    txtStart_time_->setText(v.startTimeText);
    txtEnd_Time_->setText(v.endTimeText);
    dtpStartDate_->setToolTip(v.startTip);
    dtpEndDate_->setToolTip(v.endTip);
    txtOwning_Panel_->setText(v.panelText);
    Check1_->setChecked(v.completed);
    Check2_->setChecked(v.removed);
    // The flags at open travel in form(), alongside the flags as they are now.
    completedAtOpen_ = v.completed;
    removedAtOpen_ = v.removed;
    for (int zel = kFirstField; zel <= kLastField; ++zel) {
        QLineEdit* edit =
            zel <= kLastTopField ? fields_[size_t(zel - kFirstField)] : base_->field(zel);
        edit->setText(v.fields[size_t(zel - kFirstField)]);
    }
    base_->memo()->setPlainText(v.memo);
    txtYcoord_->setText(v.yCoord);
    cardHeight_ = v.cardHeight;
    rowStamp_ = v.rowStamp;
    if (v.colour) setCardColour(*v.colour);
    btnPrint_->setToolTip(v.printTip);
    btnDone_->setEnabled(v.doneEnabled);
    // R and P are enabled only when the card allows them and their callback is set; otherwise the
    // tooltip is marked as not yet available.
    btnReplicate_->setEnabled(v.replicateEnabled && replicate);
    btnPrint_->setEnabled(v.printEnabled && printCard);
    if (!replicate) btnReplicate_->setToolTip(NotYetAvailableTip(btnReplicate_->toolTip()));
    if (!printCard) btnPrint_->setToolTip(NotYetAvailableTip(btnPrint_->toolTip()));
}

void frmZelTop::fillLists() {
    QStringList captions;
    // With a board, the captions are the scene's panel names; without one, they are the stored
    // captions.
    if (scene_)
        for (const PanelInfo& p : scene_->layout().panels)
            captions << p.name;
    else
        captions = StoredPanelCaptions(ctx_);
    cboPanel_->clear();
    cboPanel_->addItems(PanelItems(ctx_, captions));
    // The panel list's current item comes from the stored panel text, which the panel combo's
    // focus-out writes as a 1-based index.
    cboPanel_->setCurrentIndex(PanelItemIndex(ctx_, txtOwning_Panel_->text()));

    const QHash<QString, QString> aliases = CardAliases(ctx_);
    // Each alias key names a label, looked up in the top window and then in the base; keys that
    // match no label are ignored.
    for (auto it = aliases.begin(); it != aliases.end(); ++it) {
        QLabel* label = findChild<QLabel*>(it.key());
        if (!label) label = base_->findChild<QLabel*>(it.key());
        if (label) label->setText(it.value());
    }

    dropDowns_ = DropDownFlags(ctx_);
    topEntry_->setDropDowns(dropDowns_);
    baseEntry_->setDropDowns(dropDowns_);

    // Once shown, the Find button is never hidden again here.
    if (ShowPostcodeButton(ctx_, lblZel12_->text())) cmdPca_->show();
    // The aliases, the panels' names and the lookup button change what the controls show.
    layOut();
}

void frmZelTop::setCardColour(long colour) {
    picZelTop_->setColour(colour);
    base_->face()->setColour(colour);
    applyLabelColours();
}

long frmZelTop::cardColour() const {
    return picZelTop_->colour();
}

void frmZelTop::applyLabelColours() {
    // Every label in both windows takes the colour that contrasts with the card colour, as
    // WinColour works it out.
    const QColor fore = WinColour(picZelTop_->colour()).contrast().toQColor();
    QList<QLabel*> labels = findChildren<QLabel*>();
    labels += base_->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, fore);
        label->setPalette(p);
    }
}

void frmZelTop::placeAndShow() {
    QRect client;
    int frameLeft = 0;
    bool wide = false;
    if (owner_) {
        const QWidget* main = owner_->window();
        client = main->geometry();
        frameLeft = main->frameGeometry().left();
        // The wide layout applies only with an owner whose window is over 20000 twips wide.
        wide = Twips::fromPixels(main->width()) > 20000;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        client = screen->availableGeometry();
        frameLeft = client.left();
    }
    // All the offsets below are in twips from the client area's top left, converted to pixels by
    // at.
    const int w = Twips::fromPixels(client.width()), h = Twips::fromPixels(client.height());
    auto at = [&](int x, int y) {
        return client.topLeft() + QPoint(Twips::toPixels(x), Twips::toPixels(y));
    };
    if (wide) {
        // In the wide layout the top window's left edge is the owner's frame left plus this
        // window's own width. placeFollowers then places the base and shadows relative to it.
        move(frameLeft + width(), at(0, h / 2 - 2040).y());
        placeFollowers();
    } else {
        // Otherwise each of the four windows sits at a fixed twip offset from the centre of the
        // client area.
        move(at(w / 2 - 1700, h / 2 - 2040));
        topShadow_->setGeometry(QRect(at(w / 2 - 1600, h / 2 - 1910), size()));
        base_->move(at(w / 2 - 100, h / 2));
        baseShadow_->setGeometry(QRect(at(w / 2, h / 2 + 100), base_->size()));
    }
    // Recorded after load and apply, so closeForExit compares against the values as loaded.
    formAtOpen_ = form();
    showWindows();
    // The pending show events are handled first, so activating this window and focusing X act on
    // windows already on screen.
    QCoreApplication::processEvents();
    activateWindow();
    btnExit_->setFocus(Qt::OtherFocusReason);
}

void frmZelTop::placeFollowers() {
    const QRect top = frameGeometry();
    // Each shadow sits 100 twips right of and below its window.
    const int step = Twips::toPixels(100);
    topShadow_->setGeometry(QRect(top.topLeft() + QPoint(step, step), top.size()));
    // The base hangs below the top window, 1590 twips in from its left edge and rising 50 twips
    // over its bottom.
    base_->move(top.left() + Twips::toPixels(1590), top.top() + top.height() - Twips::toPixels(50));
    const QRect base = base_->frameGeometry();
    baseShadow_->setGeometry(QRect(base.topLeft() + QPoint(step, step), base.size()));
}

void frmZelTop::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The other windows follow the top window only once a right press has made it draggable.
    if (moveHooked_) placeFollowers();
}

void frmZelTop::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    picZelTop_->setGeometry(rect());
    // The face is refitted to the new size and the label colours are set again.
    applyLabelColours();
}

bool frmZelTop::countsAsLeave(QFocusEvent* event) const {
    // While closing or hidden nothing counts; a popup taking focus, such as a combo's list, is not
    // a leave either.
    if (closing_ || !isVisible() || event->reason() == Qt::PopupFocusReason) return false;
    // Leaving without saving checks nothing, or a field in error would keep the card open.
    if (QApplication::focusWidget() == btnExit_ || exitPressed()) return false;
    // Any reason other than a window change, such as Tab or a click, is a leave.
    if (event->reason() != Qt::ActiveWindowFocusReason) return true;
    // Only a move into the other card window; not another program or a message box.
    const QWidget* active = QApplication::activeWindow();
    return active && (active == this || active == base_);
}

bool frmZelTop::exitPressed() const {
    // This catches a left press on X that is still in progress, before the focus has reached it:
    // the button is down and the cursor is inside X.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || !btnExit_->isVisible()) return false;
    return btnExit_->rect().contains(btnExit_->mapFromGlobal(QCursor::pos()));
}

bool frmZelTop::isNewCard() const {
    // A card without a ref has not been saved yet.
    return txtZelRef_->text().isEmpty();
}

bool frmZelTop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == picZelTop_) {
        // Events on the face are never consumed.
        if (type == QEvent::MouseButtonDblClick)
            onPictureDoubleClick();
        else if (type == QEvent::MouseButtonPress &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
                 windowTitle().isEmpty()) {
            // The title bar is the handle to drag the card by; the rest follows it.
            setWindowTitle(QStringLiteral("Click and drag to reposition"));
            setWindowFlag(Qt::FramelessWindowHint, false);
            moveHooked_ = true;
            // Changing the window flags hides a widget, so it must be shown again.
            show();
        }
        return false;
    }
    if (watched == lblZel12_) {
        if (type == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Launch(ctx_, MapRequest(lblZel12_->text(), fields_.back()->text()));
        return false;
    }
    if (watched == btnPrint_) {
        if (type == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && btnPrint_->isEnabled())
            printWith(writeCardDetails);
        return false;
    }
    if (watched == btnReplicate_) {
        if (type == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && transfer &&
            ctx_.session.Strength.canTransferFromCard())
            transfer();
        return false;
    }
    // Every branch below runs on a focus-out that counts as a leave, and none consumes the event.
    if (type != QEvent::FocusOut || !countsAsLeave(static_cast<QFocusEvent*>(event))) return false;
    if (watched == dtpStartDate_) {
        startDateDone();
    } else if (watched == dtpEndDate_) {
        // An end date before the start date brings a message, shows the windows again and sends
        // the focus back to the start date.
        if (dtpEndDate_->date() < dtpStartDate_->date()) {
            ctx_.prompter.message(QStringLiteral("Your End Date is before Your Start Date"),
                                  QStringLiteral("End Date Error"));
            showWindows();
            FocusLater(dtpStartDate_);
        }
    } else if (watched == dtpStartTime_) {
        // Only a new card gets its end time worked out from the start time; a saved card keeps its
        // own.
        if (isNewCard()) dtpEndTime_->setTime(EndTimeForStart(ctx_, dtpStartTime_->time()));
    } else if (watched == dtpEndTime_) {
        // EndTimeBeforeStart compares the times together with both dates.
        if (EndTimeBeforeStart(dtpStartDate_->date(), dtpEndDate_->date(), dtpStartTime_->time(),
                               dtpEndTime_->time())) {
            ctx_.prompter.message(QStringLiteral("Your End Time is before Your Start Time"),
                                  QStringLiteral("End Time Error"));
            showWindows();
            FocusLater(dtpStartTime_);
        }
    } else if (watched == cboPanel_) {
        // The panel is stored as the 1-based index of the chosen item, as text; the first item
        // gives "1".
        txtOwning_Panel_->setText(QString::number(cboPanel_->currentIndex() + 1));
    } else if (watched == fields_.back()) {
        leaveZel12();
    }
    return false;
}

void frmZelTop::printWith(const std::function<void()>& output) {
    if (!output) return;
    // All four buttons are hidden while the output runs and shown again when it returns.
    const std::array<QPushButton*, 4> buttons{btnDone_, btnExit_, btnReplicate_, btnPrint_};
    for (QPushButton* b : buttons)
        b->hide();
    output();
    for (QPushButton* b : buttons)
        b->show();
}

void frmZelTop::onFindPostcode() {
    if (!findPostcode) return;
    // With no callback or no result, the fields stay as they are.
    const std::optional<PostcodeAddress> found = findPostcode(fields_.back()->text());
    if (!found) return;
    const auto field = [this](int zel) { return fields_[size_t(zel - kFirstField)]; };
    field(8)->setText(found->line1);
    // An empty second line falls back to the third.
    field(9)->setText(found->line2.isEmpty() ? found->line3 : found->line2);
    field(10)->setText(found->postTown);
    field(11)->setText(found->county);
    field(12)->setText(found->postcode);
    FocusLater(field(8));
}

void frmZelTop::startDateDone() {
    // EndDateForStart is told whether the card is new, along with both dates.
    dtpEndDate_->setDate(EndDateForStart(isNewCard(), dtpStartDate_->date(), dtpEndDate_->date()));
}

void frmZelTop::leaveZel12() {
    // Zel11 over the length limit sends the focus back to it without a message. Zel12 over the
    // limit brings a message first. A drop-down on Zel12 stops the focus moving here.
    const int n = ctx_.view.FieldLength;
    QLineEdit* zel11 = fields_[size_t(11 - kFirstField)];
    QLineEdit* zel12 = fields_.back();
    if (zel11->text().size() > n) {
        FocusLater(zel11);
        return;
    }
    if (zel12->text().size() > n) {
        ctx_.prompter.message(FieldTooLongText(n), QStringLiteral("ZelCard Top"));
        FocusLater(zel12);
        return;
    }
    if (dropDowns_[size_t(kLastTopField - kFirstField)]) return;
    // Without the postcode lookup, the focus goes to the first base field. With the lookup, Find
    // takes the focus if it is visible and Zel8 is empty; otherwise focusBase runs.
    if (!ctx_.board.PostcodeLookup)
        FocusLater(base_->field(kLastTopField + 1));
    else if (cmdPca_->isVisible() && fields_[size_t(8 - kFirstField)]->text().isEmpty())
        FocusLater(cmdPca_);
    else
        focusBase();
}

void frmZelTop::focusBase() {
    // The zero-delay timer runs after the current focus change has finished; with the base as
    // context, it is dropped if the base is deleted first.
    QTimer::singleShot(0, base_, [base = base_] {
        if (!base || !base->isVisible()) return;
        base->activateWindow();
        // The first base field gets the focus only when the base has no visible focus widget, so
        // an earlier place in the base is kept.
        if (!base->focusWidget() || !base->focusWidget()->isVisible())
            base->field(kLastTopField + 1)->setFocus(Qt::OtherFocusReason);
    });
}

void frmZelTop::onPictureDoubleClick() {
    // Without permission a double click does nothing. A cancelled choice leaves the colour as it
    // was.
    if (!MayChangeColour(ctx_)) return;
    if (const std::optional<long> colour = ctx_.prompter.chooseColour(
            cardColour(), QStringLiteral("Card ") + ColourWord(ctx_.session.LanguageAbbrev)))
        setCardColour(*colour);
}

void frmZelTop::markTransferred(const TransferOutcome& transfer) {
    // A transfer can only set the flags, never clear them.
    if (transfer.openCardCompleted) Check1_->setChecked(true);
    if (transfer.openCardRemoved) Check2_->setChecked(true);
}

void frmZelTop::openReplicate() {
    try {
        if (isNewCard()) {
            ctx_.prompter.message(QStringLiteral("You must save the card first"));
        } else {
            // The dialog gets the card as the controls hold it now, not as saved; a colour it
            // reports is applied to both windows.
            frmReplicate dialog(ctx_, form(), this);
            dialog.exec();
            if (const std::optional<long> colour = dialog.cardColour()) setCardColour(*colour);
        }
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("ZelTop Replicate"));
    }
    // The windows are shown again in every case, including after an error.
    showWindows();
}

CardForm frmZelTop::form() const {
    CardForm f;
    f.zelRefText = txtZelRef_->text();
    f.startDate = dtpStartDate_->date();
    f.endDate = dtpEndDate_->date();
    f.startTime = dtpStartTime_->time();
    f.endTime = dtpEndTime_->time();
    f.panelText = txtOwning_Panel_->text();
    f.completed = Check1_->isChecked();
    f.removed = Check2_->isChecked();
    f.completedAtOpen = completedAtOpen_;
    f.removedAtOpen = removedAtOpen_;
    f.colour = cardColour();
    for (int zel = kFirstField; zel <= kLastField; ++zel)
        f.fields[size_t(zel - kFirstField)] =
            (zel <= kLastTopField ? fields_[size_t(zel - kFirstField)] : base_->field(zel))->text();
    f.memo = base_->memo()->toPlainText();
    f.yCoordAtOpen = txtYcoord_->text();
    // The at-open values travel with the current ones, so the save can compare them.
    f.rowStampAtOpen = rowStamp_;
    return f;
}

void frmZelTop::onDone() {
    try {
        save();
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("ZelTop Done"));
    }
}

SaveOutcome frmZelTop::save() {
    CardForm f = form();
    // For each step of the conversation, the window actions run in order, then the prompt's answer
    // goes back, or Ok when there is no prompt.
    return RunConversation(SaveCard(ctx_, f), [&](const CardSaveStep& step) {
        for (const CardWindowsAction action : step.windows)
            act(action, f);
        return step.prompt ? ctx_.prompter.show(*step.prompt) : int(Prompter::Ok);
    });
}

void frmZelTop::act(CardWindowsAction action, const CardForm& form) {
    switch (action) {
    case CardWindowsAction::Hide:
        hideWindows();
        break;
    case CardWindowsAction::Show:
        showWindows();
        break;
    case CardWindowsAction::FocusStartTime:
        FocusLater(dtpStartTime_);
        break;
    case CardWindowsAction::FocusClose:
        FocusLater(btnExit_);
        break;
    case CardWindowsAction::ShowStartDate:
        dtpStartDate_->setDate(form.startDate);
        // The hidden start text is rewritten in the locale's short format, matching the date put
        // in the picker.
        txtZel_Start_->setText(QLocale().toString(form.startDate, QLocale::ShortFormat));
        break;
    case CardWindowsAction::ShowPanelText:
        txtOwning_Panel_->setText(form.panelText);
        break;
    case CardWindowsAction::Close:
        closeWindows();
        break;
    }
}

bool frmZelTop::exitNoChange() {
    try {
        // If the release fails, the error is reported, false comes back and the windows stay open.
        ReleaseOpenCard(ctx_);
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("ZelTop Exit"));
        return false;
    }
    // The open card's refs are cleared after closing, and the board refreshes once if
    // RefreshOnExit was set.
    closeWindows();
    ctx_.card.CardRef = 0;
    ctx_.card.BoardIndex = 0;
    ctx_.card.ClickedPanel = 0;
    if (ctx_.card.RefreshOnExit) {
        ctx_.controller.refresh();
        ctx_.card.RefreshOnExit = false;
    }
    return true;
}

bool frmZelTop::closeForExit() {
    // true means the card may go. A card already closing needs no question.
    if (closing_) return true;
    // Unsaved changes count only while OK is enabled and the form differs from the form at open;
    // with no changes, the answer stays No and the card just exits.
    const bool changed = btnDone_->isEnabled() && form() != formAtOpen_;
    int answer = Prompter::No;
    if (changed) {
        showWindows();
        const QString what =
            isNewCard() ? QStringLiteral("The new ZelCard has not been saved.\nSave it")
                        : QStringLiteral("ZelCard #") + txtZelRef_->text() +
                              QStringLiteral(" has changes that are not saved.\nSave them");
        answer = ctx_.prompter.message(what + QStringLiteral(" before you leave ZelCards?"),
            QStringLiteral("Exit ZelCards"), Prompter::Question,
            Prompter::Yes | Prompter::No | Prompter::Cancel);
    }
    if (answer == Prompter::Yes) {
        try {
            // Yes means leaving only if the save ends in Saved.
            return save() == SaveOutcome::Saved;
        } catch (const DbError& e) {
            ReportError(ctx_, e, QStringLiteral("ZelTop Done"));
            return false;
        }
    }
    // Cancel, or any answer other than Yes or No, keeps the card open.
    if (answer != Prompter::No) return false;
    // A project out of reach cannot be told; leaving is still the user's to choose.
    if (!exitNoChange()) closeWindows();
    return true;
}

void frmZelTop::hideWindows() {
    hide();
    base_->hide();
    topShadow_->hide();
    baseShadow_->hide();
}

void frmZelTop::showWindows() {
    topShadow_->show();
    show();
    baseShadow_->show();
    base_->show();
}

void frmZelTop::closeWindows() {
    if (closing_) return;
    // The guard makes closing happen only once, even when called again from unload or the
    // destructor.
    closing_ = true;
    for (const QPointer<QWidget>& w : disabled_)
        if (w) w->setEnabled(true);
    disabled_.clear();
    baseShadow_->hide();
    topShadow_->hide();
    hide();
    base_->hide();
    unload();
    // deleteLater waits until the current event has been handled before the window goes.
    deleteLater();
}

void frmZelTop::unload() {
    const int hidden = ctx_.card.HiddenIndex;
    ctx_.card.HiddenIndex = 0;
    ctx_.card.TemplateRef = 0;
    // A hidden card item is shown again in the scene; without a scene or that item, the whole
    // board refreshes.
    if (hidden > 0) {
        if (QGraphicsItem* item = scene_ ? scene_->cardItem(hidden) : nullptr)
            item->setVisible(true);
        else
            ctx_.controller.refresh();
    }
    // Every way out hands the focus back to the board's focus sink, which lets the refresh run
    // again. Its focus event does not come while no window of the program is active, so the
    // sink's work is done here rather than left to the event.
    if (frmMain* board = owner_ && board_ ? board_() : nullptr)
        board->txtDummy()->setFocus(Qt::OtherFocusReason);
    DummyGotFocus(ctx_);
    emit unloaded();
}

} // namespace zel
