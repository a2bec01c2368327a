#pragma once

#include "core/AppContext.h"
#include "store/CardImage.h"

#include <vector>

namespace zel {

// What taking back or making again a change of cards also asks about.
enum class CardRules {
    Placed, // a drop, a copy, a replace: the card's row alone
    Booked, // a save: the booking counts and their questions too, as the save asks them
};

// Records a change of cards this user made (a drop, a save, a new card, replicate's copies,
// a Find and Replace) under `text`: all of its cards are taken back or made again at once,
// in one transaction, and only while none of them is open elsewhere or changed by another
// user since. Cards the change left as it found them are left out; nothing is recorded when
// none is left.
void RecordCardChanges(AppContext& ctx, const QString& text, std::vector<CardChange> changes,
                       CardRules rules = CardRules::Placed);

} // namespace zel
