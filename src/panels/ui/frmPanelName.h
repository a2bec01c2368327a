#pragma once

#include "core/AppContext.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zel {

// The name dialog of a panel: its name of 1 to 24 characters (a single space empties it)
// and whether it is stacked. The main window and the board window stay disabled while it
// is open; the refresh is suspended from its opening on.
class frmPanelName : public QDialog {
    Q_OBJECT
public:
    // `name` is the label's caption, `stacked` whether its tag is "Stack".
    frmPanelName(AppContext& ctx, int panel, const QString& name, bool stacked, QWidget* mainWindow,
                 QWidget* boardWindow);

    QLabel* lblPN() const { return lblPN_; }
    QLineEdit* txtPN() const { return txtPN_; }
    QCheckBox* chkStack() const { return chkStack_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

signals:
    // Stored; the label shows `name` and the board is to be refreshed.
    void saved(int panel, const QString& name, bool stacked);

public slots:
    void reject() override; // Cancel, Escape, or the window closed

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkName();
    void okClicked();
    void setWindowsEnabled(bool enabled);

    AppContext& ctx_;
    const int panel_;
    QPointer<QWidget> main_, board_;
    QLabel* lblPN_;
    QLineEdit* txtPN_;
    QCheckBox* chkStack_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    bool cancelling_ = false; // a press on Cancel: the name is not checked on the way out
    bool checking_ = false;   // a message of the name's check is open
};

} // namespace zel
