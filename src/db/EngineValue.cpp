/*
 * Turns a raw engine value into a QVariant shaped by its column's declared type, falling back to
 * the value's stored kind when the type has no reading of its own. NameColumns maps each
 * lower-cased column name to its index, renaming clashing columns to table.name in place so both
 * stay reachable.
 */
#include "EngineValue.h"

#include "JetDate.h"

namespace zel {

QVariant ReadValue(const EngineValue& v, const ColumnInfo& col) {
    const auto text = [&] { return QString::fromUtf8(v.bytes, v.size); };
    // Null is an invalid QVariant whatever the column's type.
    if (v.kind == EngineValue::Null) return {};
    switch (col.type) {
    case ColumnInfo::Type::Bit:
        // Text is true when non-empty and not "0": "1" and "yes" give true, "" and "0" false.
        return v.kind == EngineValue::Text   ? QVariant(v.size > 0 && text() != QLatin1String("0"))
               : v.kind == EngineValue::Real ? QVariant(v.real != 0)
                                             : QVariant(v.integer != 0);
    case ColumnInfo::Type::DateTime:
        if (v.kind == EngineValue::Text) {
            // Stored dates are short ASCII texts, read without making a string of them.
            constexpr int kLongest = 32;
            char16_t ascii[kLongest];
            int n = 0;
            while (n < v.size && n < kLongest && static_cast<unsigned char>(v.bytes[n]) < 0x80) {
                ascii[n] = char16_t(v.bytes[n]);
                ++n;
            }
            // n reaches v.size only when every byte is ASCII and there are at most 32; a 40-byte
            // text stops at 32 and is returned as text.
            if (n == v.size) {
                const QVariant d = parseStoredDate(QStringView(ascii, n));
                if (d.isValid()) return d;
            }
            return text();
        }
        break;
    case ColumnInfo::Type::Short:
    case ColumnInfo::Type::Long:
    case ColumnInfo::Type::Counter:
        if (v.kind == EngineValue::Integer) return QVariant(int(v.integer));
        break;
    case ColumnInfo::Type::Text:
    case ColumnInfo::Type::Memo:
        // Numbers held in text columns come back as their text.
        if (v.kind == EngineValue::Integer) return QString::number(v.integer);
        if (v.kind == EngineValue::Real) return QString::number(v.real);
        break;
    default:
        break;
    }
    switch (v.kind) {
    case EngineValue::Integer:
        return QVariant(qlonglong(v.integer));
    case EngineValue::Real:
        return QVariant(v.real);
    case EngineValue::Text:
        return text();
    case EngineValue::Blob:
        return QByteArray(v.bytes, v.size);
    default:
        return {};
    }
}

QHash<QString, int> NameColumns(std::vector<ColumnInfo>& cols) {
    QHash<QString, int> byName;
    for (int c = 0; c < int(cols.size()); ++c) {
        ColumnInfo& col = cols[size_t(c)];
        const QString key = col.name.toLower();
        auto it = byName.find(key);
        if (it == byName.end()) {
            byName.insert(key, c);
            continue;
        }
        const int otherIndex = it.value();
        ColumnInfo& other = cols[size_t(otherIndex)];
        const bool mineExplicit = col.origin.compare(col.name, Qt::CaseInsensitive) != 0;
        const bool otherExplicit = other.origin.compare(other.name, Qt::CaseInsensitive) != 0;
        // If only the later column's name differs from its base column, the earlier one becomes
        // table.name and the plain name now finds the later: a cards.id beside a column named id
        // drawn from num becomes "cards.id".
        if (mineExplicit && !otherExplicit) {
            other.name = other.table + QLatin1Char('.') + other.name;
            byName.insert(other.name.toLower(), otherIndex);
            byName.insert(key, c);
        } else if (!other.table.isEmpty() && col.origin == other.origin &&
                   col.table == other.table) {
            // The same column listed twice reads the same value either way.
        } else {
            // Otherwise the later column takes the table prefix and the earlier keeps the plain
            // name.
            col.name = col.table + QLatin1Char('.') + col.name;
            byName.insert(col.name.toLower(), c);
        }
    }
    return byName;
}

} // namespace zel
