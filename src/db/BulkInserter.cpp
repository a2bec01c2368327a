#include "BulkInserter.h"

#include "DbError.h"

#include <algorithm>
#include <utility>

namespace zel {

namespace {

// Rows to one insert on a server: enough that the round trips no longer count.
constexpr int kServerRows = 500;

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

BulkInserter::BulkInserter(Connection& db, const QString& table, const QStringList& columns,
                           Counters counters)
    : db_(db), counters_(counters) {
    QStringList names;
    for (const QString& c : columns)
        names << quoted(c);
    table_ = quoted(table);
    columnList_ = names.join(QLatin1Char(','));
    const QString& list = columnList_;
    // The columns' declared types, from a read of them that is prepared and never run.
    {
        auto read =
            db_.prepare(QStringLiteral("SELECT %1 FROM %2").arg(list, quoted(table)).toStdString());
        columns_ = read->columns(0);
    }
    // The engine reads a quoted name that is no column as a text; only columns have origins.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].origin.isEmpty())
            throw DbError(DbError::kNoValue,
                          QStringLiteral("No value given for one or more required parameters "
                                         "(unknown name %1).")
                              .arg(columns[qsizetype(i)]));
    // The server takes at most 65535 parameters to a statement.
    if (db_.engine().dialect() == SqlDialect::Server && !columns.isEmpty())
        rowsPerStatement_ = std::max(1, std::min(kServerRows, 65535 / int(columns.size())));
    insert_ = statementFor(rowsPerStatement_);
    for (const ColumnInfo& c : columns_)
        unset_.push_back(c.type == ColumnInfo::Type::Counter ? StoredValue{}
                                                             : ConvertForWrite(c, QVariant()));
    row_ = unset_;
}

BulkInserter::~BulkInserter() {
    if (insert_) insert_->reset();
}

std::shared_ptr<Statement> BulkInserter::statementFor(int rows) {
    const int width = int(columns_.size());
    QString values;
    values.reserve(rows * width * 7);
    for (int r = 0; r < rows; ++r) {
        values += QLatin1String(r == 0 ? "(" : ",(");
        for (int c = 0; c < width; ++c) {
            if (c > 0) values += QLatin1Char(',');
            values += QLatin1Char('?') + QString::number(r * width + c + 1);
        }
        values += QLatin1Char(')');
    }
    return db_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                           .arg(table_, columnList_, values)
                           .toStdString());
}

void BulkInserter::write(const std::vector<StoredValue>& values, int rows) {
    const std::shared_ptr<Statement> statement =
        rows == rowsPerStatement_ ? insert_ : statementFor(rows);
    StatementRun run{*statement};
    for (size_t i = 0; i < values.size(); ++i)
        statement->bind(int(i + 1), values[i]);
    statement->step();
}

void BulkInserter::set(int index, const QVariant& value) {
    const ColumnInfo& column = columns_.at(size_t(index));
    if (column.type == ColumnInfo::Type::Counter && counters_ == Counters::Given) {
        bool whole = false;
        const qint64 number = value.toLongLong(&whole);
        if (value.isNull() || !whole)
            throw DbError(DbError::kTypeMismatch,
                          QStringLiteral("Field '%1' takes a whole number.").arg(column.name));
        row_.at(size_t(index)) = StoredValue{StoredValue::Integer, number, 0, {}};
        return;
    }
    row_.at(size_t(index)) = ConvertForWrite(column, value);
}

void BulkInserter::setText(int index, QByteArrayView utf8) {
    const ColumnInfo& column = columns_.at(size_t(index));
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
    // ASCII has one character to a byte, so its length is the length the column checks.
    if (ascii && (column.type == ColumnInfo::Type::Memo ||
                  (column.type == ColumnInfo::Type::Text && utf8.size() <= column.definedSize))) {
        StoredValue& v = row_[size_t(index)];
        v.kind = StoredValue::Text;
        v.text = utf8.toByteArray();
        return;
    }
    set(index, QString::fromUtf8(utf8));
}

void BulkInserter::insert() {
    // Every value is unset again, whether the row was written or not.
    struct Unset {
        BulkInserter& b;
        ~Unset() { b.row_ = b.unset_; }
    } unset{*this};
    if (rowsPerStatement_ == 1) {
        write(row_, 1);
        return;
    }
    kept_.insert(kept_.end(), row_.begin(), row_.end());
    if (++keptRows_ == rowsPerStatement_) finish();
}

void BulkInserter::finish() {
    if (keptRows_ == 0) return;
    // The rows are gone whether they were written or not, as a row given to insert() is.
    std::vector<StoredValue> rows;
    rows.swap(kept_);
    const int count = std::exchange(keptRows_, 0);
    write(rows, count);
}

} // namespace zel
