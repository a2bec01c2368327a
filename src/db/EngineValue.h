#pragma once

#include "ColumnInfo.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace zel {

// A value as the engine holds it, before the column's declared type gives it a meaning. Text
// and blobs point at bytes that live as long as their holder (a recordset's copy, or the
// engine's current row).
struct EngineValue {
    enum Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    std::int64_t integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
};

// The value as the program reads it, by the column's declared type: Yes/No as a boolean,
// stored date text as a date, time or both, whole numbers of SHORT and LONG columns as int,
// numbers in text columns as text.
QVariant ReadValue(const EngineValue& value, const ColumnInfo& column);

// Names the columns of a result for lookup by lower-case name. Where two columns share a
// name, one named explicitly (an alias) keeps the bare name and the other is known as
// "table.column", as a join's starred columns are; the same column listed twice reads the
// same value either way. Renames `columns` accordingly.
QHash<QString, int> NameColumns(std::vector<ColumnInfo>& columns);

} // namespace zel
