#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QSpinBox;

namespace zel {

// File › Open Server Project: the server, port, database and user of a project kept on a
// database server, and the password if the server asks for one. OK hands the address and
// the password to `open`; the window closes when it returns true and stays, filled in, for
// another try when it returns false.
class frmServerProject : public QDialog {
    Q_OBJECT
public:
    using Open = std::function<bool(const QString& name, const QString& password)>;
    frmServerProject(Open open, QWidget* parent = nullptr);

    // The address the fields make.
    QString projectName() const;

private:
    void onOk();

    Open open_;
    QLineEdit* txtHost_;
    QSpinBox* spnPort_;
    QLineEdit* txtDatabase_;
    QLineEdit* txtUser_;
    QLineEdit* txtPassword_;
};

} // namespace zel
