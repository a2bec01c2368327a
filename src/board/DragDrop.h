#pragma once

#include "core/AppContext.h"
#include "core/Conversation.h"

#include <optional>

namespace zel {

// What the mouse does to panels and cards, apart from the windows: heights are in twips
// inside the target panel, as the board is drawn at the current zoom.

// Records a press on a panel at height `y`: ClickedY and the start of the time band under
// it (ClickedBandStart). Presses above the first slot count as the first slot on a plain
// board at full size.
void PointToBand(AppContext& ctx, double y);

enum class DropOutcome {
    Refused, // re-analyse mode, a read-only user or a card another user has open
    Saved,   // written and the board refreshed
    Changed, // the card was changed or deleted by another user meanwhile; nothing written
    Failed,  // an unexpected error, reported
};

// Drops the card of board index `index` on `panel` at height `y`: its panel, height and,
// as the options ask, its times and dates. A refusal changes nothing and leaves the
// refresh suspended; after a save the board is refreshed and the refresh resumed. Its
// messages (a refusal, a date not deduced, a card changed meanwhile) go to the caller as
// they come, the card's row held meanwhile.
Conversation<PromptCall, DropOutcome> DropCard(AppContext& ctx, int index, int panel, double y);

// Moves ClickedY up to the slot line at or above it, as a click on a panel does.
void SnapClickedY(AppContext& ctx);

// A double-click on `panel`: the refusal when no new card may be opened there.
std::optional<PromptCall> PanelDoubleClick(AppContext& ctx, int panel);

// A click on a panel after its press: SnapClickedY, then lets the superuser insert or delete a row
// of slots there on a sticky board, moving every stored card at or below it, after asking. True
// when cards were moved and the board reloaded.
Conversation<PromptCall, bool> InsertOrDeleteRow(AppContext& ctx);

// How far a drag near the board's edges scrolls a bar of `maximum` (twips): 1 on short
// boards, else `step`.
int EdgeScrollStep(int maximum, int step);

} // namespace zel
