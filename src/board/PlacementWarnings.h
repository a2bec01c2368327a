#pragma once

#include "core/AppContext.h"
#include "core/Prompter.h"

#include <vector>

namespace zel {

// The one message that gives a refresh's placement warnings: each distinct text once, in the
// order they came, with how many times when it came more than once. A title they all share
// is kept, and the most serious icon. A single warning is its own message. Empty text when
// there are none.
PromptCall PlacementWarningsMessage(const std::vector<PromptCall>& warnings);

// Shows the warnings of a refresh in one message. A tick of the refresh timer shows them only
// when they differ from those of the refresh before it, so an unchanged board stays quiet.
void ShowPlacementWarnings(AppContext& ctx, const std::vector<PromptCall>& warnings);

} // namespace zel
