// Runs the benchmarks, then prints the figures that matter side by side, as ratios where a
// figure is only meaningful against another one measured in the same run.

#include "BenchProject.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The console output as usual, and each run's real time per iteration kept by name.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, double> seconds;
    std::map<std::string, double> cards;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            std::string name = run.run_name.str();
            if (const auto at = name.find("/real_time"); at != std::string::npos) name.erase(at);
            seconds[name] = run.real_accumulated_time / double(run.iterations);
            if (const auto c = run.counters.find("cards"); c != run.counters.end())
                cards[name] = c->second;
        }
    }

    std::optional<double> get(const std::string& name) const {
        const auto it = seconds.find(name);
        return it == seconds.end() ? std::nullopt : std::optional<double>(it->second);
    }
};

std::string duration(double s) {
    char buffer[32];
    if (s >= 1)
        std::snprintf(buffer, sizeof buffer, "%.2f s", s);
    else if (s >= 1e-3)
        std::snprintf(buffer, sizeof buffer, "%.1f ms", s * 1e3);
    else if (s >= 1e-6)
        std::snprintf(buffer, sizeof buffer, "%.1f us", s * 1e6);
    else
        std::snprintf(buffer, sizeof buffer, "%.0f ns", s * 1e9);
    return buffer;
}

std::string times(double ratio) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f x", ratio);
    return buffer;
}

void row(const std::string& what, const std::string& figure, const std::string& target = {},
         std::optional<bool> met = std::nullopt) {
    std::printf("  %-48s %12s   %-10s %s\n", what.c_str(), figure.c_str(), target.c_str(),
                met ? (*met ? "met" : "MISSED") : "");
}

std::string cpuModel() {
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (!info.open(QIODevice::ReadOnly)) return "unknown processor";
    const QString text = QString::fromLocal8Bit(info.readAll());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("model name\\s*:\\s*(.*)")).match(text);
    return m.hasMatch() ? m.captured(1).trimmed().toStdString() : "unknown processor";
}

// Peak resident memory of a separate process holding the project open on the full board.
std::optional<double> peakMemoryMb(const QString& project) {
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zel_bench_memory"),
                {project});
    if (!probe.waitForFinished(120000) || probe.exitCode() != 0) return std::nullopt;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("peak_kb=(\\d+)"))
                                          .match(QString::fromLatin1(probe.readAllStandardOutput()));
    return m.hasMatch() ? std::optional<double>(m.captured(1).toDouble() / 1024) : std::nullopt;
}

void printSummary(const Collector& c, bool memory) {
    const auto get = [&c](const char* name) { return c.get(name); };
    std::printf("\nZelCards figures (%s, %u cores)\n", cpuModel().c_str(),
                std::thread::hardware_concurrency());
    std::printf("  %-48s %12s   %-10s\n", "", "figure", "target");

    for (const char* size : {"10000", "1000000"}) {
        const std::string refresh = std::string("BoardRefresh/") + size;
        const std::string floor = std::string("RefreshFloor/") + size;
        const auto r = c.get(refresh), f = c.get(floor);
        if (!r) continue;
        const int shown = int(c.cards.count(refresh) ? c.cards.at(refresh) : 0);
        row("Board refresh, " + std::to_string(shown) + " cards (" + size + " in project)",
            duration(*r));
        if (f) {
            row("  floor: the engine steps the same rows", duration(*f));
            row("  refresh / floor", times(*r / *f), "<= 3 x", *r / *f <= 3);
        }
        if (const auto w = c.get(std::string("RefreshWidgets/") + size)) {
            row("  old way: a push button per card", duration(*w));
            row("  old way / refresh", times(*w / *r), ">= 10 x", *w / *r >= 10);
        }
    }
    for (const char* size : {"10000", "1000000"})
        if (const auto t = c.get(std::string("TimerTickUnchanged/") + size))
            row(std::string("Timer tick, unchanged board (") + size + " in project)",
                duration(*t), "< 1 ms", *t < 1e-3);
    if (const auto l = get("BoardLoad/1000000"))
        row("Board load, 1000000 cards", duration(*l), "< 300 ms", *l < 0.3);
    if (memory && get("BoardLoad/1000000")) {
        if (const auto mb = peakMemoryMb(zel::bench::BenchProject(1000000))) {
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.0f MB", *mb);
            row("Peak memory, 1000000 cards on the full board", figure, "< 200 MB", *mb < 200);
        } else {
            row("Peak memory, 1000000 cards on the full board", "failed");
        }
    }
    if (const auto h = get("JetSqlCacheHit"))
        row("Dialect translation, cache hit", duration(*h), "< 1 us", *h < 1e-6);
    if (const auto m = get("JetSqlCacheMiss")) row("Dialect translation, cache miss", duration(*m));
    const auto rs = get("Recordset100k"), loop = get("SqliteLoop100k");
    if (rs) row("Recordset of 100000 rows", duration(*rs));
    if (loop) row("  the engine's own step loop", duration(*loop));
    if (rs && loop) row("  recordset / loop", times(*rs / *loop), "<= 2 x", *rs / *loop <= 2);
    if (const auto d = get("DropDownValues/1000000"))
        row("Drop-down values of a field, 1000000 cards", duration(*d));
    if (const auto f = get("FastCreateValues/1000000"))
        row("Fast-create values of a field, 1000000 cards", duration(*f));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // --no-memory leaves out the separate memory run; everything else is the library's.
    bool memory = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-memory") == 0)
            memory = false;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    printSummary(collector, memory);
    benchmark::Shutdown();
    return 0;
}
