/*
 * Runs the name dialog of one panel, which disables the main and board windows and suspends the
 * refresh while it is open. The name is checked twice. The first check runs when the box loses the
 * focus, deferred through checkName so that a press on Cancel can skip it. The second runs on OK,
 * which then saves through SavePanelName, re-enables the windows and emits saved. The cancelling_
 * and checking_ flags keep a deferred check from running after Cancel or while its own message is
 * shown.
 */
#include "frmPanelName.h"
#include "ui/VisualTabOrder.h"

#include "core/Twips.h"
#include "panels/PanelLabels.h"
#include "ui/OkCancelRow.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zel {

frmPanelName::frmPanelName(AppContext& ctx, int panel, const QString& name, bool stacked,
                           QWidget* mainWindow, QWidget* boardWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx),
      panel_(panel), main_(mainWindow), board_(boardWindow) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmPanelName"));
    setWindowTitle(QStringLiteral("Update Panel Name"));

    lblPN_ =
        new QLabel(QStringLiteral("Enter a suitable name (max 24)\nUse A Space to Empty"), this);
    lblPN_->setObjectName(QStringLiteral("lblPN"));
    txtPN_ = new QLineEdit(name, this);
    txtPN_->setObjectName(QStringLiteral("txtPN"));
    lblPN_->setBuddy(txtPN_);
    chkStack_ = new QCheckBox(QStringLiteral("Stack this panel"), this);
    chkStack_->setObjectName(QStringLiteral("chkStack"));
    chkStack_->setChecked(stacked);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    cmdOK_ = buttons.ok;
    cmdCancel_ = buttons.cancel;

    // The box shows a whole name of 24 characters.
    txtPN_->setMinimumWidth(txtPN_->fontMetrics().horizontalAdvance(QString(kPanelNameMax, 'W')) *
                            3 / 4);
    buttons.layout->insertWidget(0, chkStack_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPN_);
    layout->addWidget(txtPN_);
    layout->addLayout(buttons.layout);
    setTabOrder(txtPN_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);
    setTabOrder(cmdCancel_, chkStack_);
    // The size is 5000 by 1800 twips, grown to the size hint when that is larger.
    resize(QSize(Twips::toPixels(5000), Twips::toPixels(1800)).expandedTo(sizeHint()));

    txtPN_->installEventFilter(this);
    cmdCancel_->installEventFilter(this);
    connect(cmdOK_, &QPushButton::clicked, this, &frmPanelName::okClicked);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmPanelName::reject);

    // Suspending the refresh and disabling the windows happen as soon as the dialog is built,
    // before it is shown.
    ctx_.controller.suspendRefresh();
    setWindowsEnabled(false);
    txtPN_->selectAll();
    txtPN_->setFocus();
}

void frmPanelName::setWindowsEnabled(bool enabled) {
    if (main_) main_->setEnabled(enabled);
    if (board_) board_->setEnabled(enabled);
    // A window of its own: it stays usable while its owner is disabled.
    setEnabled(true);
}

bool frmPanelName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPN_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window taking the activation, a message box included, is not leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !checking_)
            // Checked once the press that took the focus has arrived: a press on Cancel
            // leaves without the check.
            QTimer::singleShot(0, this, &frmPanelName::checkName);
    }
    if (watched == cmdCancel_ && event->type() == QEvent::MouseButtonPress) cancelling_ = true;
    return QDialog::eventFilter(watched, event);
}

void frmPanelName::checkName() {
    // A hidden dialog has already been closed, so no check runs after OK or Cancel closed it.
    if (cancelling_ || checking_ || !isVisible()) return;
    const std::optional<PromptCall> refusal = CheckPanelNameOnLeave(txtPN_->text());
    if (!refusal) return;
    // While the message shows, checking_ stops any further loss of focus from queuing or running
    // another check.
    checking_ = true;
    ctx_.prompter.show(*refusal);
    checking_ = false;
    // The focus goes back to the box, so the user stays on the name until it passes.
    txtPN_->setFocus();
}

void frmPanelName::okClicked() {
    // Moving the focus to OK makes the box lose it, and processEvents runs the deferred leave
    // check at once. A refusal there puts the focus back in the box.
    cmdOK_->setFocus();
    QCoreApplication::processEvents();
    if (!cmdOK_->hasFocus()) return; // the name's check took it back

    const QString name = txtPN_->text();
    if (const std::optional<PromptCall> refusal = CheckPanelNameOnOk(name)) {
        ctx_.prompter.show(*refusal);
        txtPN_->setFocus();
        return;
    }
    const bool stacked = chkStack_->isChecked();
    // A failed save leaves the dialog open and the other windows disabled.
    if (!SavePanelName(ctx_, panel_, name, stacked)) return;
    setWindowsEnabled(true);
    // saved is emitted after done, so its receivers find the dialog already closed.
    done(Accepted);
    emit saved(panel_, name, stacked);
}

void frmPanelName::reject() {
    // Escape reaches reject too; setting cancelling_ here stops a check still queued from the box.
    cancelling_ = true;
    setWindowsEnabled(true);
    QDialog::reject();
}

} // namespace zel
