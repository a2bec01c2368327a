#pragma once

#include "Connection.h"
#include "StoredValue.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace zel {

// Writes many rows into one table through one prepared insert, for the program's own bulk
// writes (a made-up board, a sample project, a copy). Each value is converted by its column's
// declared type as a recordset's write converts it, so a row reads back the same whichever way
// it was written; only the statement's translation and the per-row look-ups are saved.
//
// On a server each statement is a round trip, so rows are written many to a statement: a row
// given to insert() may be written only by a later insert() or by finish(), which every writer
// calls before it commits. Rows not yet written when the inserter ends are dropped.
class BulkInserter {
public:
    // Whether a counter column takes the number given (a copy of a project keeps its cards'
    // numbers) or is refused as a recordset refuses it.
    enum class Counters { Refused, Given };
    // The insert of `columns` into `table`. Throws DbError for a table or column that does
    // not exist.
    BulkInserter(Connection& db, const QString& table, const QStringList& columns,
                 Counters counters = Counters::Refused);
    ~BulkInserter();
    BulkInserter(const BulkInserter&) = delete;
    BulkInserter& operator=(const BulkInserter&) = delete;

    // The value of column `index` (its place in `columns`) in the next row. Until set it is
    // what a recordset's new row holds: No in a Yes/No column, Null in any other. Throws
    // DbError for a value the column cannot hold, as a recordset's setValue does.
    void set(int index, const QVariant& value);
    // The same for a text given as UTF-8: the conversions are the same, but plain ASCII bound
    // for a text column goes in as it is, for writers of many rows.
    void setText(int index, QByteArrayView utf8);
    // Writes the row, or keeps it for the next statement of many; every value is unset again
    // for the next one. Throws DbError.
    void insert();
    // Writes the rows kept. Throws DbError.
    void finish();

private:
    std::shared_ptr<Statement> statementFor(int rows);
    void write(const std::vector<StoredValue>& values, int rows);

    Connection& db_;
    Counters counters_;
    QString table_, columnList_;
    int rowsPerStatement_ = 1;
    std::shared_ptr<Statement> insert_;
    std::vector<StoredValue> kept_;
    int keptRows_ = 0;
    std::vector<ColumnInfo> columns_;
    std::vector<StoredValue> unset_;
    std::vector<StoredValue> row_;
};

} // namespace zel
