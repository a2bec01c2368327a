#pragma once

#include "board/BoardModel.h"
#include "board/Placement.h"

#include <QDate>
#include <QTime>

namespace zel {

// What the band placements remember from one card to the next within one refresh.
struct BandMemory {
    int prevPanel = -1;
    int prevStart = -1;  // start slot of the card that opened the current shared start
    double prevEnd = -1; // its end slot with Block Time (fractional)
    int covering = 0;    // how many cards share prevStart
};

// Moves `card` (already at its sequential or sticky place) to the slot its start time
// asks for, in panel q. Adds its band warnings to `result`, and marks it when the card lies
// below the end of its panel.
void TimeBandPlacement(const PlacementInput& in, const BoardLayout& layout, BandMemory& memory,
                       PlacedCard& card, int q, QTime st, QDate sd, QDate ed, QTime et,
                       PlacementResult& result);

// Moves `card` to the slots of the weekday of sd (days shown down the panels).
void DayBandPlacement(const PlacementInput& in, const BoardLayout& layout, BandMemory& memory,
                      PlacedCard& card, int q, QDate sd, PlacementResult& result);

// Height of panel q, or of the board's panels when q has no entry.
int panelHeight(const BoardLayout& layout, int q);

} // namespace zel
