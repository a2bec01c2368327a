#pragma once

#include "Connection.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace zel {

// The rows of one statement (or a whole table), read into memory at open. Moves over
// them, reads fields by name or position converted by their declared types, and writes
// changes back to a single base table with an optimistic check: a row that another
// connection changed since it was read is not overwritten.
class Recordset {
public:
    Recordset(Connection& connection, const QString& sqlOrTable); // opens; throws DbError
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void close();
    bool isOpen() const { return open_; }

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount() const; // rows visible through the filter

    int fieldCount() const;
    const ColumnInfo& field(int index) const;
    int fieldIndex(const QString& name) const; // -1 if absent
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    QVariant operator[](const QString& name) const { return value(name); }
    int definedSize(const QString& name) const;

    void setValue(const QString& name, const QVariant& value);
    void setValue(int index, const QVariant& value);
    void addNew();
    void update();
    void cancelUpdate();
    void deleteRow();

    // "Removed = False", "Owning_panel = 3", "Zel_Start = #03/14/07#"; an empty text
    // shows every row again. Applies to the rows read at open.
    void setFilter(const QString& filter);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    bool open_ = false;
};

} // namespace zel
