#pragma once

#include "card/CardSave.h"

#include <optional>

namespace zel {

// Under "Deduce Date" (off with "Show Days Vertically", and only in the week, month and
// year views) the panel follows the card's start date: its weekday, day of the month,
// month or week of the year, shifted by one with "Ignore Panel 1". In a year of weeks a
// start date at the turn of the year moves to the Monday of its week. Updates the form and
// the windows and returns the panel to write; nothing when no deduction applies.
// `writtenPanel` is the panel already written from the panel text.
std::optional<int> DeducePanel(AppContext& ctx, CardForm& form, CardWindowsControl& windows,
                               int writtenPanel, bool existing);

} // namespace zel
