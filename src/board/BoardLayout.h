#pragma once

#include "core/AppContext.h"
#include "board/BoardModel.h"
#include "core/WinColour.h"

namespace zel {

// Windows colour numbers the board paints with.
inline constexpr long kWhite = WinColour::kWhite;
inline constexpr long kRed = 255;
inline constexpr long kDefaultSlotColour = 4210752;

// The structure of the board from the loaded settings and the rows of tblPanel: panels with
// their names, "Stack" tags and label colours, the slot lines, the time or day lines with
// their captions, and the title. Sets ctx.options.DayLabelsShown when the day lines are
// drawn. Throws DbError.
BoardLayout BuildBoardLayout(AppContext& ctx);

// The scroll bars as ArrangeBoard leaves them; all sizes in twips.
struct ScrollRanges {
    bool applied = false; // false when the window was too small to arrange the bars
    bool hVisible = false, vVisible = false;
    int hMax = 0, hSmall = 1, hLarge = 1;
    int vMax = 0, vSmall = 1, vLarge = 1;
    int viewportWidth = 0, viewportHeight = 0;
};

// Places the panels, titles, canvas and time lines for a board window of outer width
// `windowWidth` and inner size `innerWidth` x `innerHeight` (twips), and works out the
// scroll bars. Runs at every resize; the cards move with their panels.
ScrollRanges ArrangeBoard(const BoardSettings& board, const BoardOptions& options,
                          BoardLayout& layout, int windowWidth, int innerWidth, int innerHeight);

// Names the date each panel stands for in a week or month view, or the week in the year
// layouts, and marks the selected date's panel red. Nothing happens without a period view.
// A panel that cannot be labelled keeps its label; other errors are reported.
void PopulatePanelLabels(AppContext& ctx, BoardLayout& layout);

// The first panel that stands for a date: 2 with Ignore Panel 1 (unless days run down the
// panels), else 1.
int FirstDatePanel(const BoardOptions& options);

} // namespace zel
