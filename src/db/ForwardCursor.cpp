/*
 * Reads a query's rows forward, one at a time, from a prepared engine statement. The constructor
 * translates the SQL. A statement that is not a query runs at once and leaves a cursor with no
 * columns and no rows. A query is prepared and stepped once, and the first next() returns that
 * step's answer. The typed readers answer straight from the raw engine value when it is in stored
 * form and otherwise go through value(), which hands what it does not read itself to ReadValue().
 * Texts of text and memo columns pass through a per-column pool.
 */
#include "ForwardCursor.h"

#include "DbError.h"
#include "EngineValue.h"
#include "JetDate.h"

#include <QDateTime>

namespace zel {

namespace {

[[noreturn]] void noSuchField(const QString& what) {
    throw DbError(DbError::kNoSuchField,
                  QStringLiteral("Item cannot be found in the collection corresponding to the "
                                 "requested name or ordinal (%1).")
                      .arg(what));
}

// A run of decimal digits, or -1.
int digits(const char* text, int from, int n) {
    // Example: digits("2007-03-14", 0, 4) is 2007, while "20x7" gives -1.
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// The stored forms of a date ("2007-03-14") and of a time ("09:00:00"), read from the
// engine's bytes as parseStoredDate reads them from a string.
QDate storedDay(const char* t, int n) {
    // The length and separators are checked first, so digits() never reads past the bytes. An
    // impossible date such as month 13 gives an invalid QDate, which callers test.
    if (n != 10 || t[4] != '-' || t[7] != '-') return {};
    const int y = digits(t, 0, 4), m = digits(t, 5, 2), d = digits(t, 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}
QTime storedTime(const char* t, int n) {
    if (n != 8 || t[2] != ':' || t[5] != ':') return {};
    const int h = digits(t, 0, 2), m = digits(t, 3, 2), s = digits(t, 6, 2);
    return h < 0 || m < 0 || s < 0 ? QTime() : QTime(h, m, s);
}

// Columns whose whole numbers read as int.
bool isWhole(ColumnInfo::Type type) {
    return type == ColumnInfo::Type::Short || type == ColumnInfo::Type::Long ||
           type == ColumnInfo::Type::Counter;
}

} // namespace

ForwardCursor::ForwardCursor(Connection& connection, const QString& sql) {
    const JetSql::Ptr t = connection.translate(sql);
    if (t->kind != Translation::Kind::Query) {
        connection.execute(sql);
        // No statement is kept and onRow_ stays false, so next() returns false and value() throws
        // for want of a current row.
        firstStepped_ = true;
        return;
    }
    statement_ = connection.prepare(t->sql);
    // Column facts are read after the first step: a statement prepared before another user
    // changed the schema is prepared again by the engine during that step.
    try {
        onRow_ = statement_->step();
    } catch (...) {
        // A failed first step leaves the statement reset, not halfway through its result, before
        // the error goes on.
        statement_->reset();
        throw;
    }
    cols_ = statement_->columns(0);
    byName_ = NameColumns(cols_);
    pools_.resize(cols_.size());
}

ForwardCursor::~ForwardCursor() {
    // Only a query has a statement to reset; a cursor for a non-query never had one.
    if (statement_) statement_->reset();
}

bool ForwardCursor::next() {
    if (!firstStepped_) {
        firstStepped_ = true;
        // The first call only reports the step the constructor made.
        return onRow_;
    }
    if (!onRow_) return false;
    // Cleared before stepping, so that if step() throws, the cursor has no current row rather than
    // a stale one.
    onRow_ = false;
    onRow_ = statement_->step();
    return onRow_;
}

const ColumnInfo& ForwardCursor::field(int index) const {
    if (index < 0 || index >= fieldCount()) noSuchField(QString::number(index));
    return cols_[size_t(index)];
}

int ForwardCursor::fieldIndex(const QString& name) const {
    return byName_.value(name.toLower(), -1);
}

int ForwardCursor::definedSize(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) noSuchField(name);
    return cols_[size_t(i)].definedSize;
}

QVariant ForwardCursor::value(int index) const {
    const ColumnInfo& col = field(index);
    if (!onRow_)
        throw DbError(DbError::kNoCurrentRow,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                     "deleted. Requested operation requires a current record."));
    const EngineValue v = statement_->value(index);
    if (v.kind == EngineValue::Text &&
        (col.type == ColumnInfo::Type::Text || col.type == ColumnInfo::Type::Memo))
        return pooledText(index, v.bytes, v.size);
    if (v.kind == EngineValue::Text && col.type == ColumnInfo::Type::DateTime) {
        // A 10-character date or an 8-character time is read from the bytes. Anything else, such
        // as a 19-character date and time, falls through to ReadValue.
        if (const QDate d = storedDay(v.bytes, v.size); d.isValid()) return d;
        if (const QTime t = storedTime(v.bytes, v.size); t.isValid()) return t;
    }
    return ReadValue(v, col);
}

int ForwardCursor::toInt(int index) const {
    // The fast path needs an index in range and a current row; otherwise value() throws the
    // matching error.
    if (index >= 0 && index < fieldCount() && onRow_) {
        const EngineValue v = statement_->value(index);
        // Null gives 0, as QVariant().toInt() does.
        if (v.kind == EngineValue::Null) return 0;
        if (v.kind == EngineValue::Integer && isWhole(cols_[size_t(index)].type))
            return int(v.integer);
    }
    return value(index).toInt();
}

qint64 ForwardCursor::toLongLong(int index) const {
    if (index >= 0 && index < fieldCount() && onRow_) {
        const EngineValue v = statement_->value(index);
        if (v.kind == EngineValue::Null) return 0;
        if (v.kind == EngineValue::Integer && isWhole(cols_[size_t(index)].type))
            return int(v.integer);
    }
    return value(index).toLongLong();
}

double ForwardCursor::toDouble(int index) const {
    if (index >= 0 && index < fieldCount() && onRow_) {
        const EngineValue v = statement_->value(index);
        if (v.kind == EngineValue::Null) return 0;
        if (v.kind == EngineValue::Integer && isWhole(cols_[size_t(index)].type))
            return int(v.integer);
    }
    return value(index).toDouble();
}

bool ForwardCursor::toBool(int index) const {
    if (index >= 0 && index < fieldCount() && onRow_) {
        const EngineValue v = statement_->value(index);
        if (v.kind == EngineValue::Null) return false;
        if (v.kind == EngineValue::Integer && cols_[size_t(index)].type == ColumnInfo::Type::Bit)
            return v.integer != 0;
    }
    return value(index).toBool();
}

QDate ForwardCursor::toDate(int index) const {
    if (index >= 0 && index < fieldCount() && onRow_ &&
        cols_[size_t(index)].type == ColumnInfo::Type::DateTime) {
        const EngineValue v = statement_->value(index);
        if (v.kind == EngineValue::Null) return {};
        // A date alone, or a time alone (which has no date).
        if (v.kind == EngineValue::Text && v.size == 10) return storedDay(v.bytes, v.size);
        if (v.kind == EngineValue::Text && v.size == 8) return {};
    }
    return dateOf(value(index));
}

QTime ForwardCursor::toTime(int index) const {
    if (index >= 0 && index < fieldCount() && onRow_ &&
        cols_[size_t(index)].type == ColumnInfo::Type::DateTime) {
        const EngineValue v = statement_->value(index);
        if (v.kind == EngineValue::Null) return {};
        if (v.kind == EngineValue::Text && v.size == 8) return storedTime(v.bytes, v.size);
        if (v.kind == EngineValue::Text && v.size == 10) return {};
    }
    return timeOf(value(index));
}

QString ForwardCursor::toString(int index) const {
    if (index >= 0 && index < fieldCount() && onRow_) {
        const ColumnInfo::Type type = cols_[size_t(index)].type;
        if (type == ColumnInfo::Type::Text || type == ColumnInfo::Type::Memo) {
            const EngineValue v = statement_->value(index);
            if (v.kind == EngineValue::Null) return {};
            if (v.kind == EngineValue::Text) return pooledText(index, v.bytes, v.size);
        }
    }
    return value(index).toString();
}

QString ForwardCursor::pooledText(int index, const char* bytes, int size) const {
    // Example: after 256 lookups with 100 hits, 200 < 256, so the column stops pooling and its
    // texts are freed. With 128 or more hits, pooling goes on, up to 4096 distinct texts. The test
    // runs only on a miss.
    constexpr int kTrial = 256, kMostTexts = 4096;
    TextPool& pool = pools_[size_t(index)];
    if (pool.off) return QString::fromUtf8(bytes, size);
    ++pool.lookups;
    const auto it = pool.texts.constFind(QByteArray::fromRawData(bytes, size));
    if (it != pool.texts.constEnd()) {
        ++pool.hits;
        return it.value();
    }
    QString text = QString::fromUtf8(bytes, size);
    // Pooling a text that does not recur costs about what sharing one saves.
    if (pool.lookups >= kTrial && pool.hits * 2 < pool.lookups) {
        pool.off = true;
        pool.texts.clear();
    } else if (pool.texts.size() < kMostTexts) {
        // The key is a deep copy, because the engine's bytes last only as long as the current row.
        pool.texts.insert(QByteArray(bytes, size), text);
    }
    return text;
}

} // namespace zel
