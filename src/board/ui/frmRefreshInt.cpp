/*
 * Runs the refresh interval dialog. Building it disables the main and board windows and fills the
 * box with the current interval in whole seconds, selected. The box's key presses are filtered so
 * that printable non-digits are refused, and leaving the box queues a length check that a press on
 * Cancel skips. OK repeats the length and number checks, saves through SaveRefreshInterval,
 * enables the windows again, closes, then refreshes and resumes the board's refresh. Cancel and
 * closing the window both go through reject, which enables the windows too.
 */
#include "frmRefreshInt.h"
#include "ui/VisualTabOrder.h"

#include "core/ReportError.h"
#include "core/Twips.h"
#include "db/DbError.h"
#include "store/UserOptionsRow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace zel {

namespace {

const QString kTitle = QStringLiteral("ZelCards Refresh Interval");
const QString kDigits = QStringLiteral("1234567890");
constexpr int kMaxDigits = 4;

// Counts characters, not digits: "" and "12345" fail and "-1" passes, so the number itself is
// checked separately in okClicked.
bool lengthAllowed(const QString& text) {
    return !text.isEmpty() && text.size() <= kMaxDigits;
}

} // namespace

// The row and the option both hold milliseconds, so 30 seconds is stored as 30000. The option
// changes only after the write returns, so a DbError leaves the old interval in use.
void SaveRefreshInterval(AppContext& ctx, int seconds) {
    UserOptionsRow::writeRefreshInterval(EnsureConnectionOpen(ctx), ctx.session.LoginId,
                                         seconds * 1000);
    ctx.options.RefreshIntervalMs = seconds * 1000;
}

frmRefreshInt::frmRefreshInt(AppContext& ctx, QWidget* mainWindow, QWidget* boardWindow)
    : QDialog(mainWindow), ctx_(ctx), main_(mainWindow), board_(boardWindow) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmRefreshInt"));
    setWindowTitle(QStringLiteral("Update Refresh Interval"));

    lblPN_ = new QLabel(QStringLiteral("Enter a suitable value in seconds"), this);
    lblPN_->setObjectName(QStringLiteral("lblPN"));
    txtPN_ = new QLineEdit(this);
    txtPN_->setObjectName(QStringLiteral("txtPN"));
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // The box takes four digits and a spare one, the label its whole text beside it.
    txtPN_->setFixedWidth(txtPN_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                          2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                          txtPN_->fontMetrics().averageCharWidth());
    auto* entry = new QHBoxLayout;
    entry->addWidget(lblPN_);
    entry->addWidget(txtPN_);
    entry->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    // The frame of the window takes about 120 x 420 twips of the 4000 x 1800; a larger
    // font makes it larger.
    resize(QSize(Twips::toPixels(4000 - 120), Twips::toPixels(1800 - 420)).expandedTo(sizeHint()));

    // Both filters feed eventFilter: the box's for keys and focus loss, Cancel's only to note a
    // mouse press before the box's queued check runs.
    txtPN_->installEventFilter(this);
    cmdCancel_->installEventFilter(this);
    connect(cmdOK_, &QPushButton::clicked, this, &frmRefreshInt::okClicked);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmRefreshInt::reject);

    // A DbError here is reported and the dialog is still built, with the windows already disabled.
    try {
        setWindowsEnabled(false);
        showInterval();
    } catch (const DbError& e) {
        ReportError(ctx_, e, QStringLiteral("Refresh Interval Load"));
    }
}

void frmRefreshInt::setWindowsEnabled(bool enabled) {
    if (main_) main_->setEnabled(enabled);
    if (board_) board_->setEnabled(enabled);
    // A window of its own: it stays usable while its owner is disabled.
    setEnabled(true);
}

void frmRefreshInt::showInterval() {
    // Integer division drops any part of a second, so 1500 ms shows as "1". Selecting all lets the
    // first digit typed replace the value.
    txtPN_->setText(QString::number(ctx_.options.RefreshIntervalMs / 1000));
    txtPN_->selectAll();
}

bool frmRefreshInt::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the key from the box; false lets the box take it as typed.
    if (watched == txtPN_ && event->type() == QEvent::KeyPress)
        return keyPressed(static_cast<QKeyEvent*>(event));
    if (watched == txtPN_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window taking the activation, a message box included, is not leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !checking_)
            // Checked once the press that took the focus has arrived: a press on Cancel
            // leaves without the check.
            QTimer::singleShot(0, this, &frmRefreshInt::checkBox);
    }
    // The press arrives before the check queued by the box's focus loss runs, so checkBox sees the
    // flag and returns.
    if (watched == cmdCancel_ && event->type() == QEvent::MouseButtonPress) cancelling_ = true;
    return QDialog::eventFilter(watched, event);
}

bool frmRefreshInt::keyPressed(QKeyEvent* event) {
    // Moves the focus on instead of pressing the default OK; leaving the box this way queues the
    // length check.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    // Puts the stored interval back; because the key is consumed, Escape in the box does not close
    // the dialog.
    if (event->key() == Qt::Key_Escape) {
        showInterval();
        return true;
    }
    const QString typed = event->text();
    // Only printable characters are tested: Backspace and other control characters (below 32) and
    // keys with no text, such as the arrows, reach the box. Typing "a" beeps, shows the message
    // and is dropped.
    if (!typed.isEmpty() && typed.at(0).unicode() >= 32 && !kDigits.contains(typed.at(0))) {
        ctx_.prompter.beep();
        ctx_.prompter.message(QStringLiteral("You must supply Numbers"));
        txtPN_->setFocus();
        return true;
    }
    return false;
}

void frmRefreshInt::checkBox() {
    // Also returns when the dialog closed before the queued call ran.
    if (cancelling_ || checking_ || !isVisible()) return;
    if (lengthAllowed(txtPN_->text())) return;
    // While the message is open, a focus loss of the box queues no second check.
    checking_ = true;
    ctx_.prompter.message(QStringLiteral("Between 1 and 4 Characters are allowed"), kTitle);
    checking_ = false;
    txtPN_->setFocus();
}

void frmRefreshInt::okClicked() {
    // Moving the focus to OK makes the box lose it; processEvents runs the queued checkBox now,
    // and a refused text puts the focus back in the box, which ends the click here.
    cmdOK_->setFocus();
    QCoreApplication::processEvents();
    if (!cmdOK_->hasFocus()) return; // the box's check took it back

    const QString text = txtPN_->text();
    if (!lengthAllowed(text)) {
        ctx_.prompter.message(QStringLiteral("Length must be between 1 and 4 characters,\n"
                                             "you can set the value to 0 seconds, this sets "
                                             "refresh Off"),
                              kTitle);
        txtPN_->setFocus();
        return;
    }
    // Keys are checked as they are typed; a pasted text is not.
    bool number = false;
    // toInt accepts a sign, so "-1" passes the length test and is refused by the test below.
    const int seconds = text.toInt(&number);
    if (!number || seconds < 0) {
        ctx_.prompter.message(QStringLiteral("You must supply Numbers"));
        txtPN_->setFocus();
        return;
    }

    AppContext& ctx = ctx_;
    try {
        // Saving comes first so a DbError leaves the dialog open; the windows are enabled before
        // it closes, and the board is refreshed with the new interval before the zero warnings and
        // the resume.
        SaveRefreshInterval(ctx, seconds);
        setWindowsEnabled(true);
        done(Accepted);
        ctx.controller.refresh();
        if (ctx.options.RefreshIntervalMs == 0) {
            ctx.prompter.message(
                QStringLiteral("Warning your current Refresh is O seconds AND not set"),
                QStringLiteral("Refresh Rate"), Prompter::Information);
            if (ctx.options.RemindMe)
                ctx.prompter.message(
                    QStringLiteral("Warning, setting Refresh off will affect your Reminder!"),
                    QStringLiteral("Refresh Set to zero"), Prompter::Information);
        }
        ctx.controller.resumeRefresh();
    } catch (const DbError& e) {
        // The dialog is visible only when the error came before done, so the windows are enabled
        // again only then.
        if (isVisible()) setWindowsEnabled(true);
        ReportError(ctx, e, QStringLiteral("Refresh Int OK Click"));
    }
}

void frmRefreshInt::reject() {
    // Set first so a length check queued by the focus leaving the box does nothing.
    cancelling_ = true;
    setWindowsEnabled(true);
    QDialog::reject();
}

} // namespace zel
