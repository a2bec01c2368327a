// The card editor's value lists on a large project: the drop-down of a field's values and
// the fast-create list. The first list of a field makes its index and fills its rows of the
// value table the lists are read from; that cost is measured once, on a fresh copy of the
// generated project, and the lists after it.

#include "BenchSupport.h"

#include "db/Connection.h"
#include "store/CardStore.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace zel::bench {

namespace {

// A copy of the generated project, made afresh on the first use in a run so that the index
// and table are made in the run and the generated file itself is never changed.
Connection& ValueListProject(int cards) {
    static std::map<int, std::unique_ptr<Connection>> open;
    std::unique_ptr<Connection>& db = open[cards];
    if (!db) {
        const QString copy = BenchProject(cards) + QStringLiteral(".values.mdb");
        QFile::remove(copy);
        QFile::remove(Connection::lockFilePath(copy));
        if (!QFile::copy(BenchProject(cards), copy))
            throw std::runtime_error("cannot copy project");
        db = std::make_unique<Connection>();
        db->open(copy);
    }
    return *db;
}

void ValueIndexFirstList(benchmark::State& state) {
    CardStore cards(ValueListProject(int(state.range(0))));
    size_t rows = 0;
    for (auto _ : state)
        rows = size_t(cards.fieldValues(3, false).size());
    state.counters["values"] = double(rows);
}

void DropDownValues(benchmark::State& state) {
    CardStore cards(ValueListProject(int(state.range(0))));
    cards.fieldValues(3, false);
    size_t rows = 0;
    for (auto _ : state)
        rows = size_t(cards.fieldValues(3, false).size());
    state.counters["values"] = double(rows);
}

void FastCreateValues(benchmark::State& state) {
    CardStore cards(ValueListProject(int(state.range(0))));
    cards.latestCardOfEachValue(3, false);
    size_t rows = 0;
    for (auto _ : state)
        rows = cards.latestCardOfEachValue(3, false).size();
    state.counters["values"] = double(rows);
}

} // namespace

BENCHMARK(ValueIndexFirstList)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(DropDownValues)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(FastCreateValues)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace zel::bench
