// zel_bench_memory PROJECT: opens the project on its full board in a window, draws it once,
// and prints the process's peak resident memory. A process of its own, so that nothing else
// a benchmark run has held counts towards it.

#include "BenchProject.h"

#include <QApplication>
#include <QGraphicsView>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKb() {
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
