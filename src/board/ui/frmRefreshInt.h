#pragma once

#include "core/AppContext.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zel {

// Writes the refresh interval to the user's row of tblOrg (created when missing) and makes
// it the board's interval. Throws DbError.
void SaveRefreshInterval(AppContext& ctx, int seconds);

// The refresh interval dialog: a whole number of seconds, one to four digits; 0 switches
// the refresh off. The main window and the board window stay disabled while it is open.
class frmRefreshInt : public QDialog {
    Q_OBJECT
public:
    frmRefreshInt(AppContext& ctx, QWidget* mainWindow, QWidget* boardWindow);

    QLineEdit* txtPN() const { return txtPN_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override; // Cancel, Escape outside the box, or the window closed

private:
    bool keyPressed(QKeyEvent* event); // true when the key was dealt with
    void checkBox();
    void okClicked();
    void setWindowsEnabled(bool enabled);
    void showInterval();

    AppContext& ctx_;
    QPointer<QWidget> main_, board_;
    QLabel* lblPN_;
    QLineEdit* txtPN_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    bool cancelling_ = false; // a press on Cancel: the box is not checked on the way out
    bool checking_ = false;   // a message of the box's check is open
};

} // namespace zel
