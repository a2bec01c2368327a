#pragma once

#include "bulk/FindReplace.h"
#include "core/AppContext.h"
#include "store/ReplaceStore.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zel {

// "ZelCards Find and Replace": changes one field in every matching card of the board's date
// or of all dates, on one panel or all, saved all together or not at all. Modal; the board's
// refresh is held while it is open and resumed after each run.
class frmReplace : public QDialog {
    Q_OBJECT
public:
    explicit frmReplace(AppContext& ctx, QWidget* parent = nullptr);

    // The request as the controls hold it.
    ReplaceRequest request() const;
    // Chooses the field at `position` of the field list as a click on it does.
    void chooseField(int position);

    QCheckBox* chkDate() const { return chkDate_; }
    QCheckBox* chkPanel() const { return chkPanel_; }
    QComboBox* cboPanel() const { return cboPanel_; }
    QComboBox* cboRplB() const { return cboRplB_; }
    QRadioButton* optFindnull() const { return optFindnull_; }
    QRadioButton* optReplNull() const { return optReplNull_; }
    QLineEdit* txtFind() const { return txtFind_; }
    QLineEdit* txtReplace() const { return txtReplace_; }
    QLabel* lblUsrView() const { return lblUsrView_; }
    QLabel* lblSysview() const { return lblSysview_; }
    QPushButton* cmdMain(int index) const { return cmdMain_[index]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void optionChosen();
    bool replaceKey(QKeyEvent* event); // true when the key was dealt with
    void replaceLeft();
    void onOk();
    void onClear();

    AppContext& ctx_;
    std::vector<ReplaceField> fields_;
    int chosen_ = ReplacePosition::None;
    bool checkingLength_ = false; // the length message is open

    QGroupBox* fraRplB_;
    QLabel *lblRplB_, *lblFind_, *lblReplace_, *lblUsrView_, *lblSysview_;
    QCheckBox *chkDate_, *chkPanel_;
    QComboBox *cboPanel_, *cboRplB_;
    QButtonGroup* empties_;
    QRadioButton *optFindnull_, *optReplNull_;
    QLineEdit *txtFind_, *txtReplace_;
    QPushButton* cmdMain_[3];
};

} // namespace zel
