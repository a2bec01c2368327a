/*
 * Builds the modal Replicate a ZelCard dialog, sizes its controls from their text with twip
 * minimums, and turns OK into a ReplicateRequest for Replicate. The eight option buttons share one
 * QButtonGroup whose ids are the RepeatBy values. Choosing an option updates the count caption and
 * text and, for WeeksAhead, the start date. The count box filters its own keys and focus loss to
 * refuse non-digits and over-long numbers. Only a Written outcome closes the dialog, keeping the
 * outcome's card colour in cardColour_.
 */
#include "frmReplicate.h"
#include "ui/VisualTabOrder.h"

#include "core/ReportError.h"
#include "core/Twips.h"
#include "db/DbError.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

namespace zel {

namespace {

int px(int twips) {
    return Twips::toPixels(twips);
}

// A box wide enough for `digits` digits inside its frame.
int digitsWidth(const QLineEdit* box, int digits) {
    // The width is the digits set in '0', plus one average character of slack, plus the frame on
    // both sides.
    const QFontMetrics fm = box->fontMetrics();
    return fm.horizontalAdvance(QString(digits, QLatin1Char('0'))) + fm.averageCharWidth() +
           2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

// The width a button-like control needs for its text, at least `twips`.
int atLeast(const QWidget* w, int twips) {
    return std::max(px(twips), w->sizeHint().width());
}

} // namespace

frmReplicate::frmReplicate(AppContext& ctx, const CardForm& card, QWidget* parent)
    : QDialog(parent), ctx_(ctx), card_(card) {
    // Controls are built before layOut because the layout reads their size hints.
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmReplicate"));
    setWindowTitle(QStringLiteral("Replicate a ZelCard"));
    setModal(true);
    buildControls();
    layOut();
}

void frmReplicate::buildControls() {
    options_ = new QButtonGroup(this);
    for (int i = 0; i < kRepeatOptions; ++i) {
        // Button id i is the RepeatBy value i, so the buttons follow the enum's order.
        auto* option = new QRadioButton(OptionCaption(RepeatBy(i), ctx_.session.ProjectPath), this);
        option->setObjectName(QStringLiteral("optRep_%1").arg(i));
        options_->addButton(option, i);
        optRep_[size_t(i)] = option;
    }
    // Copy is chosen when the dialog opens.
    optRep_[0]->setChecked(true);
    connect(options_, &QButtonGroup::idClicked, this, &frmReplicate::optionChosen);

    txtDays_ = new QLineEdit(QStringLiteral("1"), this);
    txtDays_->setObjectName(QStringLiteral("txtDays"));

    lblDate_ = new QLabel(QStringLiteral("Starting "), this);
    lblDate_->setObjectName(QStringLiteral("lblDate"));
    DTPickerRep_ = new QDateEdit(ctx_.clock.today(), this);
    DTPickerRep_->setObjectName(QStringLiteral("DTPickerRep"));
    DTPickerRep_->setCalendarPopup(true);
    DTPickerRep_->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));

    lblOccs_ = new QLabel(CountCaption(RepeatBy::Copy), this);
    lblOccs_->setObjectName(QStringLiteral("lblOccs"));
    txtOccs_ = new QLineEdit(QStringLiteral("1"), this);
    txtOccs_->setObjectName(QStringLiteral("txtOccs"));
    // Only the count box is filtered, for its keys and focus loss.
    txtOccs_->installEventFilter(this);

    chkRep_ = new QCheckBox(QStringLiteral("Warn of Conflicts"), this);
    chkRep_->setObjectName(QStringLiteral("chkRep"));
    chkRep2_ = new QCheckBox(QStringLiteral("Horizontal"), this);
    chkRep2_->setObjectName(QStringLiteral("chkRep2"));

    cmdOk_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdRep_1"));
    cmdOk_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdRep_0"));
    // Cancel never becomes the default button when it has the focus; Enter stays with OK.
    cmdCancel_->setAutoDefault(false);
    connect(cmdOk_, &QPushButton::clicked, this, &frmReplicate::onOk);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmReplicate::reject);
}

void frmReplicate::layOut() {
    const int left = px(300);
    int right = 0; // the right edge of the widest control
    for (int i = 0; i < kRepeatOptions; ++i) {
        QRadioButton* option = optRep_[size_t(i)];
        // Options are 400 twips apart and at least 300 high; option 3 starts at 200 + 3 × 400 =
        // 1400 twips.
        const int height = std::max(px(300), option->sizeHint().height());
        option->setGeometry(left, px(200 + 400 * i), atLeast(option, 3000), height);
        right = std::max(right, option->geometry().right());
    }
    // Beside its option, past the option's text.
    const QRadioButton* everyDays = optRep_[size_t(RepeatBy::EveryNDays)];
    const int daysLeft = std::max(px(2000), left + everyDays->sizeHint().width() + px(100));
    // The Every-n-days option is cut to end where the days box begins, so its click area does not
    // cover the box.
    optRep_[size_t(RepeatBy::EveryNDays)]->resize(daysLeft - left, everyDays->height());
    // The days box goes one 400-twip row below the first option, on the EveryNDays row.
    txtDays_->setGeometry(daysLeft, optRep_[0]->y() + px(400),
                          std::max(px(400), digitsWidth(txtDays_, 3)),
                          std::max(px(300), everyDays->height()));

    const QSize picker = DTPickerRep_->sizeHint();
    // The date picker sits 600 twips below the last option, with its label 300 twips above it.
    DTPickerRep_->setGeometry(left, optRep_.back()->y() + px(600), picker.width(), picker.height());
    lblDate_->setGeometry(left, DTPickerRep_->y() - px(300), lblDate_->sizeHint().width(), px(300));
    // The count box sits 500 twips right of the picker and is four digits wide.
    txtOccs_->setGeometry(left + picker.width() + px(500), DTPickerRep_->y(),
                          digitsWidth(txtOccs_, 4),
                          picker.height());
    // The label is sized once, from the Weekdays caption. It is not laid out again when
    // optionChosen changes the caption.
    lblOccs_->setGeometry(
        txtOccs_->x(), txtOccs_->y() - px(300),
        lblOccs_->fontMetrics().horizontalAdvance(CountCaption(RepeatBy::Weekdays)) + px(100),
        px(300));
    right = std::max({right, txtOccs_->geometry().right(), lblOccs_->geometry().right()});

    // The window's inner size: the text's, or more where the controls need it.
    const int checksLeft2 = std::max(px(2000), left + chkRep_->sizeHint().width() + px(100));
    const int checkHeight = std::max(px(300), chkRep_->sizeHint().height());
    const int buttonHeight = std::max(px(375), cmdOk_->sizeHint().height());
    right = std::max(right, checksLeft2 + atLeast(chkRep2_, 2000));
    // The width is at least 4800 twips, and leaves 300 past the widest control. It also leaves
    // 2600 + 300 for the two buttons, since OK starts 2600 twips from the right edge.
    const int innerWidth = std::max({px(4800), right + px(300), px(2600) + px(300)});
    // The height leaves 800 twips below the picker's 300-twip gap for the check boxes and buttons.
    const int innerHeight =
        std::max(px(5100), DTPickerRep_->geometry().bottom() + px(300) + px(800));

    // The check boxes sit 800 twips above the bottom, and the buttons 500.
    chkRep_->setGeometry(left, innerHeight - px(800), checksLeft2 - left, checkHeight);
    chkRep2_->setGeometry(checksLeft2, innerHeight - px(800), atLeast(chkRep2_, 2000), checkHeight);
    cmdCancel_->setGeometry(innerWidth - px(1300), innerHeight - px(500), px(1095), buttonHeight);
    cmdOk_->setGeometry(innerWidth - px(2600), innerHeight - px(500), px(1095), buttonHeight);
    // The height grows if the buttons are taller than the room left for them.
    setFixedSize(innerWidth, std::max(innerHeight, cmdOk_->geometry().bottom() + px(100)));
}

void frmReplicate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A plain copy of one card needs no number until an option is chosen.
    if (!optionClicked_ && optRep_[0]->isChecked()) {
        txtOccs_->hide();
        lblOccs_->hide();
    }
}

void frmReplicate::optionChosen(int index) {
    const RepeatBy by = RepeatBy(index);
    optionClicked_ = true;
    lblOccs_->setText(CountCaption(by));
    // Options with no count text keep what the box holds.
    if (const std::optional<QString> text = CountTextFor(by)) txtOccs_->setText(*text);
    // WeeksAhead counts from the card's own start date, so the picker is set to that date.
    if (by == RepeatBy::WeeksAhead) DTPickerRep_->setDate(card_.startDate);
    lblOccs_->show();
    txtOccs_->show();
    txtOccs_->setEnabled(true);
}

ReplicateRequest frmReplicate::request() const {
    ReplicateRequest r;
    // checkedId is −1 when no button is checked, which becomes Copy.
    r.by = RepeatBy(std::max(0, options_->checkedId()));
    r.daysText = txtDays_->text();
    r.countText = txtOccs_->text();
    r.start = DTPickerRep_->date();
    r.warnOfConflicts = chkRep_->isChecked();
    r.horizontal = chkRep2_->isChecked();
    return r;
}

bool frmReplicate::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtOccs_) return false;
    if (event->type() == QEvent::KeyPress) return countKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Not a move to a message box or another program, nor on the way out by Cancel.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != cmdCancel_)
            countLeft();
    }
    return false;
}

bool frmReplicate::countKey(QKeyEvent* event) {
    // Return and Enter move to the next control instead of pressing the default OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    const QString text = event->text();
    // Keys whose text is not exactly one character, such as arrows, pass through.
    if (text.size() != 1) return false;
    if (const std::optional<PromptCall> refusal = CountKeyRefusal(text.front())) {
        ctx_.prompter.beep();
        ctx_.prompter.show(*refusal);
        return true;
    }
    return false;
}

void frmReplicate::countLeft() {
    // checkingCount_ stops the message box's own focus change from running the check again. A
    // hidden count box is not checked.
    if (checkingCount_ || !txtOccs_->isVisible()) return;
    if (const std::optional<PromptCall> refusal = CountLengthRefusal(txtOccs_->text())) {
        checkingCount_ = true;
        ctx_.prompter.show(*refusal);
        checkingCount_ = false;
        // The focus goes back to the count box once the message's focus change is over.
        QTimer::singleShot(0, txtOccs_, [box = txtOccs_] { box->setFocus(Qt::OtherFocusReason); });
    }
}

void frmReplicate::onOk() {
    try {
        const ReplicateOutcome outcome =
            AskThrough(ctx_.prompter, Replicate(ctx_, card_, request()));
        switch (outcome.end) {
        case ReplicateEnd::FixDays:
            txtDays_->selectAll();
            txtDays_->setFocus(Qt::OtherFocusReason);
            break;
        case ReplicateEnd::Written:
            cardColour_ = outcome.cardColour;
            accept();
            break;
        // The dialog stays open as it is.
        case ReplicateEnd::Refused:
            break;
        }
    } catch (const DbError& e) {
        // After a database error the dialog stays open.
        ReportError(ctx_, e, QStringLiteral("Replicate ZelCards"));
    }
}

} // namespace zel
