// The card editor's value lists on a large project: the drop-down of a field's values and
// the fast-create list, each grouping the whole card table by one field.

#include "BenchSupport.h"

#include "db/Recordset.h"

#include <benchmark/benchmark.h>

namespace zel::bench {

namespace {

const QString kColumn = QStringLiteral("tblZelCards.Zel3");

void DropDownValues(benchmark::State& state) {
    Connection& db = EnsureConnectionOpen(SharedBoard(int(state.range(0))).ctx);
    const QString sql = QStringLiteral("SELECT TOP 2500 ") + kColumn +
                        QStringLiteral(" as reqdinfo, ") + QStringLiteral(" Count(") + kColumn +
                        QStringLiteral(") as Noofrecs from tblZelCards where ") + kColumn +
                        QStringLiteral(" is Not Null") + QStringLiteral(" GROUP BY ") + kColumn +
                        QStringLiteral(" ORDER BY ") + kColumn + QStringLiteral(";");
    int rows = 0;
    for (auto _ : state) {
        Recordset rs(db, sql);
        rows = rs.recordCount();
    }
    state.counters["values"] = rows;
}

void FastCreateValues(benchmark::State& state) {
    Connection& db = EnsureConnectionOpen(SharedBoard(int(state.range(0))).ctx);
    const QString sql = QStringLiteral("SELECT ") + kColumn +
                        QStringLiteral(" as reqdinfo, Max(tblZelCards.Zel_Ref) AS MaxOfZel_Ref") +
                        QStringLiteral(" From tblZelCards") + QStringLiteral(" WHERE ") + kColumn +
                        QStringLiteral(" is not null") + QStringLiteral(" GROUP BY ") + kColumn +
                        QStringLiteral(" ORDER BY ") + kColumn + QStringLiteral(", Max(") +
                        kColumn + QStringLiteral(") DESC;");
    int rows = 0;
    for (auto _ : state) {
        Recordset rs(db, sql);
        rows = rs.recordCount();
    }
    state.counters["values"] = rows;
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
