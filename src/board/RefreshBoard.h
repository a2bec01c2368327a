#pragma once

#include "app/AppContext.h"
#include "board/BoardModel.h"

namespace zel {

// Rebuilds the cards of the board: selects the cards of the current view, counts them for
// the refresh button's tooltip, has them placed on `surface` and raises the warnings that
// follow (no cards, cards that do not fit, reminders due). With "Stop Ripple of Cards" the
// surface is rebuilt instead. Errors are reported, never thrown.
void RefreshBoard(AppContext& ctx, BoardSurface& surface);

} // namespace zel
