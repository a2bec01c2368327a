#pragma once

#include "core/AppContext.h"
#include "reports/ReportRows.h"

#include <QStringList>

namespace zel {

// The statement of the two day reports: the cards the board shows for the selected date and
// view, with every field in the order the report layouts bind them (start, end, Zel3 to
// Zel7, start and end time, panel name, Zel8 to Zel20, memo, reference, panel). Throws
// DbError when the re-analyse field is not a card column.
QString DayReportStatement(const Records& ctx);

// The report's own reading of the project.
class DayReportStore {
public:
    explicit DayReportStore(Connection& db) : db_(db) {}

    // The field captions in tblTCA's order: the alias when it is shown, else the column's
    // own name. Throws DbError.
    QStringList captions();
    // The rows of a day report statement. Throws DbError.
    report::ReportRows rows(const QString& statement);

private:
    Connection& db_;
};

} // namespace zel
