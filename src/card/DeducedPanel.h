#pragma once

#include "card/CardSave.h"

#include <optional>
#include <vector>

namespace zel {

// The panel a card is saved in under "Deduce Date", and what the save shows on the way.
struct DeducedPanel {
    std::optional<int> panel;        // nothing when no deduction applies
    std::vector<CardSaveStep> steps; // the changed start date and panel text, and why
};

// Under "Deduce Date" (off with "Show Days Vertically", and only in the week, month and
// year views) the panel follows the card's start date: its weekday, day of the month,
// month or week of the year, shifted by one with "Ignore Panel 1". In a year of weeks a
// start date at the turn of the year moves to the Monday of its week. Updates the form and
// returns the panel to write with the steps that show the change to the windows and the
// user. `writtenPanel` is the panel already written from the panel text.
DeducedPanel DeducePanel(const AppContext& ctx, CardForm& form, int writtenPanel, bool existing);

} // namespace zel
