#include "BulkInserter.h"

#include "DbError.h"

#include <algorithm>

namespace zel {

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

BulkInserter::BulkInserter(Connection& db, const QString& table, const QStringList& columns,
                           Counters counters)
    : db_(db), counters_(counters) {
    QStringList names, params;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        names << quoted(columns[i]);
        params << QStringLiteral("?%1").arg(i + 1);
    }
    const QString list = names.join(QLatin1Char(','));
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
    insert_ = db_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quoted(table), list, params.join(QLatin1Char(',')))
                              .toStdString());
    for (const ColumnInfo& c : columns_)
        unset_.push_back(c.type == ColumnInfo::Type::Counter ? StoredValue{}
                                                             : ConvertForWrite(c, QVariant()));
    row_ = unset_;
}

BulkInserter::~BulkInserter() {
    if (insert_) insert_->reset();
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
    StatementRun run{*insert_};
    for (size_t i = 0; i < row_.size(); ++i)
        insert_->bind(int(i + 1), row_[i]);
    insert_->step();
}

} // namespace zel
