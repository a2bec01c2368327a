/*
 * Builds the change-password window and steps it through the three stages of a
 * ChangePasswordLogic. Each showing resets the logic to stage 0, shows the user's rights in the
 * disabled option buttons and hides the second password row. OK passes all three boxes to the
 * logic, redoes the layout when the stage changes and applies the after() focus and clear request.
 * A Closed outcome ends the window as Accepted whether or not the password changed. Cancel and
 * Escape warn that nothing changed, while the close box closes silently.
 */
#include "frmSetPassword.h"
#include "ui/VisualTabOrder.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/OkCancelRow.h"
#include <QRadioButton>
#include <QVBoxLayout>

namespace zel {

frmSetPassword::frmSetPassword(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), logic_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmSetPassword"));
    setWindowTitle(QStringLiteral("ZelCards Change Password"));
    setMinimumWidth(360);

    auto* frame = new QGroupBox(QString(), this);
    frame->setObjectName(QStringLiteral("fraPassword"));
    auto* lblExplain =
        new QLabel(QStringLiteral("Change Passwords remember to choose something unique.") +
                       QStringLiteral(" Please supply your login ID and your existing Password "),
                   frame);
    lblExplain->setObjectName(QStringLiteral("lblExplain"));
    lblExplain->setWordWrap(true);
    optFullUser_ = new QRadioButton(QStringLiteral("Full User"), frame);
    optFullUser_->setObjectName(QStringLiteral("optFullUser"));
    optReadOnly_ = new QRadioButton(QStringLiteral("Read Only"), frame);
    optReadOnly_->setObjectName(QStringLiteral("optReadOnly"));
    // The options only show the signed-on user's rights; they cannot be changed here.
    optFullUser_->setEnabled(false);
    optReadOnly_->setEnabled(false);
    auto* lblLogin = new QLabel(QStringLiteral("Login ID"), frame);
    lblLogin->setObjectName(QStringLiteral("lblLogin"));
    auto* lblPass1 = new QLabel(QStringLiteral("Current Password"), frame);
    lblPass1->setObjectName(QStringLiteral("lblPass1"));
    lblPass2_ = new QLabel(frame);
    lblPass2_->setObjectName(QStringLiteral("lblPass2"));
    txtLogin_ = new QLineEdit(frame);
    txtLogin_->setObjectName(QStringLiteral("txtLogin"));
    txtPass1_ = new QLineEdit(frame);
    txtPass1_->setObjectName(QStringLiteral("txtPass1"));
    txtPass1_->setEchoMode(QLineEdit::Password);
    txtPass2_ = new QLineEdit(frame);
    txtPass2_->setObjectName(QStringLiteral("txtPass2"));
    txtPass2_->setEchoMode(QLineEdit::Password);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(lblExplain, 0, 0, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(optFullUser_);
    options->addWidget(optReadOnly_);
    options->addStretch();
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(lblLogin, 2, 0);
    grid->addWidget(txtLogin_, 2, 1);
    grid->addWidget(lblPass1, 3, 0);
    grid->addWidget(txtPass1_, 3, 1);
    grid->addWidget(lblPass2_, 4, 0);
    grid->addWidget(txtPass2_, 4, 1);

    const auto [cmdOk, cmdCancel] = LayOutWithOkCancel(this, frame);

    // OK second and Cancel third, as in the sign-on window.
    setTabOrder(cmdOk, cmdCancel);
    setTabOrder(cmdCancel, txtLogin_);
    setTabOrder(txtLogin_, txtPass1_);
    setTabOrder(txtPass1_, txtPass2_);

    // Starts at stage 0; showEvent repeats this on each showing.
    showStage(0);
    connect(cmdOk, &QPushButton::clicked, this, &frmSetPassword::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetPassword::onCancel);
}

// Stage 0 takes the login and current password. Stages 1 and 2 lock those boxes and show the
// second row, labelled New Password and then Confirm. The locked boxes keep their text, which ok()
// checks again at every stage.
void frmSetPassword::showStage(int stage) {
    txtLogin_->setEnabled(stage == 0);
    txtPass1_->setEnabled(stage == 0);
    lblPass2_->setVisible(stage > 0);
    txtPass2_->setVisible(stage > 0);
    lblPass2_->setText(stage == 2 ? QStringLiteral("Confirm") : QStringLiteral("New Password"));
    // A window keeps its height when a row appears, and the wrapped explanation would give
    // up its last line to the new row; the window grows instead.
    if (QLayout* l = layout()) {
        l->activate();
        // With word wrap the height depends on the width, so the height for the current width is
        // used when the layout offers it, otherwise the size hint.
        const int needed =
            l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
        if (height() < needed) resize(width(), needed);
    }
}

void frmSetPassword::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The base class runs first, so focus lands on a visible box. Only the second box is emptied;
    // the login and current boxes keep what was typed before.
    logic_.activate();
    const bool full = ctx_.session.Strength.isFullUser();
    optFullUser_->setChecked(full);
    optReadOnly_->setChecked(!full);
    txtPass2_->clear();
    showStage(0);
    txtLogin_->setFocus();
}

void frmSetPassword::closeEvent(QCloseEvent* event) {
    // The close box only closes; Cancel is the button (or Escape).
    QDialog::done(Rejected);
    event->accept();
}

// Escape reaches here and acts as Cancel, with its warning; the close box goes through closeEvent
// instead.
void frmSetPassword::reject() {
    onCancel();
}

void frmSetPassword::onOk() {
    // Remembered so the layout is redone only when ok() moved the stage.
    const int before = logic_.stage();
    if (logic_.ok(txtLogin_->text(), txtPass1_->text(), txtPass2_->text()) ==
        ChangePasswordLogic::Closed) {
        // A Closed outcome, whether after a change, a failed confirmation or three misses, ends
        // the window as Accepted.
        done(Accepted);
        return;
    }
    if (logic_.stage() != before) showStage(logic_.stage());
    const BoxAction& a = logic_.after();
    QLineEdit* focus = a.focus == Box::Login         ? txtLogin_
                       : a.focus == Box::Password    ? txtPass1_
                       : a.focus == Box::NewPassword ? txtPass2_
                                                     : nullptr;
    // Only the focused box is cleared: the current password after a miss, the second box when
    // moving to confirmation.
    if (focus && a.clearPasswords) focus->clear();
    if (focus) focus->setFocus();
}

void frmSetPassword::onCancel() {
    // done() is called directly because reject() here calls back into onCancel.
    done(Rejected);
    logic_.cancel();
}

} // namespace zel
