#pragma once

#include "Connection.h"

#include <cstdint>
#include <optional>

namespace zel {

// The values a whole-number column holds: BYTE 0 to 255, SHORT 16 bits, LONG and COUNTER
// 32 bits.
struct WholeRange {
    std::int64_t min = 0, max = 0;
};

// The range of a column, or none when it does not hold whole numbers.
std::optional<WholeRange> WholeRangeOf(const ColumnInfo& column);
std::optional<WholeRange> WholeRangeOf(ColumnInfo::Type type, int definedSize);

// What a whole-number column stores for a number, whether a statement or a recordset writes
// it: the nearest whole number, halves to even, as the dialect's engine rounds on write.
// `value` and `column` name the value and the field in the error: a number outside the range
// throws the overflow error, one that is not finite the type mismatch.
std::int64_t StoredWhole(double n, const WholeRange& range, const QString& value,
                         const QString& column);

// "Data type mismatch: 'value' cannot be stored in the field column."
[[noreturn]] void ThrowTypeMismatch(const QString& value, const QString& column);

} // namespace zel
