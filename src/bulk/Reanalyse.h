#pragma once

#include "card/FastCreate.h"
#include "core/AppContext.h"
#include "core/Prompter.h"

#include <functional>
#include <optional>
#include <vector>

namespace zel {

// Re-analysis shows the board regrouped by one text field, a panel per distinct value,
// until the project is opened again. The cards themselves never change.

// The fields offered, as fast create offers them: the text fields in tblTCA's order under
// their aliases. Throws DbError.
std::vector<FastCreateField> FlipChoices(AppContext& ctx);

// The refusal of the toolbar button once the board has been regrouped.
PromptCall ReanalyseDenied();

// OK without a field chosen.
PromptCall NothingChosen();

struct ReanalyseOutcome {
    std::optional<PromptCall> message; // shown after the pointer is back to normal
    bool rebuild = false;              // the board is placed again and its refresh resumed
};

// Ranks the values of `field` (3 to 20) in tblFlip and turns re-analyse mode on. The first
// re-analysis since the project was opened calls `firstUse` (a short pause for the window).
// Too many values leave the mode on and the board as it is, with a message; a field left
// empty on some card, too few panels or a failure turn the mode off again with a message.
// Either way the outcome says whether the board is to be placed again. Never throws.
ReanalyseOutcome Reanalyse(AppContext& ctx, int field, const std::function<void()>& firstUse);

} // namespace zel
