/*
 * Works out which card the keyboard focus moves to, using only each card's panel, top and left
 * from the CardSpot list. StepFrom moves Up and Down through one panel in the order above()
 * defines. For Left and Right it goes to the nearest panel number that way with cards, and
 * nearestIn picks the card there closest in height. NearestCard runs the same nearestIn on the
 * given panel first, then on the closest panel by number.
 */
#include "BoardKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace zel {

namespace {

// Down a panel: by height, side by side cards from the left, then as placed.
bool above(const CardSpot& a, const CardSpot& b) {
    // The board index breaks ties on top and left, so the order is total. Up and Down can then
    // neither skip nor loop between two cards at the same spot.
    return std::tie(a.top, a.left, a.index) < std::tie(b.top, b.left, b.index);
}

// The card of `panel` nearest to `top`, the higher one of two as near; 0 when it has none.
int nearestIn(const std::vector<CardSpot>& cards, int panel, double top) {
    const CardSpot* best = nullptr;
    for (const CardSpot& c : cards) {
        if (c.panel != panel) continue;
        if (!best) {
            best = &c;
            continue;
        }
        const double d = std::abs(c.top - top), bestD = std::abs(best->top - top);
        // Example: with top 1000, cards at 800 and 1200 are both 200 away, and above() picks the
        // one at 800.
        if (d < bestD || (d == bestD && above(c, *best))) best = &c;
    }
    // 0 stands for "no card" here, and NearestCard's falls-through depend on it.
    return best ? best->index : 0;
}

} // namespace

int StepFrom(const std::vector<CardSpot>& cards, int current, BoardStep step) {
    if (cards.empty()) return 0;
    const auto here = std::find_if(cards.begin(), cards.end(),
                                   [current](const CardSpot& c) { return c.index == current; });
    // The start card is the lowest-numbered panel's topmost card.
    if (here == cards.end()) {
        return std::min_element(cards.begin(), cards.end(),
                                [](const auto& a, const auto& b) {
                                    return a.panel != b.panel ? a.panel < b.panel : above(a, b);
                                })
            ->index;
    }
    const CardSpot& from = *here;
    if (step == BoardStep::Up || step == BoardStep::Down) {
        const CardSpot* best = nullptr;
        for (const CardSpot& c : cards) {
            if (c.panel != from.panel || c.index == from.index) continue;
            // Down keeps the smallest card that comes after `from`, which is the one directly
            // below; Up mirrors this with the largest card before it.
            if (step == BoardStep::Down && above(from, c) && (!best || above(c, *best))) best = &c;
            if (step == BoardStep::Up && above(c, from) && (!best || above(*best, c))) best = &c;
        }
        return best ? best->index : current;
    }
    // The next panel that way with cards.
    const bool right = step == BoardStep::Right;
    int next = 0;
    for (const CardSpot& c : cards) {
        const bool beyond = right ? c.panel > from.panel : c.panel < from.panel;
        // next starts at 0 for "none found" and narrows to the closest panel number beyond
        // from.panel. From panel 2 going right with cards in panels 5 and 3, it ends at 3.
        if (beyond && (!next || (right ? c.panel < next : c.panel > next))) next = c.panel;
    }
    return next ? nearestIn(cards, next, from.top) : current;
}

int NearestCard(const std::vector<CardSpot>& cards, int panel, double top) {
    if (const int same = nearestIn(cards, panel, top)) return same;
    int nearestPanel = 0;
    for (const CardSpot& c : cards) {
        const int d = std::abs(c.panel - panel), bestD = std::abs(nearestPanel - panel);
        // When two panels are equally far, the lower number wins: from panel 3 with cards only in
        // panels 2 and 4, panel 2 is chosen.
        if (!nearestPanel || d < bestD || (d == bestD && c.panel < nearestPanel))
            nearestPanel = c.panel;
    }
    // nearestPanel is nonzero only when some card exists, so 0 comes back only for an empty list.
    return nearestPanel ? nearestIn(cards, nearestPanel, top) : 0;
}

} // namespace zel
