#include "Placement.h"

#include "BandPlacement.h"
#include "core/WinColour.h"

#include <cmath>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

int minutesBetween(QTime from, QTime to) {
    return from.secsTo(to) / 60;
}

// The time a card adds to its panel's total.
int cardMinutes(const AppContext& ctx, const CardRow& row) {
    if (!ctx.view.Period.isEmpty()) return minutesBetween(row.startTime, row.endTime);
    const QDate selected = ctx.view.SelectedDate;
    const QDate sd = row.zelStart, ed = row.zelEnd;
    if (sd == ed) return minutesBetween(row.startTime, row.endTime);
    if (sd == selected && ed > selected) return minutesBetween(row.startTime, ctx.board.End_Time);
    if (sd < selected && ed > selected)
        return minutesBetween(ctx.board.Start_Time, ctx.board.End_Time);
    if (sd < selected && ed == selected) return minutesBetween(ctx.board.Start_Time, row.endTime);
    return 0;
}

QString hoursText(int minutes) {
    const int m = std::abs(minutes);
    return QStringLiteral("Hours ") + (minutes < 0 ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1:%2")
               .arg(m / 60, 2, 10, QLatin1Char('0'))
               .arg(m % 60, 2, 10, QLatin1Char('0'));
}

bool reminderDue(const AppContext& ctx, const CardRow& row) {
    if (!ctx.board.Use_Date || !ctx.options.RemindMe || row.completed) return false;
    const QDateTime now = ctx.clock.now();
    if (row.zelStart != now.date()) return false;
    const QDateTime start(now.date(), row.startTime);
    return now > start.addMSecs(-qint64(ctx.options.RefreshIntervalMs)) && now < start.addSecs(120);
}

QString tooltipText(const QStringList& hover) {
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

// The colour texts of the settings are decimal numbers; an empty one is not set.
long colourOf(const CardRow& row, const QString& compColour) {
    const WinColour own(row.colour);
    return row.completed ? WinColour::parse(compColour, own).value() : own.value();
}

// Sticky: the card keeps the slot it was dropped at; cards wanting one slot overlap,
// each 200 twips lower than the one it collides with.
void stickyPlace(const AppContext& ctx, PlacedCard& card, double yCoord,
                 const std::vector<PlacedCard>& earlier) {
    const int S = ctx.board.SlotSpacing;
    const int n = yCoord <= 950 ? 1 : int(std::ceil((yCoord - 600) / (S / ctx.options.Zoom)));
    const int line = 600 + n * S;
    card.top = line - S + 20;
    for (auto it = earlier.rbegin(); it != earlier.rend() && it->panel == card.panel; ++it) {
        if (it->tag <= line && line <= it->tag + 50) {
            card.top = it->top + 200;
            break;
        }
    }
    card.tag = line;
}

void afterLastRow(AppContext& ctx, const BoardLayout& layout) {
    if (!ctx.board.Time_banding) return;
    const int S = ctx.board.SlotSpacing, U = ctx.board.Time_banding_units, B = ctx.board.BandCount;
    if (B * S * U + 660 >= panelHeight(layout, 1))
        ctx.prompter.message(
            QStringLiteral("There are insufficient slots for time banding, either:") + kNl +
            QStringLiteral("a) reduce the slot spacing which is currently ") + QString::number(U) +
            kNl + QStringLiteral("or") + kNl +
            QStringLiteral("b) increase the slots in your panel to ") + QString::number(B * U));
    if (ctx.view.OutsideScope) {
        ctx.prompter.message(
            QStringLiteral("Some appointments exist outside the scope of your panel"));
        ctx.view.OutsideScope = false;
    }
}

} // namespace

PlacementResult PlaceCards(AppContext& ctx, const std::vector<CardRow>& rows, BoardLayout& layout) {
    const BoardSettings& b = ctx.board;
    const BoardOptions& o = ctx.options;
    const int S = b.SlotSpacing;
    const int lastPanel = int(layout.panels.size());
    const QString dummy = QStringLiteral("Dummy");

    PlacementResult result;
    result.cards.reserve(rows.size());
    for (const CardRow& row : rows)
        if (row.zel20 != dummy) ++result.cardCount;

    for (size_t i = 0; i < layout.panels.size(); ++i) {
        layout.panels[i].frameCaption = QString::number(i + 1);
        layout.panels[i].totals.clear();
    }
    ctx.view.ReminderDue = false;

    BandMemory memory;
    bool black = false;
    int P = 0, position = 0, count = 0, totalMinutes = 0;
    if (!rows.empty()) {
        P = rows.front().owningPanel;
        if (P < 1 || P > b.MaxPanels) {
            P = 1;
            black = true;
        }
    }

    for (const CardRow& row : rows) {
        int q = row.owningPanel;
        if (q > lastPanel) {
            ctx.view.NeedMoreSlots = true;
            return result;
        }
        const PanelInfo* label = layout.panel(q);
        const bool stacked = label && label->tag == QLatin1String("Stack");
        if (q < 1 || q > b.MaxPanels) {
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
            if (b.Time_banding && o.CountCards) {
                totalMinutes += cardMinutes(ctx, row);
                panel->totals = hoursText(totalMinutes);
                panel->totalsVisible = true;
            } else {
                panel->totals.clear();
            }
        }

        int offset = 0;
        if (samePanel) {
            ++position;
            offset = (CardIndex(P, position) - q * 100 - 1) * S;
            if (offset > panelHeight(layout, 1) - 1320) {
                ctx.view.NeedMoreSlots = true;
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
        card.left = b.CardLeft;
        card.width = b.CardWidth;
        card.height = S - 20;
        if (stacked || !b.UseSticky || ctx.session.ReanalyseMode)
            card.top = 660 + offset;
        else
            stickyPlace(ctx, card, row.yCoord, result.cards);

        card.colour = colourOf(row, b.CardCompColour);
        if (black) {
            card.colour = 0;
            black = false;
        }
        if (reminderDue(ctx, row)) {
            card.reminder = true;
            ctx.view.ReminderDue = true;
        }
        card.caption = row.display;

        if (index >= 0) {
            if (ctx.view.CardRefs.size() <= size_t(index))
                ctx.view.CardRefs.resize(size_t(index) + 1);
            ctx.view.CardRefs[size_t(index)] = row.ref;
        }

        if (!stacked) {
            if (b.Time_banding)
                TimeBandPlacement(ctx, layout, memory, card, q, row.startTime, row.zelStart,
                                  row.zelEnd, row.endTime);
            if (o.ShowDaysVertically && !o.StickyWithinWeek)
                DayBandPlacement(ctx, layout, memory, card, q, row.zelStart);
        }

        card.tooltip = tooltipText(row.hover);
        card.smallFont = o.SmallFonts;
        card.bold = o.BoldFont;

        if (panel) {
            if (o.CountCards)
                panel->frameCaption = o.Zoom < 1
                                          ? QString::number(q) + QStringLiteral("-[") +
                                                QString::number(count) + QStringLiteral("]")
                                          : QString::number(q) + QStringLiteral("  - [") +
                                                QString::number(count) + QStringLiteral("] ");
        }
        result.cards.push_back(std::move(card));
    }

    afterLastRow(ctx, layout);
    return result;
}

} // namespace zel
