#pragma once

#include "core/AppContext.h"
#include "reports/PageModel.h"
#include "reports/ReportRows.h"

#include <QStringList>
#include <optional>

namespace zel {

enum class DayReportKind { Cards, Listing };

// "ZelCards for the Day": each card drawn as a T card with all its fields and room for notes,
// a card to a page. `captions` are the field captions in tblTCA's order.
report::ReportDesign ZelCardDesign(const QStringList& captions, const QString& title);

// "Listing for the Day": a line per card of five columns; with time banding the start and end
// times come second and third.
report::ReportDesign AllByDayDesign(const QStringList& captions, const QString& title,
                                    bool timeBanding);

// The run of either report from the Reports menu: reads the cards of the board's view on a
// connection of its own, asks the narrowing questions through the prompter, and lays the
// report out. Nothing when there is nothing to show (after saying so), when the user stops
// at a question, or when an error was reported.
std::optional<report::PageModel> RunDayReport(AppContext& ctx, DayReportKind kind);

} // namespace zel
