#pragma once

#include "bulk/RemoveOld.h"
#include "core/AppContext.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zel {

// "Delete ZelCards": deletes old cards for good, all of them or a panel's (or all panels')
// within a range of start dates, optionally only those already removed. Modal; the refresh is
// held off from its loading until a deletion is done.
class frmDelete : public QDialog {
    Q_OBJECT
public:
    explicit frmDelete(AppContext& ctx, QWidget* parent = nullptr);

    // The selection as the controls hold it.
    OldCardSelection selection() const;

    QRadioButton* optAllRecs() const { return optAllRecs_; }
    QRadioButton* optSelection() const { return optSelection_; }
    QCheckBox* chkRemoved() const { return chkRemoved_; }
    QComboBox* cboDeletepanel() const { return cboDeletepanel_; }
    QDateEdit* DTPickerFrom() const { return DTPickerFrom_; }
    QDateEdit* DTPickerTo() const { return DTPickerTo_; }
    QProgressBar* pbrMain() const { return pbrMain_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

private:
    void buildControls(const QStringList& panels);
    void enableSelection(bool on);
    void onOk();

    AppContext& ctx_;
    QRadioButton *optAllRecs_ = nullptr, *optSelection_ = nullptr;
    QCheckBox* chkRemoved_ = nullptr;
    QComboBox* cboDeletepanel_ = nullptr;
    QDateEdit *DTPickerFrom_ = nullptr, *DTPickerTo_ = nullptr;
    QProgressBar* pbrMain_ = nullptr;
    QPushButton *cmdOK_ = nullptr, *cmdCancel_ = nullptr;
};

} // namespace zel
