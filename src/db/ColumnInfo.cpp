/*
 * Maps a declared column type to a ColumnInfo type and defined size by upper-casing the
 * declaration and testing prefixes group by group, so the first group that matches decides.
 */
#include "ColumnInfo.h"

namespace zel {

ColumnInfo::Type TypeFromDeclaration(const QString& decl, int& size) {
    const QString u = decl.toUpper();
    size = 0;
    auto starts = [&](const char* p) { return u.startsWith(QLatin1String(p)); };
    // Tested before the LONG group, which would otherwise take LONGTEXT as a Long.
    if (starts("MEMO") || starts("LONGTEXT")) {
        size = 536870910;
        return ColumnInfo::Type::Memo;
    }
    if (starts("TEXT") || starts("VARCHAR") || starts("CHAR") || starts("NVARCHAR")) {
        const int open = u.indexOf(QLatin1Char('('));
        // For "text(50)" the parenthesis is at 4 and the two characters after it give 50; with no
        // parenthesis the size is 255.
        size = open >= 0 ? u.mid(open + 1, u.indexOf(QLatin1Char(')')) - open - 1).toInt() : 255;
        return ColumnInfo::Type::Text;
    }
    if (starts("SHORT") || starts("SMALLINT") || starts("BYTE") || starts("TINYINT")) {
        size = starts("BYTE") || starts("TINYINT") ? 1 : 2;
        return ColumnInfo::Type::Short;
    }
    if (starts("LONG") || starts("INT")) {
        size = 4;
        return ColumnInfo::Type::Long;
    }
    if (starts("BIT")) {
        size = 2;
        return ColumnInfo::Type::Bit;
    }
    if (starts("DATE") || starts("TIME")) {
        size = 8;
        return ColumnInfo::Type::DateTime;
    }
    if (starts("DOUBLE") || starts("FLOAT") || starts("REAL") || starts("SINGLE") ||
        starts("CURRENCY") || starts("NUMERIC") || starts("DECIMAL")) {
        size = 8;
        return ColumnInfo::Type::Double;
    }
    return ColumnInfo::Type::Other;
}

} // namespace zel
