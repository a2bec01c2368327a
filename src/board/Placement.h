#pragma once

#include "core/AppContext.h"
#include "board/BoardModel.h"

#include <vector>

namespace zel {

// Turns the selected rows, in the order of the board query, into placed cards: panel,
// index, geometry, colour, caption, tooltip, fonts and the reminder mark. Writes the panel
// frame captions and totals into `layout`, fills ctx.view.CardRefs, and raises the band
// warnings through ctx.prompter. Stops early, with ctx.view.NeedMoreSlots set, at the first
// card that has no room on the board.
PlacementResult PlaceCards(AppContext& ctx, const std::vector<CardRow>& rows, BoardLayout& layout);

} // namespace zel
