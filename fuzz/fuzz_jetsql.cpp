// Feeds arbitrary text to the statement translator. Besides crashes it stops on any
// translation that the engine would read as more or other than one statement of the
// dialect: a second statement, a parameter, a comment or a NUL.
#include "db/DbError.h"
#include "db/JetFunctions.h"
#include "db/JetSql.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

namespace {

// Preparing a pragma or an attachment may act at once; nothing else acts before a step.
int refuseActions(void*, int action, const char*, const char*, const char*, const char*) {
    return action == SQLITE_PRAGMA || action == SQLITE_ATTACH || action == SQLITE_DETACH
               ? SQLITE_DENY
               : SQLITE_OK;
}

sqlite3* engine() {
    // One in-memory engine for the whole fuzzing process, built once with registerJetFunctions and
    // a schema translated by the translator itself, so fuzzed statements can name real tables and
    // columns.
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        if (sqlite3_open_v2(":memory:", &d, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) abort();
        zel::registerJetFunctions(d);
        const char* const tables[] = {
            "CREATE TABLE tblZelCards (Owning_Panel SHORT, Completed BIT, Removed BIT, "
            "Y_Coord LONG, Colour LONG, Zel_Ref COUNTER PRIMARY KEY, Zel_Start DATETIME, "
            "Start_Time DATETIME, Zel_End DATETIME, End_Time DATETIME, Zel3 TEXT(50), "
            "Zel4 TEXT(50), Zel_memo MEMO)",
            "CREATE TABLE tblFlip (flipfield MEMO, rank SHORT)",
            "CREATE TABLE tblOrg (System_name TEXT(50), Owner TEXT(50), Use_Date BIT)",
            "CREATE TABLE tblPanel (Panel SHORT, Display_name TEXT(50), Slots_Number SHORT)",
            "CREATE TABLE tblTCA (Zel_Cardname TEXT(50), Display_name TEXT(50), Showme BIT)",
            "CREATE TABLE tblUsers (userId TEXT(50), userdate DATETIME, zelrefopen LONG)",
        };
        for (const char* t : tables) {
            const auto sql = zel::JetSql::translateUncached(QString::fromLatin1(t)).sql;
            // A schema statement the engine rejects aborts at once, before any input is tried.
            if (sqlite3_exec(d, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) abort();
        }
        sqlite3_exec(d, "CREATE VIEW qryAllRecs AS SELECT * FROM tblZelCards", nullptr, nullptr,
                     nullptr);
        // Installed after the schema, so the authorizer checks only fuzzed statements.
        sqlite3_set_authorizer(d, refuseActions, nullptr);
        return d;
    }();
    return db;
}

// Prints the input and the engine text, then aborts so the fuzzer keeps the input as a crash.
[[noreturn]] void fail(const char* why, const QString& input, const std::string& sql) {
    fprintf(stderr, "%s\n  statement: %s\n  engine text: %s\n", why, qPrintable(input),
            sql.c_str());
    abort();
}

// "--" or "/*" outside quotes.
bool hasComment(const std::string& sql) {
    // close holds the character that ends the open quote or bracket, and is zero outside one.
    char close = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (close) {
            // E.g. 'it''s': the second quote closes and the third reopens, so a doubled quote
            // needs no special case.
            if (c == close) close = 0; // a doubled quote closes and opens again
        } else if (c == '\'' || c == '"' || c == '`') {
            close = c;
        } else if (c == '[') {
            close = ']';
        } else if (i + 1 < sql.size() &&
                   ((c == '-' && sql[i + 1] == '-') || (c == '/' && sql[i + 1] == '*'))) {
            return true;
        }
    }
    return false;
}

void checkText(const std::string& sql, const QString& input) {
    if (memchr(sql.data(), 0, sql.size())) fail("NUL in engine text", input, sql);
    if (hasComment(sql)) fail("comment in engine text", input, sql);
}

void checkStatement(const std::string& sql, const QString& input) {
    checkText(sql, input);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // Text the engine refuses to prepare is not a finding; only a successful prepare is checked.
    if (sqlite3_prepare_v3(engine(), sql.data(), int(sql.size()), 0, &stmt, &tail) == SQLITE_OK) {
        const char* end = sql.data() + sql.size();
        // Whitespace after the first statement is allowed; anything else left after tail means a
        // second statement.
        while (tail < end && *tail && strchr(" \t\n\f\r", *tail))
            ++tail;
        // SQLITE_OK with no statement means the text held only whitespace or a bare semicolon.
        if (!stmt) fail("no statement", input, sql);
        if (tail != end) fail("more than one statement", input, sql);
        if (sqlite3_bind_parameter_count(stmt) != 0) fail("parameter", input, sql);
    }
    // Finalizing a null statement does nothing, so this line runs safely on every path.
    sqlite3_finalize(stmt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    zel::Translation t;
    try {
        // Input the translator rejects with a DbError is an accepted outcome, not a finding.
        t = zel::JetSql::translateUncached(input);
    } catch (const zel::DbError&) {
        return 0;
    }
    switch (t.kind) {
    case zel::Translation::Kind::Query:
    case zel::Translation::Kind::Command:
        checkStatement(t.sql, input);
        // The rowid statement, when there is one, is held to the same rules.
        if (!t.rowidSql.empty()) checkStatement(t.rowidSql, input);
        break;
    // SELECT INTO yields fragments rather than a whole statement, so only their text is checked.
    case zel::Translation::Kind::SelectInto:
        checkText(t.selectList, input);
        checkText(t.whereClause, input);
        break;
    case zel::Translation::Kind::AlterColumn:
        break;
    }
    return 0;
}
