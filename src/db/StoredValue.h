#pragma once

#include "ColumnInfo.h"

#include <QByteArray>
#include <QVariant>
#include <cstdint>

namespace zel {

// A value as a write hands it to the engine, once its column's declared type converted it.
struct StoredValue {
    enum Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    std::int64_t integer = 0;
    double real = 0;
    QByteArray text; // UTF-8, or the bytes of a blob
};

// Converts a value written to `column` the way every write of the program converts it:
// Yes/No as -1/0, dates and times (also texts in the user's date form) as their stored text,
// whole numbers rounded into the column's range, texts held to the defined size. Throws
// DbError for a value the column cannot hold and for a column the engine fills in itself.
StoredValue ConvertForWrite(const ColumnInfo& column, const QVariant& value);

} // namespace zel
