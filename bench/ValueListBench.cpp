// The card editor's value lists on a large project: the drop-down of a field's values and
// the fast-create list, each grouping the whole card table by one field.

#include "BenchSupport.h"

#include "store/CardStore.h"

#include <benchmark/benchmark.h>

namespace zel::bench {

namespace {

void DropDownValues(benchmark::State& state) {
    CardStore cards(EnsureConnectionOpen(SharedBoard(int(state.range(0))).ctx));
    size_t rows = 0;
    for (auto _ : state)
        rows = size_t(cards.fieldValues(3, false).size());
    state.counters["values"] = double(rows);
}

void FastCreateValues(benchmark::State& state) {
    CardStore cards(EnsureConnectionOpen(SharedBoard(int(state.range(0))).ctx));
    size_t rows = 0;
    for (auto _ : state)
        rows = cards.latestCardOfEachValue(3, false).size();
    state.counters["values"] = double(rows);
}

} // namespace

BENCHMARK(DropDownValues)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(FastCreateValues)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace zel::bench
