#pragma once

#include "core/Prompter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <memory>
#include <vector>

namespace zel {

// The plain data that flows through a board refresh: the rows the board query selects,
// the structure the layout builds, and the cards the placement positions. The scene only
// draws what these say, and the headless board writes them out as they are.

// One selected card row, read once from the board query.
struct CardRow {
    int ref = 0;            // Zel_Ref
    int owningPanel = 0;    // Owning_Panel as stored (0 and out-of-range values happen)
    long colour = 0;        // Colour
    bool completed = false;
    double yCoord = 0;      // Y_Coord
    QDate zelStart, zelEnd; // dates (invalid when Null)
    QTime startTime, endTime;
    QString zel20;          // "Dummy" marks a placeholder card
    QStringList display;    // values of the display fields, in order (empty text for Null)
    QStringList hover;      // values of the hover fields, in order; a field the query lacks is skipped
};

// One panel of the built board (index 1..PanelCount).
struct PanelInfo {
    int panel = 0;
    QString name;           // lblPanel caption
    QString tag;            // "Stack" for a stacked panel
    long labelColour = 16777215;
    long frameColour = -1;  // -1: the frame's own grey
    QString frameCaption;   // fraPanel caption: the number, with the count when counted
    QString totals;         // lblTotTime caption
    bool totalsVisible = false;
    int left = 0, top = 1200, width = 0, height = 0; // on the canvas, twips
};

// A labelled time line (or day line) across the canvas.
struct TimeLine {
    int y = 0;              // canvas twips
    QString left, right;    // lblTime and lblTimeRight captions
    int labelHeight = 0;
};

struct RefreshMemo; // board/RefreshCache.h

// What the last refresh drew from a layout, so that a refresh of an unchanged board need
// not draw it again. A copied layout starts without one: nothing has been drawn from it.
class RefreshMemoSlot {
public:
    RefreshMemoSlot();
    ~RefreshMemoSlot();
    RefreshMemoSlot(const RefreshMemoSlot&);
    RefreshMemoSlot& operator=(const RefreshMemoSlot&);
    RefreshMemoSlot(RefreshMemoSlot&&) noexcept;
    RefreshMemoSlot& operator=(RefreshMemoSlot&&) noexcept;

    std::unique_ptr<RefreshMemo> memo;
};

// The structure of the board window, built once per load, arranged at every resize.
struct BoardLayout {
    std::vector<PanelInfo> panels; // panels[i - 1] is panel i
    std::vector<double> slotLineY; // y of slot line j (1..SlotCount) inside a panel
    int slotLineX1 = 0, slotLineX2 = 0;
    long slotColour = 4210752;
    std::vector<TimeLine> timeLines;
    QString title;                 // lblSystem and its shadow
    int titleX = 0, titleY = 200;
    int canvasWidth = 0, canvasHeight = 0;
    int panelHeight = 0;           // SlotCount * SlotSpacing + 1320
    int panelOneLeft = 0;          // L, for scrolling
    RefreshMemoSlot lastRefresh;

    const PanelInfo* panel(int i) const {
        return i >= 1 && i <= int(panels.size()) ? &panels[size_t(i - 1)] : nullptr;
    }
    PanelInfo* panel(int i) {
        return i >= 1 && i <= int(panels.size()) ? &panels[size_t(i - 1)] : nullptr;
    }
};

// A card's index on the board is its panel * 100 + its position in the panel (1, 2, 3, ...).
// Position 100 gives the next panel's round hundred, which that panel's own cards never use
// (they start at 1), so the panel is read back from one below the index. A panel has a
// hundred indexes: a card beyond them would take one of the next panel's.
constexpr int kCardsPerPanel = 100;
constexpr int CardIndex(int panel, int position) {
    return panel * kCardsPerPanel + position;
}
constexpr int PanelOfCardIndex(int index) {
    return (index - 1) / kCardsPerPanel;
}

// One card as the placement puts it on the board.
struct PlacedCard {
    int index = 0;          // CardIndex(panel of its run, position)
    int position = 0;       // in its panel's run of cards: 1, 2, 3, ...
    int panel = 0;          // the panel it is drawn in
    int ref = 0;
    int left = 0, top = 0, width = 0, height = 0; // inside the panel, twips
    QStringList caption;    // one line per display field
    long colour = 0;        // back colour; black for a card out of range
    QStringList hover;      // its hover values; CardTooltip joins them when a tip is shown
    bool bold = false;
    bool smallFont = false;
    bool reminder = false;
    bool hidden = false;    // its card window is open: it stays off the board
    int tag = 0;            // sticky: the slot line below it
};

struct PlacementResult {
    std::vector<PlacedCard> cards;
    int cardCount = 0;      // rows less "Dummy" ones
    std::vector<PromptCall> warnings; // the band warnings, for the refresh to give
    bool needMoreSlots = false;       // a card had no room: the placement stopped there
    bool outsideScopePending = false; // a card below its panel's end not yet warned of
};

// What a refresh draws on: the board window's scene, or the headless board's.
class BoardSurface {
public:
    virtual ~BoardSurface() = default;
    // The built structure; a refresh updates the panel captions and totals in place.
    virtual BoardLayout& layout() = 0;
    // Replaces every card item with these cards (a card marked hidden, its card window open,
    // stays off the board) and shows the panels' captions and totals from layout().
    virtual void showCards(const PlacementResult& placement) = 0;
    // "Stop Ripple of Cards": the whole board window is loaded again instead.
    virtual void rebuild() = 0;
};

} // namespace zel
