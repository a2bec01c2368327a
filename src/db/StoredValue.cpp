/*
 * Turns a value written to a column into the form the engine stores, choosing the conversion by
 * the column's declared type. ConvertForWrite settles null first, then hands the value to one
 * helper per type. Each helper builds its result through integer, real or text, and reports a
 * value it cannot convert through mismatch, which throws. Whole numbers take their range and
 * rounding from WholeRangeOf and StoredWhole.
 */
#include "StoredValue.h"

#include "DbError.h"
#include "JetDate.h"
#include "WholeNumber.h"

#include <cmath>

namespace zel {

namespace {

// Never returns: the DbError carries the value's own text and the column's name.
[[noreturn]] void mismatch(const ColumnInfo& c, const QVariant& v) {
    ThrowTypeMismatch(v.toString(), c.name);
}

// Only these numeric types count: a Bool, or a string holding digits, is not a number here and
// takes each helper's other branch.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

StoredValue integer(std::int64_t n) {
    StoredValue s;
    s.kind = StoredValue::Integer;
    s.integer = n;
    return s;
}

StoredValue real(double n) {
    StoredValue s;
    s.kind = StoredValue::Real;
    s.real = n;
    return s;
}

StoredValue text(QByteArray utf8) {
    StoredValue s;
    s.kind = StoredValue::Text;
    s.text = std::move(utf8);
    return s;
}

// A null Yes/No is stored as 0, not as Null. Strings are trimmed and lowered first, so " Yes"
// gives -1 and an empty string gives 0, while any other text such as "maybe" throws.
StoredValue yesNo(const ColumnInfo& col, const QVariant& v, bool null) {
    if (null) return integer(0);
    if (v.typeId() == QMetaType::Bool) return integer(v.toBool() ? -1 : 0);
    if (isNumber(v)) return integer(v.toDouble() != 0 ? -1 : 0);
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on") ||
        s == QLatin1String("-1") || s == QLatin1String("1"))
        return integer(-1);
    if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("off") ||
        s == QLatin1String("0") || s.isEmpty())
        return integer(0);
    mismatch(col, v);
}

// Only a string is parsed in the user's date form, and a blank one stores Null. Other values go
// straight to storedDateText, whose empty result means the value is no date.
StoredValue dateTime(const ColumnInfo& col, const QVariant& v) {
    QVariant d = v;
    if (v.typeId() == QMetaType::QString) {
        if (v.toString().trimmed().isEmpty()) return {};
        d = parseUserDate(v.toString());
    }
    const QString stored = storedDateText(d);
    if (stored.isEmpty()) mismatch(col, v);
    return text(stored.toUtf8());
}

// There are two ways out. A number already whole and in range is stored as it is; everything else,
// Bool and numeric text included, is rounded and range-checked by StoredWhole. For a BYTE column,
// 12.5 gives 12 and "300" throws the overflow error.
StoredValue whole(const ColumnInfo& col, const QVariant& v) {
    double n = 0;
    if (isNumber(v)) {
        n = v.toDouble();
        // Most numbers written are whole and in range: no text of them is needed.
        if (const auto range = WholeRangeOf(col);
            n == std::nearbyint(n) && n >= double(range->min) && n <= double(range->max))
            return integer(std::int64_t(n));
    } else if (v.typeId() == QMetaType::Bool) {
        n = v.toBool() ? -1 : 0;
    } else {
        const QString text = v.toString().trimmed();
        if (text.isEmpty() && v.typeId() == QMetaType::QString) return {};
        bool ok = false;
        n = text.toDouble(&ok);
        if (!ok) mismatch(col, v);
    }
    return integer(StoredWhole(n, *WholeRangeOf(col), v.toString(), col.name));
}

StoredValue number(const ColumnInfo& col, const QVariant& v) {
    bool ok = true;
    // A number of any type is taken as a double; anything else goes through its trimmed text, so "
    // 2.5 " gives 2.5 and a failed parse throws.
    const double n = isNumber(v) ? v.toDouble() : v.toString().trimmed().toDouble(&ok);
    if (!ok) mismatch(col, v);
    return real(n);
}

StoredValue textOf(const ColumnInfo& col, const QVariant& v) {
    const QString s = v.toString();
    // Only Text columns are held to definedSize, counted in the string's UTF-16 units; Memo is not
    // limited here.
    if (col.type == ColumnInfo::Type::Text && s.size() > col.definedSize)
        throw DbError(DbError::kTooLong,
                      QStringLiteral("The field is too small to accept the amount of data you "
                                     "attempted to add: %1 holds at most %2 characters. Try "
                                     "inserting or pasting less data.")
                          .arg(col.name)
                          .arg(col.definedSize));
    return text(s.toUtf8());
}

// A column of no known type keeps numbers as numbers and dates as their stored text.
StoredValue untyped(const QVariant& v) {
    // Bool is tested before isNumber and integers before doubles, so true gives -1 and a Double of
    // 3.0 stays Real.
    if (v.typeId() == QMetaType::Bool) return integer(v.toBool() ? -1 : 0);
    if (isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return integer(v.toLongLong());
    if (isNumber(v)) return real(v.toDouble());
    // A value storedDateText accepts keeps its stored date text; any other keeps its plain text.
    const QString stored = storedDateText(v);
    return text((stored.isEmpty() ? v.toString() : stored).toUtf8());
}

} // namespace

StoredValue ConvertForWrite(const ColumnInfo& col, const QVariant& v) {
    const bool null = !v.isValid() || v.isNull();
    switch (col.type) {
    case ColumnInfo::Type::Counter:
        // Counter columns refuse every write, a null one included.
        throw DbError(DbError::kNotUpdatable,
                      QStringLiteral("Field '%1' is filled in by the database and cannot be "
                                     "updated.")
                          .arg(col.name));
    case ColumnInfo::Type::Bit:
        // Yes/No is the one type given the null flag, so it stores 0 rather than Null.
        return yesNo(col, v, null);
    case ColumnInfo::Type::DateTime:
        return null ? StoredValue{} : dateTime(col, v);
    case ColumnInfo::Type::Short:
    case ColumnInfo::Type::Long:
        return null ? StoredValue{} : whole(col, v);
    case ColumnInfo::Type::Double:
        return null ? StoredValue{} : number(col, v);
    case ColumnInfo::Type::Text:
    case ColumnInfo::Type::Memo:
        return null ? StoredValue{} : textOf(col, v);
    default:
        return null ? StoredValue{} : untyped(v);
    }
}

} // namespace zel
