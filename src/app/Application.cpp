#include "Application.h"

#include "app/CardEditorWiring.h"
#include "app/FastCreateWiring.h"
#include "app/FindWiring.h"
#include "app/NavigationWiring.h"
#include "app/OpenCard.h"
#include "app/PanelWiring.h"
#include "app/QuitSignals.h"
#include "app/ReanalyseWiring.h"
#include "app/RemoveOldWiring.h"
#include "app/ReplaceWiring.h"
#include "app/ReportBuilderWiring.h"
#include "app/ReportWiring.h"
#include "app/ScreenPrintWiring.h"
#include "app/SettingsWiring.h"
#include "app/SignOn.h"
#include "app/TransferWiring.h"
#include "app/UndoWiring.h"
#include "board/ui/BoardScene.h"
#include "board/ui/RefreshTimer.h"
#include "board/ui/frmMain.h"
#include "card/ui/frmZelTop.h"
#include "core/ShippedFiles.h"
#include "session/BoardLoad.h"
#include "session/DailyBackupWorker.h"
#include "session/ProjectCompact.h"
#include "session/ProjectFiles.h"
#include "session/Startup.h"
#include "session/ui/frmServerProject.h"
#include "session/ui/frmSetPassword.h"
#include "ui/frmMDIMain.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zel {

Application::Application(AppContext& ctx) : ctx_(ctx) {
    ctx_.session.ProgramFolder = ShippedFilesFolder();
    connect(
        &ctx_.controller, &BoardController::openProjectRequested, this,
        [this] { fileAction([this] { OpenProject(ctx_); }); }, Qt::DirectConnection);
    connect(&ctx_.controller, &BoardController::reloadRequested, this, &Application::reloadBoard,
            Qt::DirectConnection);
    dailyBackup_ = new DailyBackupWorker(this);
    connect(dailyBackup_, &DailyBackupWorker::progress, this, [this](const QString& text) {
        if (main_) main_->statusBar()->showMessage(text);
    });
    connect(dailyBackup_, &DailyBackupWorker::finished, this, &Application::dailyBackupEnded);
    connect(&ctx_.controller, &BoardController::progressShown, this, [this](const QString& text) {
        if (!main_) return;
        main_->statusBar()->showMessage(text);
        // The work runs on this thread: the bar is drawn now or not at all.
        main_->statusBar()->repaint();
    });
}

Application::~Application() { delete main_; }

void Application::createMainWindow() {
    if (main_)
        return;
    main_ = new frmMDIMain(ctx_);
    main_->setCloseGuard([this] { return closeOpenCard(); });
    connectMenus();
    watchWaysOut();
}

bool Application::closeOpenCard() {
    if (!main_) return true;
    for (frmZelTop* card : main_->findChildren<frmZelTop*>())
        if (!card->closeForExit()) return false;
    return true;
}

void Application::dropOpenCard() {
    if (!main_) return;
    for (frmZelTop* card : main_->findChildren<frmZelTop*>())
        if (!card->closing() && !card->exitNoChange()) card->closeWindows();
}

void Application::watchWaysOut() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
        dropOpenCard();
        // A backup cut short is taken again at the day's next start.
        dailyBackup_->stop();
    });
    // Logging out: the desktop asks before it ends the session.
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (!session.allowsInteraction()) {
            dropOpenCard();
            return;
        }
        const bool leave = closeOpenCard();
        session.release();
        if (!leave) session.cancel();
    });
    QuitOnTerminationSignals(this, [this] {
        dropOpenCard();
        QCoreApplication::quit();
    });
}

bool Application::start(const QString& commandLine) {
    const bool started = RunStartup(ctx_, commandLine, [this](AppContext& ctx) {
        if (!RunSignOn(ctx))
            return false;
        createMainWindow();
        // Maximised and centred; without a window manager "maximised" alone does nothing.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            main_->setGeometry(screen->availableGeometry());
        main_->showMaximized();
        return true;
    });
    if (!started)
        return false;
    main_->fillRecentMenu();
    if (loads_ == 0)
        reloadBoard();
    return true;
}

void Application::reloadBoard() {
    createMainWindow();
    ctx_.board.Time_banding = false;
    ctx_.view.SlotsCheckDone = false;
    ctx_.view.NeedMoreSlots = false;
    ctx_.view.OutsideScope = false;
    if (sub_)
        sub_->close();
    const int load = ++loads_;
    auto* board = new frmMain(ctx_);
    board_ = board;
    // The board fills the workspace and has no control box of its own.
    sub_ = main_->workspace()->addSubWindow(board, Qt::FramelessWindowHint);
    sub_->setAttribute(Qt::WA_DeleteOnClose);
    sub_->showMaximized();
    connect(board->boardScene(), &BoardScene::cardOpenRequested, this, [this](int index) {
        OpenCardFromBoard(ctx_, index, main_, [this] { return boardWindow(); });
    });
    ConnectBoardDateKeys(*main_, *board->boardScene());
    connect(board->boardScene(), &BoardScene::panelDoubleClicked, this,
            [this](int) { OpenCard(ctx_, main_, [this] { return boardWindow(); }); });
    ConnectPanelLabels(ctx_, *main_, *board, panelClicks_);
    // The zoom lives in the options; the Zoom menu shows it (and a new project resets it).
    if (ctx_.options.Zoom <= 0)
        ctx_.options.Zoom = 1.0;
    std::optional<DailyBackupJob> dailyBackup;
    const bool loaded = LoadBoard(ctx_, [board] { board->buildBoard(); }, dailyBackup);
    // The load may itself have opened another project, which loaded a newer board.
    if (load != loads_)
        return;
    if (!loaded) {
        if (sub_)
            sub_->close();
        return;
    }
    board->applyTexts();
    main_->syncFromContext();
    fastCreate_->fillFields();
    if (!ctx_.texts.RefreshTip.isEmpty())
        main_->cmdRefresh()->setToolTip(ctx_.texts.RefreshTip);
    // The last step of a board load: the timer runs when the user has an interval.
    if (ctx_.options.RefreshIntervalMs > 0) ctx_.controller.resumeRefresh();
    if (dailyBackup) startDailyBackup(*dailyBackup);
}

void Application::startDailyBackup(const DailyBackupJob& job) {
    // A backup of another project still running: this one is owed still at the next load.
    if (dailyBackup_->isRunning()) return;
    // Drawn now, so the first thing the user sees is the board, not a busy machine.
    main_->repaint();
    main_->statusBar()->showMessage(QStringLiteral("Daily backup 0%"));
    dailyBackup_->start(job);
}

void Application::dailyBackupEnded() {
    const DailyBackupOutcome& outcome = dailyBackup_->outcome();
    bool compacted = false;
    if (const std::optional<CompactedCopy> copy = dailyBackup_->takeCompacted()) {
        // Not under a board rebuild or a transaction, which use the connection the swap closes.
        if (!ctx_.view.RefreshInProgress && !ctx_.connection.get().inTransaction())
            compacted = FinishDailyCompaction(ctx_, *copy);
        else
            QFile::remove(copy->copy);
    }
    if (!main_) return;
    QStatusBar* bar = main_->statusBar();
    if (!outcome.error.isEmpty())
        bar->showMessage(QStringLiteral("The daily backup failed: ") + outcome.error);
    else if (outcome.stopped || !outcome.backedUp)
        bar->clearMessage();
    else if (compacted)
        bar->showMessage(QStringLiteral("Daily backup done; the project was compacted"), 5000);
    else
        bar->showMessage(QStringLiteral("Daily backup done"), 5000);
}

void Application::fileAction(const std::function<void()>& action) {
    // A project opened afresh starts its refresh timer anew.
    if (timer_)
        timer_->resetInterval();
    action();
    if (main_)
        main_->fillRecentMenu();
}

void Application::connectMenus() {
    // Before the navigation's own handler, which rebuilds the board at the new zoom.
    connect(main_, &frmMDIMain::zoomChosen, this, [this](double zoom) { ctx_.options.Zoom = zoom; });
    connect(main_, &frmMDIMain::openProjectRequested, this, [this] { fileAction([this] { OpenProject(ctx_); }); });
    connect(main_, &frmMDIMain::newProjectRequested, this, [this] { fileAction([this] { NewProject(ctx_); }); });
    connect(main_, &frmMDIMain::openServerProjectRequested, this, [this] {
        fileAction([this] {
            frmServerProject window(
                [this](const QString& name, const QString& password) {
                    return OpenServerProject(ctx_, name, password);
                },
                main_);
            window.exec();
        });
    });
    connect(main_, &frmMDIMain::saveAsRequested, this, [this] { fileAction([this] { SaveProjectAs(ctx_); }); });
    connect(main_, &frmMDIMain::compactRequested, this, [this] { fileAction([this] { CompactProject(ctx_); }); });
    connect(main_, &frmMDIMain::recentProjectChosen, this,
            [this](int entry) { fileAction([this, entry] { RecentProjectChosen(ctx_, entry); }); });
    connect(main_, &frmMDIMain::passwordRequested, this, [this] {
        auto* w = new frmSetPassword(ctx_, main_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    });
    ConnectCardEditor(ctx_, *main_, [this] { return boardWindow(); });
    ConnectProjectSettings(ctx_, *main_);
    ConnectFind(ctx_, *main_, [this] { return boardWindow(); });
    ConnectRemoveOld(ctx_, *main_);
    ConnectTransfer(ctx_, *main_);
    ConnectReanalyse(ctx_, *main_);
    ConnectReplace(ctx_, *main_);
    ConnectUndo(ctx_, *main_);
    ConnectDayReports(ctx_, *main_);
    ConnectReportBuilder(ctx_, *main_);
    ConnectScreenPrint(ctx_, *main_, [this] { return boardWindow(); });
    fastCreate_ = new FastCreateBar(ctx_, *main_, [this] { return boardWindow(); });
    timer_ = ConnectNavigation(
        ctx_, *main_, [this] { return boardWindow(); }, [this] { reloadBoard(); });
    main_->disableUnansweredItems();
}

} // namespace zel
