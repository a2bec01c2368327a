/*
 * Builds the window for opening a project held on a database server and hands the result to the
 * open callback. The trimmed host, port, database and user are joined by ServerProjectName into
 * the project name. The password travels separately and is never part of that name. OK is ignored
 * while the database field is blank, and the window closes only when the callback reports success.
 */
#include "frmServerProject.h"

#include "db/ProjectName.h"
#include "ui/OkCancelRow.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zel {

namespace {

QLineEdit* field(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

frmServerProject::frmServerProject(Open open, QWidget* parent)
    : QDialog(parent), open_(std::move(open)) {
    setObjectName(QStringLiteral("frmServerProject"));
    setWindowTitle(QStringLiteral("Open Server Project"));
    setMinimumWidth(380);

    auto* explain = new QLabel(
        QStringLiteral("A project kept in a database on a server. Leave the password empty "
                       "when the server does not ask for one; it is kept only until ZelCards "
                       "closes."),
        this);
    explain->setObjectName(QStringLiteral("lblExplain"));
    explain->setWordWrap(true);
    txtHost_ = field(this, "txtHost");
    // Starts with a server on this computer. The spin box keeps the port within 1..65535, the
    // range of a TCP port.
    txtHost_->setText(QStringLiteral("localhost"));
    spnPort_ = new QSpinBox(this);
    spnPort_->setObjectName(QStringLiteral("spnPort"));
    spnPort_->setRange(1, 65535);
    spnPort_->setValue(5432);
    txtDatabase_ = field(this, "txtDatabase");
    txtUser_ = field(this, "txtUser");
    txtPassword_ = field(this, "txtPassword");
    txtPassword_->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Server"), txtHost_);
    form->addRow(QStringLiteral("&Port"), spnPort_);
    form->addRow(QStringLiteral("&Database"), txtDatabase_);
    form->addRow(QStringLiteral("&User"), txtUser_);
    form->addRow(QStringLiteral("Pass&word"), txtPassword_);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    connect(buttons.ok, &QPushButton::clicked, this, &frmServerProject::onOk);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addLayout(form);
    layout->addLayout(buttons.layout);
    // Focus starts on the database, the one field with no default and the one OK requires.
    txtDatabase_->setFocus();
}

// Fields are trimmed so stray blanks do not change the name; the password is left out.
QString frmServerProject::projectName() const {
    return ServerProjectName(txtHost_->text().trimmed(), spnPort_->value(),
                             txtDatabase_->text().trimmed(), txtUser_->text().trimmed());
}

void frmServerProject::onOk() {
    // A blank database name only moves focus back there, with no message.
    if (txtDatabase_->text().trimmed().isEmpty()) {
        txtDatabase_->setFocus();
        return;
    }
    // An empty callback leaves the window open. A false return keeps the fields filled in for
    // another try.
    if (open_ && open_(projectName(), txtPassword_->text())) accept();
}

} // namespace zel
