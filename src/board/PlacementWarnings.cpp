/*
 * Merges the placement warnings of one refresh into a single prompt, and shows it unless a timer
 * tick would only repeat the last one. PlacementWarningsMessage counts repeated texts in the order
 * they first appear and keeps the gravest icon. ShowPlacementWarnings compares the merged text
 * with ctx.view.LastPlacementWarnings, then overwrites it on every call.
 */
#include "PlacementWarnings.h"

#include <algorithm>

namespace zel {

namespace {

// Ranks icons so the merge can keep the gravest one. Any other icon ranks 0, below Information.
int seriousness(Prompter::Icon icon) {
    switch (icon) {
    case Prompter::Critical:
        return 4;
    case Prompter::Warning:
        return 3;
    case Prompter::Question:
        return 2;
    case Prompter::Information:
        return 1;
    default:
        return 0;
    }
}

} // namespace

PromptCall PlacementWarningsMessage(const std::vector<PromptCall>& warnings) {
    if (warnings.empty()) return {};
    if (warnings.size() == 1) return warnings.front();

    // A board raises the same few warnings card after card: a short list, searched in place.
    std::vector<std::pair<const PromptCall*, int>> distinct;
    // The pointers into `warnings` stay valid because the vector is not changed while they are
    // held. Example: texts A, B, A give {(A,2),(B,1)} and the text "A\n(2 times)\n\nB".
    for (const PromptCall& w : warnings) {
        const auto seen = std::find_if(distinct.begin(), distinct.end(),
                                       [&w](const auto& d) { return d.first->text == w.text; });
        if (seen != distinct.end())
            ++seen->second;
        else
            distinct.emplace_back(&w, 1);
    }

    // The buttons and any other fields come from the first distinct warning, and so do the
    // starting title and icon.
    PromptCall message = *distinct.front().first;
    message.text.clear();
    for (const auto& [w, times] : distinct) {
        if (!message.text.isEmpty()) message.text += QStringLiteral("\n\n");
        message.text += w->text;
        if (times > 1) message.text += QStringLiteral("\n(%1 times)").arg(times);
        // Once one title differs, the title is cleared. It then stays empty, because each later
        // non-empty title differs from empty and clears it again.
        if (w->title != message.title) message.title.clear();
        if (seriousness(w->icon) > seriousness(message.icon)) message.icon = w->icon;
    }
    return message;
}

void ShowPlacementWarnings(AppContext& ctx, const std::vector<PromptCall>& warnings) {
    const PromptCall message = PlacementWarningsMessage(warnings);
    const bool unchanged = message.text == ctx.view.LastPlacementWarnings;
    // The stored text is updated even when nothing is shown. So a refresh without warnings resets
    // it, and the next warning shows even on a tick.
    ctx.view.LastPlacementWarnings = message.text;
    if (message.text.isEmpty() || (unchanged && ctx.view.RefreshByTimer)) return;
    ctx.prompter.message(message.text, message.title, message.icon, message.buttons);
}

} // namespace zel
