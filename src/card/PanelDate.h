#pragma once

#include "core/AppContext.h"

#include <QDate>

namespace zel {

// The date that `panel` stands for under Deduce Date in the current view: a day of the
// selected week or month, a month of the selected year, or a week of the year on boards of
// more than 50 panels. An invalid date when the panel stands for no date (panel 1 while it
// is ignored, a panel past the end of the period, the quarter view or no period view).
QDate PanelDate(const Records& records, int panel);

// The weekday number of `date` (1 for the board's first day of the week).
int BoardWeekday(const Records& records, const QDate& date);

} // namespace zel
