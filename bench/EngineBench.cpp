// The engine layer: translating the program's SQL (once per distinct text, then from the
// cache) and reading a large result into a recordset, against the engine's own loop.

#include "BenchSupport.h"

#include "board/BoardQuery.h"
#include "db/JetSql.h"
#include "db/Recordset.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace zel::bench {

namespace {

constexpr int kRecordsetRows = 100000;
const QString kAllCards = QStringLiteral("SELECT * FROM tblZelCards");

void JetSqlCacheHit(benchmark::State& state) {
    const QString statement = BoardStatement(SharedBoard(10000).ctx);
    JetSql jet;
    jet.translate(statement);
    for (auto _ : state)
        benchmark::DoNotOptimize(jet.translate(statement));
    state.counters["chars"] = double(statement.size());
}

void JetSqlCacheMiss(benchmark::State& state) {
    const QString statement = BoardStatement(SharedBoard(10000).ctx);
    for (auto _ : state)
        benchmark::DoNotOptimize(JetSql::translateUncached(statement));
    state.counters["chars"] = double(statement.size());
}

void Recordset100k(benchmark::State& state) {
    Connection db;
    db.open(BenchProject(kRecordsetRows));
    int rows = 0;
    for (auto _ : state) {
        Recordset rs(db, kAllCards);
        rows = rs.recordCount();
    }
    state.counters["rows"] = rows;
}

void SqliteLoop100k(benchmark::State& state) {
    Connection db;
    db.open(BenchProject(kRecordsetRows));
    Statement select(db.handle(), db.translate(kAllCards)->sql.c_str());
    int rows = 0;
    for (auto _ : state)
        rows = StepAll(select);
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(JetSqlCacheHit)->Unit(benchmark::kNanosecond);
BENCHMARK(JetSqlCacheMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(Recordset100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SqliteLoop100k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace zel::bench
