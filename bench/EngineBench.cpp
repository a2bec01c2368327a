// The engine layer: translating the program's SQL (once per distinct text, then from the
// cache) and reading a large result into a recordset, against the engine's own loop.

#include "BenchSupport.h"
#include "SideBySide.h"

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

// A recordset of every card of a 100 000-card project, against the engine stepping through
// the same statement.
void RecordsetSideBySide(benchmark::State& state) {
    Connection db;
    db.open(BenchProject(kRecordsetRows));
    const ReadOnlyDatabase engine(BenchProject(kRecordsetRows));
    Statement select(engine, db.translate(kAllCards)->sql.c_str());
    int rows = 0;
    {
        SideBySide ways(state, {"recordset_ms", "loop_ms"});
        for (auto _ : state) {
            ways.time(0, [&] { rows = Recordset(db, kAllCards).recordCount(); });
            ways.time(1, [&] { benchmark::DoNotOptimize(StepAll(select)); });
        }
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(JetSqlCacheHit)->Unit(benchmark::kNanosecond);
BENCHMARK(JetSqlCacheMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordsetSideBySide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

} // namespace zel::bench
