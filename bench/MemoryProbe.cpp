// zel_bench_memory PROJECT: opens the project on its full board in a window, draws it once,
// and prints the process's peak resident memory. A process of its own, so that nothing else
// a benchmark run has held counts towards it.

#include "BenchProject.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsView>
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

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: zel_bench_memory PROJECT\n");
        return 1;
    }
    const long before = peakKb();
    zel::bench::OpenBoard board{QString::fromLocal8Bit(argv[1])};
    QGraphicsView view(board.scene.get());
    view.resize(1920, 1080);
    view.show();
    QApplication::processEvents();
    view.viewport()->repaint();
    std::printf("peak_kb=%ld base_kb=%ld cards=%d\n", peakKb(), before, board.scene->cardCount());
    return 0;
}
