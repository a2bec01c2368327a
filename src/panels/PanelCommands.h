#pragma once

#include "core/AppContext.h"

#include <optional>

namespace zel {

// What the insert, delete and move dialog asks for, as the user typed it.
struct PanelCommand {
    enum Kind { Insert, Delete, Move };
    Kind kind = Insert;
    QString panel;  // the panel to insert before, delete or move
    QString before; // for a move: the panel it goes before
};

// The refusal of `command` on a board of `count` panels that may hold `maxPanels`, in the
// order the checks run; nothing when it may run.
std::optional<PromptCall> CheckPanelCommand(const PanelCommand& command, int count, int maxPanels);

enum class PanelCommandOutcome {
    Refused, // its message shown; nothing changed
    Done,    // written and the board reloaded
    Failed,  // reported; nothing changed
};

// Checks `command` against the loaded board and runs it in one transaction, then asks for
// the board to be reloaded. Refusals and failures are shown through the prompter.
PanelCommandOutcome RunPanelCommand(AppContext& ctx, const PanelCommand& command);

// The removal reason the cards of a deleted panel get on `day`.
QString PanelDeleteReason(const QDate& day);

} // namespace zel
