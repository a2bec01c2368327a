// Runs the benchmarks, then prints the figures that matter side by side, as ratios where a
// figure is only meaningful against another one measured in the same run.

#include "BenchProject.h"

#include "db/Connection.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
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
    // Colours the table only when standard output is a terminal, so redirected output carries no
    // escape codes.
    Collector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    // Real seconds per iteration, keyed by run name with the iterations and time-mode parts
    // stripped, e.g. "DropDownValues/1000000".
    std::map<std::string, double> seconds;
    // Each run's user counters, keyed the same way; those written by SideBySide hold milliseconds.
    std::map<std::string, std::map<std::string, double>> counters;

    // Prints as the console reporter does, then keeps the figures; a later run with the same base
    // name replaces an earlier one's seconds.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skips failed runs and aggregate rows such as the mean or median over repetitions,
            // and guards the division below against zero iterations.
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string name = baseName(run.run_name.str());
            // real_accumulated_time is the total over all iterations; for a manual-time run it
            // holds the times set by SetIterationTime.
            seconds[name] = run.real_accumulated_time / double(run.iterations);
            for (const auto& [counter, value] : run.counters)
                counters[name][counter] = value.value;
        }
    }

    // Empty when the run was filtered out, failed or never ran, so the summary leaves its row out.
    std::optional<double> get(const std::string& name) const {
        const auto it = seconds.find(name);
        return it == seconds.end() ? std::nullopt : std::optional<double>(it->second);
    }
    // A counter in milliseconds, as seconds.
    std::optional<double> milliseconds(const std::string& name, const std::string& counter) const {
        const auto run = counters.find(name);
        if (run == counters.end()) return std::nullopt;
        const auto it = run->second.find(counter);
        // E.g. a scene_ms of 12.5 becomes 0.0125, the unit that duration() and the targets expect.
        return it == run->second.end() ? std::nullopt : std::optional<double>(it->second / 1e3);
    }
    // Zero for a missing run or counter, which also makes a missing "rebuilds" count as none.
    double counter(const std::string& name, const std::string& counter) const {
        const auto run = counters.find(name);
        if (run == counters.end()) return 0;
        const auto it = run->second.find(counter);
        return it == run->second.end() ? 0 : it->second;
    }

private:
    // "RefreshSideBySide/1000000/iterations:15/manual_time" -> "RefreshSideBySide/1000000"
    static std::string baseName(const std::string& full) {
        std::string name;
        size_t start = 0;
        // Splits on '/'; the <= bound lets the part after the last slash through, and find's npos
        // is clamped to the size so that part ends at the string's end.
        while (start <= full.size()) {
            const size_t end = std::min(full.find('/', start), full.size());
            const std::string part = full.substr(start, end - start);
            // Drops the time-mode suffixes and the iterations count; the function name and
            // argument parts stay, e.g. "FindSideBySide/0/manual_time" becomes "FindSideBySide/0".
            if (part != "real_time" && part != "manual_time" && part.rfind("iterations:", 0) != 0)
                name += (name.empty() ? "" : "/") + part;
            start = end + 1;
        }
        return name;
    }
};

// Picks the unit by magnitude: 0.0125 gives "12.5 ms", and 0.0000004 gives "400 ns".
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

// One decimal place, so a ratio of 2.46 prints as "2.5 x".
std::string times(double ratio) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f x", ratio);
    return buffer;
}

// Prints one summary line: label, figure, target, and "met" or "MISSED" only when a verdict is
// given, so rows without a target end blank.
void row(const std::string& what, const std::string& figure, const std::string& target = {},
         std::optional<bool> met = std::nullopt) {
    std::printf("  %-48s %12s   %-10s %s\n", what.c_str(), figure.c_str(), target.c_str(),
                met ? (*met ? "met" : "MISSED") : "");
}

// Uses the first "model name" line of /proc/cpuinfo; the capture stops at the line's end. Returns
// "unknown processor" when the file cannot be opened or has no such line.
std::string cpuModel() {
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (!info.open(QIODevice::ReadOnly)) return "unknown processor";
    const QString text = QString::fromLocal8Bit(info.readAll());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("model name\\s*:\\s*(.*)")).match(text);
    return m.hasMatch() ? m.captured(1).trimmed().toStdString() : "unknown processor";
}

// What the program itself reports from sign-on to the full day drawn, run as a process of its
// own on a copy of the project (the program writes to the project it opens and makes its
// daily backup beside it).
struct ProgramRun {
    // Peak memory in MB, and the program's own board and backup times in milliseconds; backupMs is
    // -1 when the program printed none.
    double peakMb = 0, boardMs = 0, backupMs = 0;
};

// Runs the program binary beside this one on the project and reads "name=digits" pairs from its
// output. Returns empty when the program takes over 15 minutes, exits non-zero, or prints no
// peak_kb or board_ms.
std::optional<ProgramRun> runProgram(const QString& project, bool firstStart) {
    QProcess probe;
    QStringList args{project};
    if (firstStart) args << QStringLiteral("--first-start");
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zel_bench_program"), args);
    if (!probe.waitForFinished(900000) || probe.exitCode() != 0) {
        std::fprintf(stderr, "%s", probe.readAllStandardError().constData());
        return std::nullopt;
    }
    // Each figure is whole digits only: "board_ms=1234" gives 1234, while "board_ms=12.5" gives
    // 12.
    const QString out = QString::fromLatin1(probe.readAllStandardOutput());
    const auto number = [&out](const char* name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(name) + QStringLiteral("=(\\d+)")).match(out);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    if (number("peak_kb") < 0 || number("board_ms") < 0) return std::nullopt;
    // peak_kb is divided by 1024, e.g. 81920 kB becomes 80 MB.
    return ProgramRun{number("peak_kb") / 1024, number("board_ms"), number("backup_ms")};
}

// Makes a fresh copy of the million-card project after removing any earlier copy and its lock
// file. Returns an empty string when copying or syncing fails, which printSummary treats as
// failure.
QString programCopy() {
    const QString source = zel::bench::BenchProject(1000000);
    const QString copy = source + QStringLiteral(".program.mdb");
    QFile::remove(copy);
    QFile::remove(zel::Connection::lockFilePath(copy));
    if (!QFile::copy(source, copy)) return {};
    // On disk before the runs, so that writing the copy back does not slow the first of them.
    QFile written(copy);
    if (!written.open(QIODevice::ReadWrite) || fsync(written.handle()) != 0) return {};
    return copy;
}

// Deletes the copy and the backups the program made of it in AutoBackup beside it, matched by the
// copy's name up to its last dot.
void removeProgramCopy(const QString& copy) {
    QFile::remove(copy);
    QDir backups(QFileInfo(copy).absolutePath() + QStringLiteral("/AutoBackup"));
    for (const QString& name :
         backups.entryList({QFileInfo(copy).completeBaseName() + QLatin1Char('*')}, QDir::Files))
        backups.remove(name);
    backups.rmdir(backups.absolutePath()); // only when nothing else is in it
}

// Reads the collected figures by base name and prints each group only when its runs produced them,
// so runs left out by a filter drop their rows silently.
void printSummary(const Collector& c, bool program) {
    std::printf("\nZelCards figures (%s, %u cores)\n", cpuModel().c_str(),
                std::thread::hardware_concurrency());
    std::printf("  %-48s %12s   %-10s\n", "", "figure", "target");

    const std::string sideBySide = "RefreshSideBySide/1000000";
    const auto scene = c.milliseconds(sideBySide, "scene_ms");
    const auto refresh = c.milliseconds(sideBySide, "refresh_ms");
    const auto floor = c.milliseconds(sideBySide, "floor_ms");
    const auto controls = c.milliseconds(sideBySide, "controls_ms");
    const auto widgets = c.milliseconds(sideBySide, "widgets_ms");
    if (scene && refresh && floor && controls && widgets) {
        const int shown = int(c.counter(sideBySide, "cards"));
        row("Board refresh and paint, " + std::to_string(shown) + " cards (1000000 in project)",
            duration(*scene));
        row("  floor: the engine steps the same rows", duration(*floor));
        // The scene and its floor come from the same iterations, e.g. 5 ms over 2 ms gives 2.5 x,
        // which still meets <= 2.5.
        row("  refresh and paint / floor", times(*scene / *floor), "<= 2.5 x",
            *scene / *floor <= 2.5);
        row("  refresh alone", duration(*refresh));
        row("  refresh / floor", times(*refresh / *floor), "<= 3 x", *refresh / *floor <= 3);
        row("  old way: a button per card, events after each", duration(*controls));
        // Here the old way is the numerator, so the target is a lower bound.
        row("  old way / refresh and paint", times(*controls / *scene), ">= 10 x",
            *controls / *scene >= 10);
        row("  widgets alone: a button per card, no events", duration(*widgets));
        row("  widgets alone / refresh and paint", times(*widgets / *scene));
    }
    for (const char* size : {"10000", "1000000"})
        if (const auto t = c.get(std::string("TimerTickUnchanged/") + size))
            row(std::string("Timer tick, unchanged board (") + size + " in project)", duration(*t),
                "< 1 ms", *t < 1e-3);
    // A tick that read the cards again missed its point however fast it was.
    const auto tickAfter = [&c](const std::string& name, const std::string& what) {
        const std::string run = name + "/1000000";
        if (const auto t = c.get(run))
            row(what, duration(*t), "<= 1 ms", *t <= 1e-3 && c.counter(run, "rebuilds") == 0);
    };
    tickAfter("TimerTickAfterUnrelatedCommit", "Timer tick after another user's unrelated commit");
    tickAfter("TimerTickAfterOtherDayCard", "  after a card of another day was saved");
    if (const auto l = c.get("BoardLoad/1000000"))
        row("Board load, 1000000 cards", duration(*l), "< 300 ms", *l < 0.3);
    if (program) {
        // The program's runs happen only after every benchmark, on one copy shared by the three
        // starts in order.
        const QString copy = programCopy();
        // The first start of the bench day makes its backup behind the board; the second
        // start of the same day is a normal one. A start before them makes what a project
        // gets once, on its first open by this version (the index of the fast-create list).
        const bool warm = !copy.isEmpty() && runProgram(copy, true);
        const auto first = warm ? runProgram(copy, true) : std::nullopt;
        // The normal start runs even after a failed warm-up, but its rows still need first as
        // well.
        const auto normal = copy.isEmpty() ? std::nullopt : runProgram(copy, false);
        if (first && normal) {
            row("Start to the full day drawn, 1000000 cards", duration(normal->boardMs / 1e3));
            row("First start of a day, board drawn", duration(first->boardMs / 1e3));
            row("  first start / normal start", times(first->boardMs / normal->boardMs),
                "<= 1.5 x", first->boardMs <= 1.5 * normal->boardMs);
            row("  daily backup done behind the board", duration(first->backupMs / 1e3));
            char figure[32];
            const double peak = std::max(first->peakMb, normal->peakMb);
            std::snprintf(figure, sizeof figure, "%.0f MB", peak);
            row("Peak memory, the program to the full day", figure, "<= 100 MB", peak <= 100);
        } else {
            row("The program from sign-on to the full day", "failed");
        }
        // Removed whether or not the runs succeeded.
        if (!copy.isEmpty()) removeProgramCopy(copy);
    }
    if (const auto h = c.get("JetSqlCacheHit"))
        row("Dialect translation, cache hit", duration(*h), "< 1 us", *h < 1e-6);
    if (const auto m = c.get("JetSqlCacheMiss"))
        row("Dialect translation, cache miss", duration(*m));
    // Both counters come from one run, so the ratio shares one machine load.
    const auto rs = c.milliseconds("RecordsetSideBySide", "recordset_ms");
    const auto loop = c.milliseconds("RecordsetSideBySide", "loop_ms");
    if (rs && loop) {
        row("Recordset of 100000 rows", duration(*rs));
        row("  the engine's own step loop", duration(*loop));
        row("  recordset / loop", times(*rs / *loop), "<= 1.5 x", *rs / *loop <= 1.5);
    }
    if (const auto i = c.get("ValueIndexFirstList/1000000"))
        row("First value list of a field (makes its index), 1000000", duration(*i));
    if (const auto d = c.get("DropDownValues/1000000"))
        row("Drop-down values of a field, 1000000 cards", duration(*d), "<= 20 ms", *d <= 0.02);
    if (const auto f = c.get("FastCreateValues/1000000"))
        row("Fast-create values of a field, 1000000 cards", duration(*f), "<= 20 ms", *f <= 0.02);
    if (const auto m = c.get("FindIndexMade/1000000"))
        row("Find's index made, 1000000 cards (once)", duration(*m));
    // Indexed by the FindSideBySide argument, 0 or 1; only the first has a time target.
    const char* const findWords[] = {"a job number's start", "a surname"};
    for (int word = 0; word < 2; ++word) {
        const std::string run = "FindSideBySide/" + std::to_string(word);
        const auto index = c.milliseconds(run, "index_ms");
        const auto scan = c.milliseconds(run, "scan_ms");
        if (!index || !scan) continue;
        const int found = int(c.counter(run, "cards"));
        row(std::string("Find ") + findWords[word] + ", 1000000 cards (" + std::to_string(found) +
                " found)",
            duration(*index), word == 0 ? "<= 50 ms" : "",
            word == 0 ? std::optional<bool>(*index <= 0.05) : std::nullopt);
        row("  reading every card", duration(*scan));
        // Scan over index, e.g. 400 ms over 40 ms gives 10 x, which meets >= 8 x.
        row("  reading every card / index", times(*scan / *index), ">= 8 x", *scan / *index >= 8);
    }
    // Prints file, server and their ratio only when the run reported both counters.
    const auto fileAndServer = [&c](const std::string& run, const std::string& what) {
        const auto file = c.milliseconds(run, "file_ms");
        const auto server = c.milliseconds(run, "server_ms");
        if (!file || !server) return;
        row(what + ", file", duration(*file));
        row("  the same on a server", duration(*server));
        row("  server / file", times(*server / *file));
    };
    fileAndServer("ServerBoardSwitch", "Board switched to another day, 1000000 cards");
    fileAndServer("ServerCardSave", "Card opened and saved, 1000000 cards");
    // Printed only for a positive count, since counter() gives zero for a missing one.
    if (const double n = c.counter("ServerCardSave", "statements"); n > 0)
        row("  statements, each a round trip to the server", std::to_string(int(n)));
    fileAndServer("ServerFind", "Find a job number's start, 1000000 cards");
}

} // namespace

int main(int argc, char** argv) {
    // Without a display the widgets are drawn offscreen; a platform already set in the environment
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // --no-program leaves out the runs of the program itself; everything else is the library's.
    bool program = true;
    std::vector<char*> args;
    // --no-program is taken out before Qt and the benchmark library see the arguments, so neither
    // rejects it.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-program") == 0)
            program = false;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    // Qt removes the options it knows and updates count before the benchmark library reads the
    // rest.
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    // Any argument left that neither Qt nor the library knows ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    Collector collector;
    // The collector prints the usual table while keeping the figures that the summary reads.
    benchmark::RunSpecifiedBenchmarks(&collector);
    printSummary(collector, program);
    benchmark::Shutdown();
    return 0;
}
