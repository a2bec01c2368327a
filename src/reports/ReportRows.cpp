/*
 * Reads every row of a forward cursor into column names and value lists in field order, and finds
 * a column's position by name without regard to case.
 */
#include "ReportRows.h"

#include "db/ForwardCursor.h"

namespace zel::report {

int ReportRows::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

ReportRows ReadRows(ForwardCursor& cursor) {
    ReportRows out;
    for (int i = 0; i < cursor.fieldCount(); ++i)
        out.columns << cursor.field(i).name;
    while (cursor.next()) {
        QVariantList row;
        row.reserve(cursor.fieldCount());
        for (int i = 0; i < cursor.fieldCount(); ++i)
            row << cursor.value(i);
        out.rows.push_back(std::move(row));
    }
    return out;
}

} // namespace zel::report
