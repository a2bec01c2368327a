#pragma once

#include "core/AppContext.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace zel {

// The About window: the version of this build, who is signed on, and a way into the
// desktop's own system information tool.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(AppContext& ctx, QWidget* parent = nullptr);

    // The first system information tool found on the PATH, or empty.
    static QString systemInfoTool();
    // The tools looked for, best first.
    static const QStringList& systemInfoTools();

private:
    void onSysInfo();

    AppContext& ctx_;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblDescription_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
};

} // namespace zel
