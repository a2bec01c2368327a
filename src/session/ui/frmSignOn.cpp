/*
 * Builds the modal sign-on dialog and hands every OK and Cancel to SignOnLogic, which does the
 * checking. The dialog reads its three inputs, turns the logic's outcome into an exec() result,
 * and, when the logic says to stay, clears and refocuses the boxes it names. The OK and Cancel
 * buttons come from the shared row layout. Escape goes through the same cancel path as the button.
 */
#include "frmSignOn.h"
#include "ui/VisualTabOrder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/OkCancelRow.h"
#include <QVBoxLayout>

namespace zel {

frmSignOn::frmSignOn(AppContext& ctx, QWidget* parent) : QDialog(parent), logic_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmSignOn"));
    setWindowTitle(QStringLiteral("ZelCards Sign On"));
    setModal(true);
    setMinimumWidth(360);

    auto* frame = new QGroupBox(QStringLiteral("Please Login"), this);
    frame->setObjectName(QStringLiteral("fraLogin"));
    auto* lblExplain =
        new QLabel(QStringLiteral("Please provide your Username and Password.") +
                       QStringLiteral(" Remember the Password is Case Sensitive and must be at "
                                      "least 6 Characters "),
                   frame);
    lblExplain->setObjectName(QStringLiteral("lblExplain"));
    lblExplain->setWordWrap(true);
    auto* lblLogin = new QLabel(QStringLiteral("Login ID"), frame);
    lblLogin->setObjectName(QStringLiteral("lblLogin"));
    auto* lblPass1 = new QLabel(QStringLiteral("Password"), frame);
    lblPass1->setObjectName(QStringLiteral("lblPass1"));
    txtLogin_ = new QLineEdit(frame);
    txtLogin_->setObjectName(QStringLiteral("txtLogin"));
    txtPass1_ = new QLineEdit(frame);
    txtPass1_->setObjectName(QStringLiteral("txtPass1"));
    txtPass1_->setEchoMode(QLineEdit::Password);
    chkAssist_ = new QCheckBox(QStringLiteral("Assist Mode"), frame);
    chkAssist_->setObjectName(QStringLiteral("chkAssist"));
    chkAssist_->setToolTip(QStringLiteral("No Cards Displayed"));
    lblLogin->setBuddy(txtLogin_);
    lblPass1->setBuddy(txtPass1_);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(lblExplain, 0, 0, 1, 2);
    grid->addWidget(lblLogin, 1, 0);
    grid->addWidget(txtLogin_, 1, 1);
    grid->addWidget(lblPass1, 2, 0);
    grid->addWidget(txtPass1_, 2, 1);
    grid->addWidget(chkAssist_, 3, 1);

    // The shared helper places the frame above an OK/Cancel row and hands back the two buttons,
    // which the tab order and the signal connections below need.
    const OkCancelButtons row = LayOutWithOkCancel(this, frame);
    cmdOk_ = row.ok;
    cmdCancel_ = row.cancel;

    // OK second and Cancel third, then the boxes: from the login box Tab runs through the
    // boxes to OK and Cancel.
    setTabOrder(cmdOk_, cmdCancel_);
    setTabOrder(cmdCancel_, txtLogin_);
    setTabOrder(txtLogin_, txtPass1_);
    setTabOrder(txtPass1_, chkAssist_);

    // A login given on the command line fills both boxes; the password is taken only alongside a
    // login, so a password given alone is ignored.
    if (!ctx.session.CommandLineLogin.isEmpty()) {
        txtLogin_->setText(ctx.session.CommandLineLogin);
        txtPass1_->setText(ctx.session.CommandLinePassword);
    }
    // The login box gets the first focus even though OK comes first in the tab order.
    txtLogin_->setFocus();

    connect(cmdOk_, &QPushButton::clicked, this, &frmSignOn::onOk);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSignOn::onCancel);
}

// Routing through onCancel makes Escape and the close box end with Abandoned and tell the logic,
// just as the Cancel button does.
void frmSignOn::reject() {
    onCancel();
}

void frmSignOn::onOk() {
    // Three outcomes close the dialog with the matching Result; only Stay keeps it open and falls
    // through to the after-action below.
    switch (logic_.ok(txtLogin_->text(), txtPass1_->text(), chkAssist_->isChecked())) {
    case SignOnLogic::Succeeded:
        done(SignedOn);
        return;
    case SignOnLogic::Abandoned:
        done(Abandoned);
        return;
    case SignOnLogic::ShowFirstTimer:
        done(FirstTimerWanted);
        return;
    case SignOnLogic::Stay:
        break;
    }
    // On Stay the logic says whether the password box is emptied and which box gets the focus; a
    // focus on neither box leaves the focus where it is.
    const BoxAction& a = logic_.after();
    if (a.clearPasswords) txtPass1_->clear();
    if (a.focus == Box::Login)
        txtLogin_->setFocus();
    else if (a.focus == Box::Password)
        txtPass1_->setFocus();
}

void frmSignOn::onCancel() {
    done(Abandoned);
    logic_.cancel();
}

} // namespace zel
