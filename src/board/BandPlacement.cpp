/*
 * Places a card vertically in a board panel, either by time band or by weekday. Both functions
 * turn the card into a slot index, start, counting bandUnits slots per band, and set top to 660
 * plus slotSpacing pixels per slot. BandMemory carries the previous card's panel, start slot, end
 * and stack count between calls, so a card is compared only with the card placed just before it.
 * Every problem becomes a warning in result rather than an error.
 */
#include "BandPlacement.h"

#include "core/ReportError.h"
#include "core/Rounding.h"
#include "db/DbError.h"
#include "db/JetDate.h"

#include <QLocale>
#include <cmath>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

// Whole minutes from `from` to `to`, negative when `to` is earlier.
int minutesBetween(QTime from, QTime to) {
    // secsTo stays within one day, and the division truncates toward zero, so 90 seconds counts as
    // 1 minute.
    return from.secsTo(to) / 60;
}

QString slotSpacingWarning(int covering, const QString& at) {
    return QStringLiteral("You need to increase your slot spacing - see settings") + kNl +
           QStringLiteral("you already have ") + QString::number(covering) +
           (covering == 1 ? QStringLiteral(" appointment ") : QStringLiteral(" appointments ")) +
           QStringLiteral("covering ") + at;
}

} // namespace

int panelHeight(const BoardLayout& layout, int q) {
    // A panel's own positive height wins over the layout default; a missing panel uses the
    // default.
    if (const PanelInfo* p = layout.panel(q); p && p->height > 0) return p->height;
    return layout.panelHeight;
}

void TimeBandPlacement(const PlacementInput& in, const BoardLayout& layout, BandMemory& memory,
                       PlacedCard& card, int q, QTime st, QDate sd, QDate ed, QTime et,
                       PlacementResult& result) {
    const int S = in.slotSpacing;
    const int U = in.bandUnits;
    const int B = in.bandCount;
    const QTime ds = in.dayStart;
    const int bl = in.bandLength.hour() * 60 + in.bandLength.minute();
    const bool block = in.blockTime;
    const auto timeText = [&in](QTime t) { return in.locale.toString(t, QLocale::ShortFormat); };
    const auto dateText = [&in](QDate d) { return in.locale.toString(d, QLocale::ShortFormat); };
    const auto warn = [&result](const QString& text, const QString& title = {},
                                Prompter::Icon icon = Prompter::NoIcon) {
        result.warnings.push_back({text, title, icon});
    };

    // Both values divide below; when either is zero or less, the card is left unplaced and memory
    // untouched, with an unexpected-error message.
    if (bl <= 0 || U <= 0) {
        result.warnings.push_back(UnexpectedErrorMessage(
            DbError(11, QStringLiteral("Division by zero"), QStringLiteral("ZelCards")),
            QStringLiteral("Time Band Position")));
        return;
    }

    // Whole bands from day start, times units. E.g. day start 08:00, card at 10:30, 60-minute
    // bands and 2 units: 150/60 = 2, so start = 4.
    int start = U * (minutesBetween(ds, st) / bl);
    double end = 0;
    if (block) {
        // The end keeps fractions: an end of 11:15 gives 2*195/60 = 6.5 slots.
        end = double(U) * minutesBetween(ds, et) / bl;
        if (in.period.isEmpty()) {
            const QDate selected = in.selectedDate;
            // Cards spilling across the selected day are clipped to the board: an earlier start
            // goes to slot 0, and a later end goes past the last slot.
            if (sd < selected) start = 0;
            if (ed > selected)
                end = B * U + 1;
            else if (ed == selected && et < ds)
                end = 1;
        } else if (sd < ed && st > et) {
            warn(QStringLiteral("A Card in panel ") + QString::number(q) +
                     QStringLiteral(" has the following settings:") + kNl +
                     QStringLiteral("Start date: ") + dateText(sd) + QStringLiteral(" End date: ") +
                     dateText(ed) + kNl + QStringLiteral("Start time: ") + timeText(st) +
                     QStringLiteral(" End time: ") + timeText(et) + kNl + kNl +
                     QStringLiteral("In a period view dates should be the same") + kNl +
                     QStringLiteral("and End time should be later than Start Time.") + kNl +
                     QStringLiteral("The Card has been expanded to make it more visible"),
                 QStringLiteral("Incorrect Dates or Times on a Card"), Prompter::Information);
            start = 0;
            end = B + 1;
        }
    }

    if (st < ds) {
        start = 0;
        warn(QStringLiteral("You have an appointment at ") + timeText(st) +
                 QStringLiteral(" that's earlier than your start time"),
             {}, Prompter::Information);
    }

    // When the slot lies beyond the last band, the card is parked at the panel's bottom instead of
    // off the board.
    if (double(start) / U > B - 1) {
        warn(QStringLiteral("You need to increase your time bands - see Settings ") + kNl +
             QStringLiteral("You have appointments at ") + timeText(st));
        card.top = panelHeight(layout, q) - S;
        card.height = S - 20;
    } else {
        if (block && memory.prevPanel == q && start < memory.prevEnd) {
            const PanelInfo* panel = layout.panel(q);
            warn(QStringLiteral(
                     "You have conflicts - some cards start before others have finished") +
                     kNl + QStringLiteral("See the card at ") + timeText(st) +
                     QStringLiteral(" in panel ") + QString::number(q) + QStringLiteral(" - ") +
                     (panel ? panel->name : QString()),
                 QStringLiteral("Time conflicts"), Prompter::Warning);
        }

        // Cards on the same slot of the same panel stack into the band's spare slots. With U = 2,
        // the second card at slot 4 moves to 5, and a third stays at 4 with a warning.
        if (memory.prevPanel == q && memory.prevStart == start) {
            if (memory.covering < U) {
                start += memory.covering;
                ++memory.covering;
            } else {
                warn(slotSpacingWarning(memory.covering, timeText(st)));
            }
        } else {
            memory.covering = 1;
            memory.prevStart = start;
            if (block) memory.prevEnd = end;
        }
        card.top = 660 + S * start;

        if (block) {
            // Height spans the fractional end, e.g. S = 100, start 4 and end 6.5 give 250; a
            // negative height leaves the card's height as it was.
            const double height = S * (end - start);
            if (height < 0)
                warn(QStringLiteral("There is a card in panel ") + QString::number(q) +
                         QStringLiteral(" Starting at ") + timeText(st) +
                         QStringLiteral(" and Ending at ") + timeText(et) + kNl +
                         QStringLiteral("This needs to be corrected as End is before Start so the "
                                        "card can not be stretched"),
                     QStringLiteral("Is End Time before Start Time?"), Prompter::Warning);
            else
                card.height = roundEven(height);
        } else {
            card.height = S - 20;
        }
    }

    memory.prevPanel = q;
    // This check uses the stacked slot, so a card pushed down by stacking can also mark the
    // placement as running out of the panel.
    if (660 + S * start > panelHeight(layout, q)) result.outsideScopePending = true;
}

void DayBandPlacement(const PlacementInput& in, const BoardLayout& layout, BandMemory& memory,
                      PlacedCard& card, int q, QDate sd, PlacementResult& result) {
    const int S = in.slotSpacing;
    const int U = in.bandUnits;

    // The slot comes from the weekday counted from firstDayOfWeek, e.g. the third day with U = 2
    // gives slot 4.
    int start = U * (datePart(u"w", sd, in.firstDayOfWeek) - 1);
    if (memory.prevPanel == q && memory.prevStart == start) {
        if (memory.covering < U)
            start += memory.covering;
        else
            result.warnings.push_back(
                {slotSpacingWarning(memory.covering, in.locale.toString(sd, QLocale::ShortFormat)),
                 {}});
        // Here the stack count grows even past U, so later warnings report the true number of
        // cards.
        ++memory.covering;
    } else {
        memory.covering = 1;
        memory.prevStart = start;
    }
    card.top = 660 + S * start;
    card.height = S - 20;

    memory.prevPanel = q;
    if (660 + S * start > panelHeight(layout, q)) result.outsideScopePending = true;
}

} // namespace zel
