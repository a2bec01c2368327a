#pragma once

#include "bulk/Transfer.h"
#include "core/AppContext.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zel {

// "Transfer ZelCards": copies cards of the open project into another project, all of them,
// a panel's (or all panels') within a range of start dates, or one card by its reference,
// optionally marking the source cards complete or removed. Modal; it holds the refresh off.
class frmTransfer : public QDialog {
    Q_OBJECT
public:
    explicit frmTransfer(AppContext& ctx, QWidget* parent = nullptr);

    // The request as the controls hold it.
    TransferRequest request() const;
    const QString& destination() const { return destination_; }
    // What the last OK came to.
    const TransferOutcome& outcome() const { return outcome_; }

    QRadioButton* optAllRecs() const { return optAllRecs_; }
    QRadioButton* optSelection() const { return optSelection_; }
    QCheckBox* Check1() const { return Check1_; }
    QCheckBox* Check2() const { return Check2_; }
    QPushButton* cmdDest() const { return cmdDest_; }
    QComboBox* cboTranspanel() const { return cboTranspanel_; }
    QDateEdit* DTPickerFrom() const { return DTPickerFrom_; }
    QDateEdit* DTPickerTo() const { return DTPickerTo_; }
    QComboBox* cboDest() const { return cboDest_; }
    QLabel* lblTransferTo() const { return lblTransferTo_; }
    QProgressBar* pbrMain() const { return pbrMain_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

private:
    TransferOutcome outcome_;
    void buildControls(const QStringList& panels);
    void modeChosen();
    void destinationClicked();
    void serverDestinationClicked();
    void setDestination(const TransferDestination& chosen);
    void onOk();

    AppContext& ctx_;
    QString destination_;
    QRadioButton *optAllRecs_ = nullptr, *optSelection_ = nullptr;
    QCheckBox *Check1_ = nullptr, *Check2_ = nullptr;
    QPushButton* cmdDest_ = nullptr;
    QPushButton* cmdDestServer_ = nullptr;
    QComboBox *cboTranspanel_ = nullptr, *cboDest_ = nullptr;
    QDateEdit *DTPickerFrom_ = nullptr, *DTPickerTo_ = nullptr;
    QLabel* lblTransferTo_ = nullptr;
    QProgressBar* pbrMain_ = nullptr;
    QPushButton *cmdOK_ = nullptr, *cmdCancel_ = nullptr;
};

} // namespace zel
