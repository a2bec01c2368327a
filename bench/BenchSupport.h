#pragma once

#include "BenchProject.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace zel::bench {

// One board per project size, opened on first use and kept for the whole run, so that each
// benchmark measures its own work and not the load.
OpenBoard& SharedBoard(int cards);

// The engine on its own, with none of the program's layers: the floor of what reading rows
// can cost.
class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const QString& path);
    ~ReadOnlyDatabase();
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;
    operator sqlite3*() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    operator sqlite3_stmt*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Steps through every row and reads every value as the engine holds it (numbers as numbers,
// texts by pointer and length), then resets the statement. Returns the number of rows.
int StepAll(sqlite3_stmt* statement);

} // namespace zel::bench
