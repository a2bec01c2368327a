#pragma once

#include "Connection.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>
#include <memory>
#include <vector>

namespace zel {

// The rows of a query read once, in order, straight from the engine: only the current row is
// held, so a large result costs neither memory nor copying. Values read as a Recordset reads
// them (same types, same names for duplicate columns); nothing can be written back.
class ForwardCursor {
public:
    ForwardCursor(Connection& connection, const QString& sql); // throws DbError
    ~ForwardCursor();
    ForwardCursor(const ForwardCursor&) = delete;
    ForwardCursor& operator=(const ForwardCursor&) = delete;

    // Moves to the first row, then to each next one; false when there are no more.
    bool next(); // throws DbError

    int fieldCount() const { return int(cols_.size()); }
    const ColumnInfo& field(int index) const;   // throws DbError for an unknown index
    int fieldIndex(const QString& name) const;  // -1 if absent
    int definedSize(const QString& name) const; // throws DbError for an unknown name
    // A field of the current row; only between a next() that returned true and the next one.
    QVariant value(int index) const;
    // The same converted as QVariant's toInt(), toDouble() and so on would convert it, read
    // without a QVariant where the field holds what the engine stores (whole numbers, date
    // texts); toDate() and toTime() give the date or time of a date-time, else an invalid one.
    int toInt(int index) const;
    qint64 toLongLong(int index) const;
    double toDouble(int index) const;
    bool toBool(int index) const;
    QDate toDate(int index) const;
    QTime toTime(int index) const;
    QString toString(int index) const;

private:
    // Texts that recur in a column (a kind of job, a town) are made into strings once and
    // shared; a column whose texts seldom recur stops being pooled.
    struct TextPool {
        QHash<QByteArray, QString> texts;
        int lookups = 0, hits = 0;
        bool off = false;
    };
    QString pooledText(int index, const char* bytes, int size) const;

    std::shared_ptr<Statement> statement_;
    std::vector<ColumnInfo> cols_;
    QHash<QString, int> byName_;
    mutable std::vector<TextPool> pools_;
    bool onRow_ = false; // the last step gave a row
    bool firstStepped_ = false;
};

} // namespace zel
