/*
 * Turns the board query's rows into positioned cards in one pass and writes each panel's frame
 * caption and totals into the layout. Consecutive rows on one panel form a run that shares a
 * position counter, card count and minute total. Each card's top comes either from stacking down
 * from 660 twips or from its sticky slot, and unstacked cards then go to TimeBandPlacement and
 * DayBandPlacement with one BandMemory for the whole pass. Warnings collect in the result, and
 * placement stops early when a card falls past the layout's panels or slots.
 */
#include "Placement.h"

#include "BandPlacement.h"
#include "core/WinColour.h"

#include <cmath>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

// Minutes are truncated and negative when `to` is earlier, since QTime::secsTo does not wrap past
// midnight.
int minutesBetween(QTime from, QTime to) {
    return from.secsTo(to) / 60;
}

// The time a card adds to its panel's total.
int cardMinutes(const PlacementInput& in, const CardRow& row) {
    // In a single-day view, a multi-day card counts only its share of the selected day. A card
    // that starts there at 10:00 with dayEnd 17:00 adds 420; one that spans the whole day adds
    // dayStart to dayEnd.
    if (!in.period.isEmpty()) return minutesBetween(row.startTime, row.endTime);
    const QDate selected = in.selectedDate;
    const QDate sd = row.zelStart, ed = row.zelEnd;
    if (sd == ed) return minutesBetween(row.startTime, row.endTime);
    if (sd == selected && ed > selected) return minutesBetween(row.startTime, in.dayEnd);
    if (sd < selected && ed > selected) return minutesBetween(in.dayStart, in.dayEnd);
    if (sd < selected && ed == selected) return minutesBetween(in.dayStart, row.endTime);
    return 0;
}

// For example, 425 gives "Hours 07:05" and -65 gives "Hours -01:05".
QString hoursText(int minutes) {
    const int m = std::abs(minutes);
    return QStringLiteral("Hours ") + (minutes < 0 ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1:%2")
               .arg(m / 60, 2, 10, QLatin1Char('0'))
               .arg(m % 60, 2, 10, QLatin1Char('0'));
}

// The colour texts of the settings are decimal numbers; an empty one is not set.
long colourOf(const CardRow& row, const QString& compColour) {
    const WinColour own(row.colour);
    return row.completed ? WinColour::parse(compColour, own).value() : own.value();
}

// Sticky: the card keeps the slot it was dropped at; cards wanting one slot overlap,
// each 200 twips lower than the one it collides with.
void stickyPlace(const PlacementInput& in, PlacedCard& card, double yCoord,
                 const std::vector<PlacedCard>& earlier) {
    const int S = in.slotSpacing;
    const int n = yCoord <= 950 ? 1 : int(std::ceil((yCoord - 600) / (S / in.zoom)));
    const int line = 600 + n * S;
    card.top = line - S + 20;
    // This walks back only over this panel's cards, so it relies on a panel's rows arriving
    // together. The nearest card whose line is 0 to 50 twips above drops this one 200 below it, so
    // repeated collisions cascade.
    for (auto it = earlier.rbegin(); it != earlier.rend() && it->panel == card.panel; ++it) {
        if (it->tag <= line && line <= it->tag + 50) {
            card.top = it->top + 200;
            break;
        }
    }
    card.tag = line;
}

void afterLastRow(const PlacementInput& in, const BoardLayout& layout, PlacementResult& result) {
    if (!in.timeBanding) return;
    const int S = in.slotSpacing, U = in.bandUnits, B = in.bandCount;
    // For example, 16 bands of 1 unit at spacing 350 need 5600 + 660 = 6260 twips of panel 1.
    if (B * S * U + 660 >= panelHeight(layout, 1))
        result.warnings.push_back(
            {QStringLiteral("There are insufficient slots for time banding, either:") + kNl +
                 QStringLiteral("a) reduce the slot spacing which is currently ") +
                 QString::number(U) + kNl + QStringLiteral("or") + kNl +
                 QStringLiteral("b) increase the slots in your panel to ") + QString::number(B * U),
             {}});
    // The out-of-scope warning is given once, and the flag is cleared in the result.
    if (result.outsideScopePending) {
        result.warnings.push_back(
            {QStringLiteral("Some appointments exist outside the scope of your panel"), {}});
        result.outsideScopePending = false;
    }
}

} // namespace

PlacementResult PlaceCards(const PlacementInput& in, const std::vector<CardRow>& rows,
                           BoardLayout& layout) {
    const int S = in.slotSpacing;
    const int lastPanel = int(layout.panels.size());
    const QString dummy = QStringLiteral("Dummy");

    PlacementResult result;
    result.outsideScopePending = in.outsideScopePending;
    result.cards.reserve(rows.size());
    for (const CardRow& row : rows)
        if (row.zel20 != dummy) ++result.cardCount;

    // Panels left with no cards in this pass lose their earlier counts and totals.
    for (size_t i = 0; i < layout.panels.size(); ++i) {
        layout.panels[i].frameCaption = QString::number(i + 1);
        layout.panels[i].totals.clear();
    }

    BandMemory memory;
    bool black = false;
    int P = 0, position = 0, count = 0, totalMinutes = 0;
    if (!rows.empty()) {
        P = rows.front().owningPanel;
        if (P < 1 || P > in.maxPanels) {
            P = 1;
            black = true;
        }
    }

    for (const CardRow& row : rows) {
        int q = row.owningPanel;
        // This tests the stored panel before out-of-range panels are moved to 1. Any card past the
        // layout returns only the cards placed so far, and the Stack tag is read from the stored
        // panel too.
        if (q > lastPanel) {
            result.needMoreSlots = true;
            return result;
        }
        const PanelInfo* label = layout.panel(q);
        const bool stacked = label && label->tag == QLatin1String("Stack");
        if (q < 1 || q > in.maxPanels) {
            q = 1;
            black = true;
        }
        PanelInfo* panel = q <= lastPanel ? &layout.panels[size_t(q - 1)] : nullptr;

        const bool isDummy = row.zel20 == dummy;
        const bool samePanel = q == P;
        if (samePanel) {
            if (!isDummy) ++count;
        } else {
            count = isDummy ? 0 : 1;
            totalMinutes = 0;
        }
        if (panel) {
            if (in.timeBanding && in.countCards) {
                totalMinutes += cardMinutes(in, row);
                panel->totals = hoursText(totalMinutes);
                panel->totalsVisible = true;
            } else {
                panel->totals.clear();
            }
        }

        int offset = 0;
        if (samePanel) {
            ++position;
            // A run's first card has offset 0. Three slots at spacing 350 put the top at 660 +
            // 1050 = 1710.
            offset = (CardIndex(P, position) - q * 100 - 1) * S;
            if (offset > panelHeight(layout, 1) - 1320) {
                result.needMoreSlots = true;
                return result;
            }
        } else {
            P = row.owningPanel; // as stored, so a card out of range opens its own run
            position = 1;
        }
        const int index = CardIndex(P, position);

        PlacedCard card;
        card.index = index;
        card.position = position;
        card.panel = q;
        card.ref = row.ref;
        card.left = in.cardLeft;
        card.width = in.cardWidth;
        card.height = S - 20;
        if (stacked || !in.useSticky || in.reanalyse)
            card.top = 660 + offset;
        else
            stickyPlace(in, card, row.yCoord, result.cards);

        card.colour = colourOf(row, in.cardCompColour);
        // Only the out-of-range card turns black; the flag is cleared so the next card keeps its
        // own colour.
        if (black) {
            card.colour = 0;
            black = false;
        }
        card.caption = row.display;
        card.hidden = index == in.hiddenIndex;

        if (!stacked) {
            if (in.timeBanding)
                TimeBandPlacement(in, layout, memory, card, q, row.startTime, row.zelStart,
                                  row.zelEnd, row.endTime, result);
            if (in.showDaysVertically && !in.stickyWithinWeek)
                DayBandPlacement(in, layout, memory, card, q, row.zelStart, result);
        }

        card.hover = row.hover;
        card.smallFont = in.smallFonts;
        card.bold = in.boldFont;

        if (panel) {
            // This is rewritten for each card, so the caption ends with the run's final count,
            // e.g. "3  - [5] ".
            if (in.countCards)
                panel->frameCaption = in.zoom < 1
                                          ? QString::number(q) + QStringLiteral("-[") +
                                                QString::number(count) + QStringLiteral("]")
                                          : QString::number(q) + QStringLiteral("  - [") +
                                                QString::number(count) + QStringLiteral("] ");
        }
        result.cards.push_back(std::move(card));
    }

    afterLastRow(in, layout, result);
    return result;
}

QString CardTooltip(const QStringList& hover) {
    if (hover.isEmpty()) return {};
    qsizetype length = 0;
    for (const QString& value : hover)
        length += value.size() + 2;
    QString tip = hover.first();
    tip.reserve(length);
    for (qsizetype i = 1; i < hover.size(); ++i) {
        if (hover[i].isEmpty()) continue;
        // A later value always brings its separator, even when nothing came before it.
        tip += QLatin1String(", ");
        tip += hover[i];
    }
    return tip;
}

void RecordCardRefs(const std::vector<PlacedCard>& cards, std::vector<int>& refs) {
    for (const PlacedCard& card : cards) {
        // Negative indices are skipped. Growing fills new slots with 0, and a later card at the
        // same index overwrites an earlier one.
        if (card.index < 0) continue;
        if (refs.size() <= size_t(card.index)) refs.resize(size_t(card.index) + 1);
        refs[size_t(card.index)] = card.ref;
    }
}

} // namespace zel
