#pragma once

#include "card/CardSave.h"

namespace zel {

// The two counts of bookings on the card's panel and day that its times overlap, each
// followed by a Yes/No question when it finds enough of them. Taken only on time-banded
// boards and with "Show Days Vertically". Returns false when the user answers No; the
// windows are then shown again with the focus on the start time. `hidden` is set while a
// question has hidden the windows and a Yes left them so.
bool ConfirmBookings(AppContext& ctx, const CardForm& form, bool existing,
                     CardWindowsControl& windows, bool& hidden);

} // namespace zel
