#pragma once

#include "session/FirstTimeLogic.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zel {

// First-time set-up: creates the first user of this computer and its program-wide values.
// exec() gives Accepted when the user was created; Rejected on Cancel (StartupAbandoned set).
class frmFirstTimer : public QDialog {
    Q_OBJECT
public:
    explicit frmFirstTimer(AppContext& ctx, QWidget* parent = nullptr);

    void reject() override; // Escape and the close box act as Cancel

private:
    void onOk();
    void onCancel();

    FirstTimeLogic logic_;
    QRadioButton* optFullUser_;
    QRadioButton* optReadOnly_;
    QLineEdit* txtLogin_;
    QLineEdit* txtPass1_;
    QLineEdit* txtPass2_;
};

} // namespace zel
