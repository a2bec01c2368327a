#pragma once

#include "board/BoardModel.h"
#include "core/Prompter.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <vector>

namespace zel {

// Everything the placement reads apart from the rows and the layout. Two refreshes with equal
// inputs, rows and layouts place the same cards with the same warnings.
struct PlacementInput {
    // The board's settings.
    int maxPanels = 20;
    int slotSpacing = 350;
    int cardLeft = 25, cardWidth = 1700;
    int firstDayOfWeek = 2;
    bool useSticky = false;
    QString cardCompColour; // a decimal colour number; empty when not set
    bool timeBanding = false;
    QTime bandLength = QTime(0, 30);
    int bandUnits = 1, bandCount = 0;
    QTime dayStart = QTime(9, 0), dayEnd = QTime(17, 0);
    // The user's options.
    bool showDaysVertically = false, stickyWithinWeek = false, blockTime = false;
    bool countCards = false, smallFonts = false, boldFont = false;
    double zoom = 1.0;
    // The view.
    QString period;
    QDate selectedDate;
    bool reanalyse = false;
    int hiddenIndex = 0; // the card whose card window is open
    bool outsideScopePending = false;
    QLocale locale; // dates and times in the warnings

    bool operator==(const PlacementInput&) const = default;
};

// Turns the selected rows, in the order of the board query, into placed cards: panel,
// index, geometry, colour, caption, hover values and fonts; the card of input.hiddenIndex is
// marked hidden. Writes the panel frame captions and totals into `layout` and returns the
// band warnings in the order they arose. Stops early, with needMoreSlots set, at the first
// card that has no room on the board. Reminders are not marked: they depend on the time.
PlacementResult PlaceCards(const PlacementInput& input, const std::vector<CardRow>& rows,
                           BoardLayout& layout);

// The tip of a card with these hover values: the values joined by ", ", empty ones left out.
// Made only when a tip is shown: a refresh places thousands of cards and shows few tips.
QString CardTooltip(const QStringList& hover);

// Writes each placed card's reference at its index in `refs`, growing it when needed.
void RecordCardRefs(const std::vector<PlacedCard>& cards, std::vector<int>& refs);

} // namespace zel
