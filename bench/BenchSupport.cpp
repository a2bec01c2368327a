/*
 * Supplies shared pieces for the benchmarks. SharedBoard keeps one OpenBoard per card count in a
 * static map for the whole run. ReadOnlyDatabase and Statement own raw SQLite handles and throw
 * runtime_error with the engine's message on failure. StepAll drains a prepared statement.
 */
#include "BenchSupport.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace zel::bench {

OpenBoard& SharedBoard(int cards) {
    static std::map<int, std::unique_ptr<OpenBoard>> boards;
    // On first use operator[] inserts an empty pointer, which the check below fills.
    std::unique_ptr<OpenBoard>& board = boards[cards];
    if (!board) board = std::make_unique<OpenBoard>(BenchProject(cards));
    return *board;
}

ReadOnlyDatabase::ReadOnlyDatabase(const QString& path) {
    // Without SQLITE_OPEN_CREATE, a missing file fails instead of making an empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
}

ReadOnlyDatabase::~ReadOnlyDatabase() {
    sqlite3_close_v2(db_);
}

Statement::Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

int StepAll(sqlite3_stmt* statement) {
    const int columns = sqlite3_column_count(statement);
    int rows = 0;
    // Any result other than SQLITE_ROW, whether done or an error, ends the loop.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                // The text is fetched before its length, as SQLite's conversion rules require.
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, c));
                break;
            // NULL and blob values are not read.
            default:
                break;
            }
        }
    }
    // Resetting lets the next iteration step the statement again, and any bound values stay in
    // place.
    sqlite3_reset(statement);
    return rows;
}

} // namespace zel::bench
