#pragma once

#include "core/AppContext.h"
#include "board/BoardModel.h"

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
// asks for, in panel q. May show the band warnings.
void TimeBandPlacement(AppContext& ctx, const BoardLayout& layout, BandMemory& memory,
                       PlacedCard& card, int q, QTime st, QDate sd, QDate ed, QTime et);

// Moves `card` to the slots of the weekday of sd (days shown down the panels).
void DayBandPlacement(AppContext& ctx, const BoardLayout& layout, BandMemory& memory,
                      PlacedCard& card, int q, QDate sd);

// Height of panel q, or of the board's panels when q has no entry.
int panelHeight(const BoardLayout& layout, int q);

} // namespace zel
