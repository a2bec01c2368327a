#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zel {

// The engine a translation is written for: the project file's, or a database server's.
enum class SqlDialect { File, Server };

// The stored spelling of a table or column name, matched without regard to case; empty when
// the name is unknown (an alias, a table not made yet).
using NameSpelling = std::function<QString(const QString& name)>;

// What one statement of the program's SQL dialect becomes on the storage engine.
struct Translation {
    enum class Kind {
        Query,       // returns rows
        Command,     // changes rows or schema, no rows
        SelectInto,  // SELECT ... INTO [file].table FROM [file].table
        AlterColumn, // ALTER TABLE t ALTER COLUMN c TEXT(n)
    };
    Kind kind = Kind::Command;
    std::string sql; // engine text (UTF-8), ready to prepare

    // Query: the single base table when the set may be written back (a plain
    // "SELECT ... FROM table" without joins, grouping or aggregates); empty otherwise.
    // `rowidSql` is the same statement with the table's rowid as its first column.
    QString baseTable;
    std::string rowidSql;

    bool schemaChange = false; // CREATE, ALTER, DROP: cached column facts are stale

    // Statements run before `sql` and after it, in order. The server's column types are
    // domains made on demand, and its counters need a trigger; the file needs neither.
    std::vector<std::string> before, after;

    // Command: the table an INSERT or UPDATE writes and where each value it writes stands
    // in `sql` (bytes [begin, end)), named by its column or, for an INSERT without a column
    // list, by its position; the connection rounds the values that whole-number columns get.
    struct WrittenValue {
        QString column;
        int position = -1;
        size_t begin = 0, end = 0;
    };
    QString writeTable;
    std::vector<WrittenValue> written;

    // SelectInto: files are empty for the open database.
    QString targetFile, targetTable, sourceFile, sourceTable;
    std::string selectList, whereClause; // engine text after FROM source

    // AlterColumn: the file engine rebuilds the table itself; for the server `sql` changes
    // the column's type.
    QString table, column;
    int newSize = 0;
};

// Rewrites the dialect the program speaks (dates between #, True/False/Yes/No, DatePart,
// format(..., 'Short date'), TOP n, DELETE *, Jet type names, SELECT INTO another file)
// into the engine's SQL with a tokenizer. Translations are cached per distinct text:
// the board refresh issues the same texts again and again.
class JetSql {
public:
    using Ptr = std::shared_ptr<const Translation>;

    JetSql() = default;
    JetSql(SqlDialect dialect, NameSpelling spelling);

    Ptr translate(const QString& text);
    // Forgets every translation: names are spelled as the schema stood when they were made.
    void clearCache();
    static Translation translateUncached(const QString& text, SqlDialect dialect = SqlDialect::File,
                                         const NameSpelling& spelling = {}); // throws DbError

    // The column definition the engine stores for a dialect type: "TEXT(50)" becomes
    // TEXT(50) COLLATE NOCASE with a size check, "BIT" a -1/0 number, and so on.
    static std::string columnDefinition(const QString& column, const QString& jetType,
                                        bool primaryKey);

private:
    SqlDialect dialect_ = SqlDialect::File;
    NameSpelling spelling_;
    QHash<QString, Ptr> cache_;
};

} // namespace zel
