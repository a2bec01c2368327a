#pragma once

#include <QStringList>
#include <QVariant>
#include <vector>

namespace zel {
class ForwardCursor;
}

namespace zel::report {

// The rows a report is bound to: its column names and each row's values in that order.
struct ReportRows {
    QStringList columns;
    std::vector<QVariantList> rows;

    int columnIndex(const QString& name) const; // -1 if absent; names compare without case
};

// Reads every row of a cursor. Throws DbError as the cursor does.
ReportRows ReadRows(ForwardCursor& cursor);

} // namespace zel::report
