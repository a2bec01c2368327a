// zel_bench_program PROJECT [--first-start]: the program itself, as a newcomer starts it: makes
// the sample user as `zelcards sample-user` does, signs on as that user, waits for the board of the full day to be drawn, and prints
// how long that took and the process's peak resident memory. With --first-start the day's
// backup is owed (any backup of the bench day is removed first), and the probe also waits for
// it to finish behind the board. A process of its own, with settings in a folder of its own,
// so that nothing else a benchmark run holds counts towards it.

#include "BenchProject.h"

#include "app/Application.h"
#include "app/cli/CliCommands.h"
#include "board/ui/BoardScene.h"
#include "board/ui/frmMain.h"
#include "core/AppContext.h"
#include "core/SettingsStore.h"
#include "session/ProjectFileOps.h"
#include "ui/QtPrompter.h"
#include "ui/frmMDIMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The process's own high-water mark of resident memory. getrusage's ru_maxrss is not used:
// across fork and exec it keeps the parent's peak, and the benchmarks start this program
// from a process that holds large boards of its own.
long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on this platform
}

// Clicks OK on the sign-on window, which the command line has filled in; any other window
// that asks something is a failure of the run, and is cancelled so the probe ends.
class SignOnClicker : public QObject {
public:
    SignOnClicker() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            if (w->objectName() == QLatin1String("frmSignOn")) {
                if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("cmdMain_1"))) ok->click();
                return;
            }
            std::fprintf(stderr, "unexpected window: %s\n", qPrintable(w->windowTitle()));
            failed = true;
            QMetaObject::invokeMethod(w, "reject");
        });
        timer_.start(5);
    }
    bool failed = false;

private:
    QTimer timer_;
};

// Runs events until `done` holds or `ms` have passed; false on the time-out.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The font cache stays the user's own: a fresh one would be built at start and counted.
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", qgetenv("HOME") + "/.cache");
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, QFile::encodeName(home.filePath(QString::fromLatin1(name))));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZelCards"));
    const QStringList args = QApplication::arguments();
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args[2] != "--first-start")) {
        std::fprintf(stderr, "Usage: zel_bench_program PROJECT [--first-start]\n");
        return 1;
    }
    const QString project = QFileInfo(args[1]).absoluteFilePath();
    const bool firstStart = args.size() == 3;
    const QDate day = zel::bench::kBenchDay;
    const QString backup = zel::BackupFileName(QFileInfo(project).absolutePath() +
                                                   QStringLiteral("/AutoBackup"),
                                               QFileInfo(project).completeBaseName(), day);
    if (firstStart) QFile::remove(backup);

    {
        QString said;
        QTextStream out(&said);
        zel::CliStreams io{out, out};
        if (zel::RunSampleUserCommand({}, io) != 0) return 1;
    }
    zel::QtPrompter prompter;
    zel::IniSettingsStore settings;
    zel::FixedClock clock(QDateTime(day, QTime(7, 0)));
    zel::AppContext ctx(prompter, settings, clock);
    zel::Application application(ctx);
    SignOnClicker signOn;

    QElapsedTimer started;
    started.start();
    if (!application.start(project + QStringLiteral("*sample&sample1")) || signOn.failed) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    zel::frmMain* board = application.boardWindow();
    if (!board) return 1;
    // Drawn as the window system would draw it, once the events of the start have run.
    QApplication::processEvents();
    application.mainWindow()->repaint();
    const qint64 boardMs = started.elapsed();
    const int cards = board->boardScene()->cardCount();

    if (firstStart) {
        QStatusBar* bar = application.mainWindow()->statusBar();
        const bool ended = waitFor(
            [&] { return bar->currentMessage().startsWith(QLatin1String("Daily backup done")); },
            600000);
        if (!ended || !QFileInfo::exists(backup)) {
            std::fprintf(stderr, "the daily backup did not end: %s\n",
                         qPrintable(bar->currentMessage()));
            return 1;
        }
    }
    std::printf("peak_kb=%ld board_ms=%lld cards=%d backup_ms=%lld\n", peakKb(), boardMs, cards,
                firstStart ? started.elapsed() : 0LL);
    application.dropOpenCard();
    return signOn.failed ? 1 : 0;
}
