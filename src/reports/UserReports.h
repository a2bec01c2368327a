#pragma once

#include "reports/ReportDesign.h"
#include "reports/ReportRows.h"

#include <QByteArray>
#include <QStringList>

namespace zel {

enum class UserReportKind { Csv, Portrait, Landscape };

// Portrait holds five fields, landscape seven; more, the memo or the user's wish give a CSV
// file.
UserReportKind ChooseUserReport(bool memo, bool csvWanted, int fieldCount);

// The user reports: a heading and a value box per field in a row; grouped, a page per value
// of the first field, which `suppressFirst` shows in the group header only.
report::ReportDesign UserReportDesign(UserReportKind kind, bool grouped, bool suppressFirst,
                                      const QString& title, const QStringList& captions,
                                      int fieldCount);

// A CSV file a spreadsheet reads as it was meant: a byte-order mark and UTF-8, the header
// line, then the first `fieldCount` columns of each row; a value with a separator, a quote
// or a line break is quoted with its quotes doubled; dates and times in ISO form; lines end
// with CR LF.
QByteArray CsvText(const QStringList& header, const report::ReportRows& rows, int fieldCount);

} // namespace zel
