/*
 * Builds the modal first-time set-up window and passes its OK and Cancel to a FirstTimeLogic,
 * which does the checking and writing. OK sends the login, both password boxes and the full-user
 * choice. Done accepts the window, and any other outcome applies the logic's after() request to
 * clear or focus boxes. Escape, the close box and Cancel all reach onCancel, so each of them sets
 * StartupAbandoned.
 */
#include "frmFirstTimer.h"
#include "ui/VisualTabOrder.h"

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

namespace {

QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Password boxes hide what is typed.
QLineEdit* box(const char* name, bool password, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (password) e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

frmFirstTimer::frmFirstTimer(AppContext& ctx, QWidget* parent) : QDialog(parent), logic_(ctx) {
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmFirstTimer"));
    setWindowTitle(QStringLiteral("ZelCards Initial Set Up"));
    setModal(true);
    setMinimumWidth(360);

    auto* frame = new QGroupBox(QStringLiteral("First Time"), this);
    frame->setObjectName(QStringLiteral("fraFirst"));
    QLabel* lblExplain =
        label(QStringLiteral("It would appear that this is the first time ZelCards has been used "
                             "here. Please choose a Login ID and a Password (6 to 24 "
                             "characters, case sensitive) and type the Password twice."),
              "lblExplain", frame);
    lblExplain->setWordWrap(true);
    optFullUser_ = new QRadioButton(QStringLiteral("Full User"), frame);
    optFullUser_->setObjectName(QStringLiteral("optFullUser"));
    // Full User is the default, so a user who changes nothing gets full rights.
    optFullUser_->setChecked(true);
    optReadOnly_ = new QRadioButton(QStringLiteral("Read Only"), frame);
    optReadOnly_->setObjectName(QStringLiteral("optReadOnly"));
    txtLogin_ = box("txtLogin", false, frame);
    txtPass1_ = box("txtPass1", true, frame);
    txtPass2_ = box("txtPass2", true, frame);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(lblExplain, 0, 0, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(optFullUser_);
    options->addWidget(optReadOnly_);
    options->addStretch();
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("Login ID"), "lblLogin", frame), 2, 0);
    grid->addWidget(txtLogin_, 2, 1);
    grid->addWidget(label(QStringLiteral("Password (min 6)"), "lblPass1", frame), 3, 0);
    grid->addWidget(txtPass1_, 3, 1);
    grid->addWidget(label(QStringLiteral("Confirm Password"), "lblPass2", frame), 4, 0);
    grid->addWidget(txtPass2_, 4, 1);

    const auto [cmdOk, cmdCancel] = LayOutWithOkCancel(this, frame);

    // Tab runs through the three boxes, then OK and Cancel, then back to the options.
    setTabOrder(txtLogin_, txtPass1_);
    setTabOrder(txtPass1_, txtPass2_);
    setTabOrder(txtPass2_, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    setTabOrder(cmdCancel, optFullUser_);
    txtLogin_->setFocus();

    connect(cmdOk, &QPushButton::clicked, this, &frmFirstTimer::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFirstTimer::onCancel);
}

// Routes Escape and the close box through onCancel, so they warn and set StartupAbandoned like the
// Cancel button.
void frmFirstTimer::reject() {
    onCancel();
}

void frmFirstTimer::onOk() {
    if (logic_.ok(txtLogin_->text(), txtPass1_->text(), txtPass2_->text(),
                  optFullUser_->isChecked()) == FirstTimeLogic::Done) {
        accept();
        return;
    }
    const BoxAction& a = logic_.after();
    // Only a mismatch asks for clearing, and both boxes are emptied so the pair is typed again.
    if (a.clearPasswords) {
        txtPass1_->clear();
        txtPass2_->clear();
    }
    // FirstTimeLogic only ever names the login or password box, so NewPassword needs no branch
    // here.
    if (a.focus == Box::Login)
        txtLogin_->setFocus();
    else if (a.focus == Box::Password)
        txtPass1_->setFocus();
}

void frmFirstTimer::onCancel() {
    // done() is called directly because reject() here calls onCancel again. The window closes
    // before the warning appears.
    done(Rejected);
    logic_.cancel();
}

} // namespace zel
