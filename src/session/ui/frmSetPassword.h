#pragma once

#include "session/ChangePasswordLogic.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zel {

// The change-password window, shown not modal by the Password menu. It changes the password
// of the login id typed into it, which need not be the signed-on one.
class frmSetPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmSetPassword(AppContext& ctx, QWidget* parent = nullptr);

    void reject() override; // Escape acts as Cancel

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onOk();
    void onCancel();
    void showStage(int stage);

    AppContext& ctx_;
    ChangePasswordLogic logic_;
    QRadioButton* optFullUser_;
    QRadioButton* optReadOnly_;
    QLineEdit* txtLogin_;
    QLineEdit* txtPass1_;
    QLabel* lblPass2_;
    QLineEdit* txtPass2_;
};

} // namespace zel
