/*
 * Gives the range of each whole-number column type and the rule that rounds a double into it,
 * along with the shared type-mismatch error.
 */
#include "WholeNumber.h"

#include "DbError.h"

#include <cmath>

namespace zel {

std::optional<WholeRange> WholeRangeOf(ColumnInfo::Type type, int definedSize) {
    switch (type) {
    case ColumnInfo::Type::Short:
        // A Short column with definedSize 1 is the unsigned byte; any other size is 16-bit signed.
        return definedSize == 1 ? WholeRange{0, 255} : WholeRange{-32768, 32767};
    case ColumnInfo::Type::Long:
    case ColumnInfo::Type::Counter:
        return WholeRange{-2147483648LL, 2147483647LL};
    default:
        return std::nullopt;
    }
}

std::optional<WholeRange> WholeRangeOf(const ColumnInfo& column) {
    return WholeRangeOf(column.type, column.definedSize);
}

std::int64_t StoredWhole(double n, const WholeRange& range, const QString& value,
                         const QString& column) {
    // Infinity and NaN throw the mismatch, not the overflow.
    if (!std::isfinite(n)) ThrowTypeMismatch(value, column);
    const double rounded = std::nearbyint(n); // the default rounding: to nearest, halves to even
    // The range is checked after rounding: 255.4 fits a byte as 255, but 255.5 rounds to 256 and
    // overflows.
    if (rounded < double(range.min) || rounded > double(range.max))
        throw DbError(DbError::kTypeMismatch,
                      QStringLiteral("Overflow: %1 does not fit the field %2.").arg(value, column));
    return std::int64_t(rounded);
}

void ThrowTypeMismatch(const QString& value, const QString& column) {
    throw DbError(DbError::kTypeMismatch,
                  QStringLiteral("Data type mismatch: '%1' cannot be stored in the field %2.")
                      .arg(value, column));
}

} // namespace zel
