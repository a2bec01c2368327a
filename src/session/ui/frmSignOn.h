#pragma once

#include "session/SignOnLogic.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zel {

// The sign-on window, shown modal at start-up on a computer that has been set up.
class frmSignOn : public QDialog {
    Q_OBJECT
public:
    // exec() results.
    enum Result {
        Abandoned = QDialog::Rejected, // Cancel, or a third wrong password; StartupAbandoned is set
        SignedOn = QDialog::Accepted,
        FirstTimerWanted = 2, // the service pass phrase: show first-time set-up instead
    };

    explicit frmSignOn(AppContext& ctx, QWidget* parent = nullptr);

    void reject() override; // Escape and the close box act as Cancel

private:
    void onOk();
    void onCancel();

    SignOnLogic logic_;
    QLineEdit* txtLogin_;
    QLineEdit* txtPass1_;
    QCheckBox* chkAssist_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
};

} // namespace zel
