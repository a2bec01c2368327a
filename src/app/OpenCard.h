#pragma once

#include "card/ui/frmZelTop.h"
#include "core/AppContext.h"

#include <optional>

class QWidget;

namespace zel {

// Opens the card windows for ctx.card: the card CardRef, a new card when it is 0, or a copy
// of TemplateRef. `colour`, when given, is the caller's colour for both windows (an existing
// card's or a template's); a new card takes the project's card colour. `owner` is any widget
// of the main window, whose menus and board (the window `board` gives) stay disabled while
// the card is open. Returns the top window, which deletes itself when the card is closed.
frmZelTop* OpenCard(AppContext& ctx, QWidget* owner, BoardWindowSource board,
                    std::optional<long> colour = std::nullopt);

// The open button of the card at `boardIndex` on the board: opens that card in its colour and
// hides its card button until the card is closed. Errors are reported; returns null then.
frmZelTop* OpenCardFromBoard(AppContext& ctx, int boardIndex, QWidget* owner,
                             BoardWindowSource board);

} // namespace zel
