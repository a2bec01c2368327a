#pragma once

#include <QString>

namespace zel {

// Column facts derived once per prepared statement.
struct ColumnInfo {
    enum class Type { Text, Memo, Short, Long, Counter, Bit, DateTime, Double, Other };
    QString name;
    QString table;  // base table it comes from, if any
    QString origin; // base column name, if any
    Type type = Type::Other;
    int definedSize = 0;
};

// The type and defined size a column's declared type gives it: "TEXT(50)", "MEMO", "SHORT",
// "LONG", "BIT", "DATETIME", "DOUBLE" and their synonyms; Other for anything else.
ColumnInfo::Type TypeFromDeclaration(const QString& declaration, int& size);

} // namespace zel
