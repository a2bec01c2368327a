#pragma once

#include "core/AppContext.h"

#include <QObject>
#include <QPointer>

#include "board/ui/frmMain.h"
#include "panels/PanelLabels.h"

class QMdiSubWindow;

namespace zel {

class frmMDIMain;
class RefreshTimer;
class FastCreateBar;
class DailyBackupWorker;
struct DailyBackupJob;


// The desktop program: the main window for the whole run and the board window inside it,
// which every reload replaces. Fills in the context's window-level actions.
class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(AppContext& ctx);
    ~Application() override;

    // Start-up to the loaded board. False when the user abandoned sign-on.
    bool start(const QString& commandLine);
    void reloadBoard();

    frmMDIMain* mainWindow() const { return main_; }
    frmMain* boardWindow() const { return board_; }

    // Leaving the program with a card open: asks about its changes (save, discard, cancel).
    // False when the user stays.
    bool closeOpenCard();
    // Leaving without questions (the session ends, the program is told to quit): the open
    // card's changes are dropped and its open mark is cleared.
    void dropOpenCard();

private:
    void createMainWindow();
    void connectMenus();
    // Runs a handler of the main window's menus, then shows the recent list again.
    void fileAction(const std::function<void()>& action);
    void watchWaysOut();
    // The day's backup, once the board is drawn, with its progress in the status bar.
    void startDailyBackup(const DailyBackupJob& job);
    void dailyBackupEnded();

    AppContext& ctx_;
    frmMDIMain* main_ = nullptr;
    QPointer<frmMain> board_;
    QPointer<QMdiSubWindow> sub_;
    RefreshTimer* timer_ = nullptr;
    FastCreateBar* fastCreate_ = nullptr;
    int loads_ = 0;
    DailyBackupWorker* dailyBackup_ = nullptr;
    PanelClicks panelClicks_;
};

} // namespace zel
