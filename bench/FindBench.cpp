// Find over a large project: a one-word search of all cards answered from the full-text
// index, and the same search by reading every card's text, side by side in each iteration.
// The index is made once, on a fresh copy of the generated project, and that cost is
// measured too; the generated file itself is never changed.

#include "BenchSupport.h"
#include "SideBySide.h"

#include "db/Connection.h"
#include "store/FindIndex.h"
#include "store/FindStore.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace zel::bench {

namespace {

// The words searched for: a job number's start, which finds a thousand cards of the million,
// and a surname, which finds one card in forty.
const char* const kWords[] = {"J04711", "Zielinski"};

Connection& FindProject(int cards, double* makingSeconds = nullptr) {
    static std::map<int, std::unique_ptr<Connection>> open;
    std::unique_ptr<Connection>& db = open[cards];
    if (!db) {
        const QString copy = BenchProject(cards) + QStringLiteral(".find.mdb");
        QFile::remove(copy);
        QFile::remove(Connection::lockFilePath(copy));
        if (!QFile::copy(BenchProject(cards), copy))
            throw std::runtime_error("cannot copy project");
        db = std::make_unique<Connection>();
        db->open(copy);
    }
    if (makingSeconds) {
        const auto start = std::chrono::steady_clock::now();
        EnsureFindIndex(*db);
        *makingSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return *db;
}

void FindIndexMade(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        FindProject(int(state.range(0)), &seconds);
        state.SetIterationTime(seconds);
    }
}

void FindSideBySide(benchmark::State& state) {
    double unused = 0;
    Connection& db = FindProject(1000000, &unused);
    FindStore store(db);
    const FindQuery query{
        {FindTerm::text(QString::fromLatin1(kWords[state.range(0)]))}, FindScope::AllCards, {}};
    const FindTitles titles;
    size_t index = 0, scan = 0;
    {
        SideBySide ways(state, {"index_ms", "scan_ms"});
        for (auto _ : state) {
            ways.time(0, [&] {
                index = store.search(query, titles, false, FindStore::Path::Index).size();
            });
            ways.time(1, [&] {
                scan = store.search(query, titles, false, FindStore::Path::Scan).size();
            });
        }
    }
    if (index != scan) state.SkipWithError("the index and the scan found different cards");
    state.counters["cards"] = double(index);
}

} // namespace

BENCHMARK(FindIndexMade)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(FindSideBySide)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace zel::bench
