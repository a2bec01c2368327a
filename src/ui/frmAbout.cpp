/*
 * Builds a non-modal About dialog showing the product name, build version, a one-line purpose and,
 * when a login is set, the signed-on user id, with OK and System Info buttons. The session values
 * are read once, here in the constructor. System Info walks a fixed list of desktop tools in
 * order, starts the first one found on the PATH as a detached process, and reports through the
 * context's prompter when none is found or it will not start.
 */
#include "frmAbout.h"
#include "ui/VisualTabOrder.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace zel {

frmAbout::frmAbout(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    // Called before any control exists. The order is sorted again when the window is shown or its
    // layout changes, so the controls added below are still covered.
    KeepTabOrderVisual(this);
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ZelCards"));
    setModal(false);

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // With no icon folder the label stays empty, rather than looking the picture up relative to
    // the working directory, which is where an empty QDir points.
    if (!ctx_.session.IconPath.isEmpty())
        picIcon->setPixmap(
            QPixmap(QDir(ctx_.session.IconPath).filePath(QStringLiteral("ceriseT.ico"))));

    auto* lblTitle = new QLabel(QStringLiteral("ZelCards"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 6);
    lblTitle->setFont(titleFont);

    lblVersion_ = new QLabel(QStringLiteral("Version ") + QStringLiteral(ZEL_VERSION), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));

    lblDescription_ = new QLabel(this);
    lblDescription_->setObjectName(QStringLiteral("lblDescription"));
    // The label is always laid out. With no login it is left without text.
    if (!ctx_.session.LoginId.isEmpty())
        lblDescription_->setText(QStringLiteral("Current User Id: ") + ctx_.session.LoginId);

    auto* lblPurpose = new QLabel(
        QStringLiteral("An electronic T-card planning board for people, vehicles, rooms and jobs."),
        this);
    lblPurpose->setObjectName(QStringLiteral("lblPurpose"));
    lblPurpose->setWordWrap(true);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdSysInfo_ = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));

    auto* grid = new QGridLayout(this);
    // The icon spans rows 0 to 2 of column 0, and the texts span columns 1 and 2. The stretch on
    // row 4 pushes both buttons to the bottom of column 2.
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1, 1, 2);
    grid->addWidget(lblVersion_, 1, 1, 1, 2);
    grid->addWidget(lblPurpose, 2, 1, 1, 2);
    grid->addWidget(lblDescription_, 3, 1, 1, 2);
    grid->setRowStretch(4, 1);
    grid->addWidget(cmdOK_, 5, 2);
    grid->addWidget(cmdSysInfo_, 6, 2);
    grid->setColumnStretch(1, 1);

    // Closing only hides the dialog unless its owner sets delete-on-close, which frmMDIMain does.
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSysInfo_, &QPushButton::clicked, this, &frmAbout::onSysInfo);
}

const QStringList& frmAbout::systemInfoTools() {
    static const QStringList tools = {
        QStringLiteral("hardinfo2"),   QStringLiteral("hardinfo"),
        QStringLiteral("kinfocenter"), QStringLiteral("gnome-system-monitor"),
        QStringLiteral("lshw-gtk"),    QStringLiteral("xfce4-taskmanager"),
    };
    return tools;
}

QString frmAbout::systemInfoTool() {
    // The list order is the preference. If both hardinfo and kinfocenter are installed, the
    // hardinfo path is returned.
    for (const QString& tool : systemInfoTools()) {
        const QString found = QStandardPaths::findExecutable(tool);
        if (!found.isEmpty()) return found;
    }
    return {};
}

void frmAbout::onSysInfo() {
    const QString tool = systemInfoTool();
    // The tool is only started when a path was found, and it is started with no arguments and
    // never waited on.
    if (tool.isEmpty() || !QProcess::startDetached(tool, {}))
        ctx_.prompter.message(QStringLiteral("System Information Is Unavailable At This Time"));
}

} // namespace zel
