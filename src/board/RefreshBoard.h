#pragma once

#include "board/BoardModel.h"
#include "board/Placement.h"
#include "core/AppContext.h"

namespace zel {

// Rebuilds the cards of the board: selects the cards of the current view, counts them for
// the refresh button's tooltip, has them placed on `surface` and raises the warnings that
// follow (no cards, cards that do not fit, reminders due). The placement's own warnings come
// together in one message once the cards are shown; a tick of the refresh timer
// (ctx.view.RefreshByTimer) gives them only when they have changed. With "Stop Ripple of
// Cards" the surface is rebuilt instead. Errors are reported, never thrown.
//
// When nothing the cards depend on has changed since the last refresh of the same layout
// (the project's data, by this or any other connection, the statement, the settings and
// options that move or draw cards), the cards are left as they are: the tooltip, the
// warnings and the reminders are given as a rebuild would give them, without the query.
// Where the project keeps a change journal, writes that touch neither a card of the days in
// view nor a table the board depends on (an open card marked in tblUsers, a card of another
// day) leave the cards as they are too; without one, any write reads them again.
void RefreshBoard(AppContext& ctx, BoardSurface& surface);

// The next refresh of `surface` rebuilds its cards whatever has changed.
void ForgetLastRefresh(BoardSurface& surface);

// What the placement takes from the settings, the options and the view.
PlacementInput PlacementInputOf(const Records& ctx);

} // namespace zel
