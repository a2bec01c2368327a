#pragma once

#include "card/CardSave.h"
#include "core/Conversation.h"

namespace zel {

// The two counts of bookings on the card's panel and day that its times overlap, each
// followed by a Yes/No question when it finds enough of them. Taken only on time-banded
// boards and with "Show Days Vertically". Asks each question and comes to false when the
// user answers No, true when the card may be saved.
Conversation<PromptCall, bool> ConfirmBookings(AppContext& ctx, const CardForm& form,
                                               bool existing);

} // namespace zel
