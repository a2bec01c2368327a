/*
 * Declares the report designer dialog. Its state is the AppContext it works through and the
 * BuilderStart loaded at construction, whose choice the dialog edits in place. The accessors
 * expose each child control built in buildControls, and the private handlers answer the combos and
 * buttons.
 */
#pragma once

#include "core/AppContext.h"
#include "reports/BuilderSession.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace zel {

// "ZelCards Report Designer": a report of the fields a user picks, printed or written to a
// CSV file. Modeless; it holds the refresh off while it is open.
class frmRptBuilder : public QDialog {
    Q_OBJECT
public:
    explicit frmRptBuilder(AppContext& ctx, QWidget* parent = nullptr);

    // These return the child widgets, which are created in the constructor's call to buildControls
    // and are owned by the dialog through Qt parenting.
    QComboBox* cboRptB() const { return cboRptB_; }
    QComboBox* cboDate() const { return cboDate_; }
    QComboBox* cboReports() const { return cboReports_; }
    QCheckBox* chkDate() const { return chkDate_; }
    QCheckBox* chkRem() const { return chkRem_; }
    QCheckBox* chkSaveQry() const { return chkSaveQry_; }
    QCheckBox* chkGroup() const { return chkGroup_; }
    QCheckBox* chkSupress() const { return chkSupress_; }
    QCheckBox* chkCSV() const { return chkCSV_; }
    QLabel* lblUsrView() const { return lblUsrView_; }
    QLabel* lblSysview() const { return lblSysview_; }
    QDateEdit* dtpStart() const { return dtpStart_; }
    QDateEdit* dtpEnd() const { return dtpEnd_; }
    QPushButton* cmdExit() const { return cmdExit_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdClear() const { return cmdClear_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showChoice();
    void showBoxes(const BuilderBoxes& boxes);
    BuilderBoxes boxes() const;
    void onPickField(int index);
    void onPickReport(int index);
    void onDateCriterion(int index);
    void onClear();
    void onOk();
    void onExit();

    // The context must outlive the dialog, because the dialog keeps only a reference to it.
    AppContext& ctx_;
    BuilderStart start_;
    // Declared after start_, so it binds to a member that already exists. Assigning a new
    // BuilderStart to start_ in the constructor keeps this reference valid, because it names the
    // member and not the value replaced.
    BuilderChoice& choice_ = start_.choice;
    // Set by the first closeEvent, so the refresh is resumed once.
    bool resumed_ = false;
    QComboBox *cboRptB_ = nullptr, *cboDate_ = nullptr, *cboReports_ = nullptr;
    QCheckBox *chkDate_ = nullptr, *chkRem_ = nullptr, *chkSaveQry_ = nullptr, *chkGroup_ = nullptr,
              *chkSupress_ = nullptr, *chkCSV_ = nullptr;
    QLabel *lblUsrView_ = nullptr, *lblSysview_ = nullptr;
    QDateEdit *dtpStart_ = nullptr, *dtpEnd_ = nullptr;
    QPushButton *cmdExit_ = nullptr, *cmdOK_ = nullptr, *cmdClear_ = nullptr;
};

} // namespace zel
