/*
 * Handles moving cards by drag and drop, double-clicks on a panel, inserting or deleting a slot
 * row, and the edge-scroll step. DropCard and InsertOrDeleteRow are conversations: each awaits
 * PromptCalls for the user and returns its outcome. DropCard checks refusals, resolves the card
 * from the view index and checks whether another user holds it. It then maps the drop height to a
 * time band with PointToBand, which sets ClickedY and ClickedBandStart for placeCard to read. Last
 * it writes the card row, records the move for undo, and resets the click state through
 * finishDrop.
 */
#include "DragDrop.h"

#include "card/PanelDate.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "db/Recordset.h"
#include "store/CardStore.h"
#include "store/OpenCardMarks.h"
#include "undo/CardChanges.h"
#include "undo/History.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace zel {

namespace {

constexpr double kFirstSlotY = 950; // the first card's height on a plain board
constexpr double kSlotsTop = 600;   // slot line 0 inside a panel

const QString kNl = QStringLiteral("\n");

// An invalid time counts as 0 minutes, so a card with no valid times keeps a duration of 0.
int minutesOf(const QTime& t) {
    return t.isValid() ? t.hour() * 60 + t.minute() : 0;
}

// Rows of S twips, U rows to a time band; a board without banding still has U = 1.
int slotSpacing(const AppContext& ctx) {
    // Clamped to at least 1 because both values divide y offsets in PointToBand and placeCard.
    return std::max(1, ctx.board.SlotSpacing);
}
int bandUnits(const AppContext& ctx) {
    return std::max(1, ctx.board.Time_banding_units);
}

// Plain boards at full size keep cards below the panel's name.
double clampToFirstSlot(const AppContext& ctx, double y) {
    // Only a board without time banding at zoom exactly 1.0 is clamped; for example y = 700
    // becomes 950, while a banded board keeps 700.
    if (y < kFirstSlotY && !ctx.board.Time_banding && ctx.options.Zoom == 1.0) return kFirstSlotY;
    return y;
}

// Why the user may not move cards at all.
std::optional<PromptCall> dropRefusal(const AppContext& ctx) {
    // Re-analyse mode is tested before read-only permissions, so a read-only user in re-analyse
    // mode sees the re-analyse message.
    if (ctx.session.ReanalyseMode)
        return PromptCall{QStringLiteral("It is inadvisable to Drag ZelCards in Re Analyse mode"),
                          QStringLiteral("Sorry No Drag and Drop in Flip mode")};
    if (ctx.session.Strength.readOnly())
        return PromptCall{QStringLiteral("Your permissions are for Read Only") + kNl +
                              QStringLiteral("You can not move ZelCards around") + kNl +
                              QStringLiteral("If this is incorrect please contact your "
                                             "administrator."),
                          QStringLiteral("Move ZelCards Denied"), Prompter::Warning};
    return std::nullopt;
}

std::optional<PromptCall> otherUserHasCard(AppContext& ctx, Connection& db) {
    // Any holder name the open-card marks return refuses the drop, and that name leads the
    // warning.
    const std::optional<QString> holder =
        OpenCardMarks(db, ctx.session.LoginId).holder(ctx.card.CardRef);
    if (!holder) return std::nullopt;
    return PromptCall{*holder + QStringLiteral(" has this ZelCard #") +
                          QString::number(ctx.card.CardRef) + QStringLiteral(" open"),
                      QStringLiteral("Another user has the card open"), Prompter::Warning};
}

PromptCall changedMeanwhile(int ref) {
    return {QStringLiteral("ZelCard #") + QString::number(ref) +
                QStringLiteral(" has been changed by another user since your board showed it.") +
                kNl +
                QStringLiteral("It has not been moved; the board now shows the card as it is."),
            QStringLiteral("Card changed by another user"), Prompter::Warning};
}

// Writes the dropped card's new place into `row`, the card's own row. Returns what the user
// is told about it, in order.
std::vector<PromptCall> placeCard(AppContext& ctx, Recordset& row, int panel, double y) {
    std::vector<PromptCall> notes;
    const QDate selected = ctx.view.SelectedDate;
    const QTime start = timeOf(row.value(QStringLiteral("Start_Time")));
    const QTime end = timeOf(row.value(QStringLiteral("End_Time")));
    // A time difference reads as its size whichever way round it runs.
    const int duration = std::abs(minutesOf(end) - minutesOf(start));
    const QDate zelStart = dateOf(row.value(QStringLiteral("Zel_Start")));
    const QDate zelEnd = dateOf(row.value(QStringLiteral("Zel_End")));
    // Number of days from Zel_Start to Zel_End, or 0 when either date is invalid; setDates keeps
    // it, so a card on the 3rd–5th (span 2) moved to the 10th ends on the 12th.
    const qint64 span = zelStart.isValid() && zelEnd.isValid() ? zelStart.daysTo(zelEnd) : 0;
    const auto setDates = [&](const QDate& from) {
        row.setValue(QStringLiteral("Zel_Start"), from);
        row.setValue(QStringLiteral("Zel_End"), from.addDays(span));
    };

    const BoardOptions& o = ctx.options;
    // A single-date view with Ignore Panel 1 on a dated board puts the card on the selected date;
    // on panel 1 only Zel_Start moves and Zel_End keeps its stored value.
    if (ctx.view.DateOperator == QLatin1String(" = ") && o.IgnorePanelOne && ctx.board.Use_Date &&
        !o.StickyWithinWeek) {
        row.setValue(QStringLiteral("Zel_Start"), selected);
        if (panel > 1) row.setValue(QStringLiteral("Zel_End"), selected.addDays(span));
    }
    row.setValue(QStringLiteral("Owning_Panel"), panel);

    // The new start is the band PointToBand found for the drop; the end keeps the old duration, so
    // 9:00–10:30 dropped on the 14:00 band becomes 14:00–15:30.
    if (ctx.board.Time_banding) {
        row.setValue(QStringLiteral("Start_Time"), ctx.card.ClickedBandStart);
        row.setValue(QStringLiteral("End_Time"), ctx.card.ClickedBandStart.addSecs(duration * 60));
    }

    const QString& period = ctx.view.Period;
    // The panel's deduced date is used only when it stays in the selected month (period "m") or in
    // the selected year (period "y" on boards with more than 50 panels); otherwise a note is
    // queued and the dates stay.
    if (o.DeduceDate && !period.isEmpty()) {
        const QDate target = PanelDate(ctx, panel);
        if (target.isValid()) {
            if (ctx.board.MaxPanels > 50 && period == QLatin1String("y") &&
                target.year() != selected.year())
                notes.push_back(
                    {QStringLiteral("This moves into the next Year, the DATE will NOT be DEDUCED"),
                     {}});
            else if (period == QLatin1String("m") &&
                     (target.month() != selected.month() || target.year() != selected.year()))
                notes.push_back(
                    {QStringLiteral("This moves into the next month, the DATE will NOT be DEDUCED"),
                     {}});
            else
                setDates(target);
        }
    }

    row.setValue(QStringLiteral("X_Coord"), 0);
    double stored = y;
    // Zoomed heights are scaled back about the slot top: at zoom 0.5 a drop at 900 is stored as
    // (900 − 600) / 0.5 + 600 = 1200, and anything at or below 950 is stored as 950.
    if (o.Zoom != 1.0) {
        stored = (y - kSlotsTop) / o.Zoom + kSlotsTop;
        if (stored <= kFirstSlotY) stored = kFirstSlotY;
    }
    row.setValue(QStringLiteral("Y_Coord"), qint64(std::nearbyint(stored)));

    // Runs after the date steps above, so on a vertical-days board its date wins; with S = 300, U
    // = 1 and ClickedY = 1500, h = 1 + floor(900 / 300) = 4, and the card moves to row 4 of the
    // selected date's week.
    if (o.ShowDaysVertically && !o.StickyWithinWeek) {
        const int h =
            1 +
            int(std::floor((ctx.card.ClickedY - kSlotsTop) / slotSpacing(ctx) / bandUnits(ctx)));
        if (h < 8)
            setDates(selected.addDays(h - BoardWeekday(ctx, selected)));
        else
            notes.push_back(
                {QStringLiteral("This would take you into next week - date not changed"),
                 {},
                 Prompter::Information});
    }
    return notes;
}

const QString kRowTitle = QStringLiteral("Insert or Delete a row");

PromptCall rowGoOnQuestion() {
    return {QStringLiteral("This action will 'INSERT' or 'DELETE' a row at this position, do you "
                           "wish to continue?"),
            kRowTitle, Prompter::Critical, Prompter::Yes | Prompter::No};
}

PromptCall insertOrDeleteQuestion() {
    return {QStringLiteral("YES to Insert NO to Delete"), kRowTitle, Prompter::NoIcon,
            Prompter::Yes | Prompter::No | Prompter::Cancel};
}

// Reached after every drop that passed the refusals, saved or changed, but not after a DbError;
// clearing ClickedY and CardRef leaves no stale click for the next action.
void finishDrop(AppContext& ctx) {
    ctx.card.ClickedY = 0;
    ctx.card.CardRef = 0;
    ctx.controller.refresh();
    ctx.controller.resumeRefresh();
}

} // namespace

// Example: Start 8:00, interval 0:30, S = 300, U = 2, y = 1800 gives offset (1200 / 300 / 2) × 30
// = 60, band 2 and a band start of 9:00. The interval cancels out of the band number, and seconds
// are dropped.
void PointToBand(AppContext& ctx, double y) {
    y = clampToFirstSlot(ctx, y);
    ctx.card.ClickedY = y;
    const QTime interval = ctx.board.Time_banding_int;
    const int intervalMinutes = std::max(1, minutesOf(interval));
    const double offset = (y - kSlotsTop) / slotSpacing(ctx) / bandUnits(ctx) * intervalMinutes;
    const int band = int(std::floor(offset / intervalMinutes));
    const QTime start = ctx.board.Start_Time.addSecs(qint64(band) * intervalMinutes * 60);
    ctx.card.ClickedBandStart = QTime(start.hour(), start.minute());
}

// Any DbError, including one from the row write, is kept and reported after the try block, and the
// drop then returns Failed without finishDrop.
Conversation<PromptCall, DropOutcome> DropCard(AppContext& ctx, int index, int panel, double y) {
    std::optional<DbError> failure;
    try {
        if (const std::optional<PromptCall> refusal = dropRefusal(ctx)) {
            co_await *refusal;
            co_return DropOutcome::Refused;
        }
        const std::vector<int>& refs = ctx.view.CardRefs;
        // An index outside the view's card list leaves CardRef at 0.
        ctx.card.CardRef = index >= 0 && size_t(index) < refs.size() ? refs[size_t(index)] : 0;
        Connection& db = EnsureConnectionOpen(ctx);
        if (const std::optional<PromptCall> held = otherUserHasCard(ctx, db)) {
            co_await *held;
            co_return DropOutcome::Refused;
        }

        // placeCard gets this clamped y; PointToBand clamps again, which changes nothing.
        y = clampToFirstSlot(ctx, y);
        PointToBand(ctx, y);

        const std::unique_ptr<Recordset> row = CardStore(db).row(ctx.card.CardRef);
        bool changed = row->eof(); // deleted since the board showed it
        if (!changed) {
            // The image taken before placeCard edits the row is paired with the image after the
            // write for the undo entry.
            const CardImage found = ImageOf(*row);
            // The row stays read while the user reads these: a change saved meanwhile is caught.
            const std::vector<PromptCall> notes = placeCard(ctx, *row, panel, y);
            for (const PromptCall& note : notes)
                co_await note;
            changed = !WriteCardRow(*row);
            if (!changed)
                RecordCardChanges(ctx,
                                  QStringLiteral("Move ZelCard #") + QString::number(found.ref),
                                  {{found.ref, found, ImageOf(*row)}});
        }
        // Covers both a row deleted since the board showed it and a write WriteCardRow refused.
        if (changed) co_await changedMeanwhile(ctx.card.CardRef);
        finishDrop(ctx);
        co_return changed ? DropOutcome::Changed : DropOutcome::Saved;
    } catch (const DbError& e) {
        failure = e;
    }
    ReportError(ctx, *failure, QStringLiteral("During Drag and Drop"));
    co_return DropOutcome::Failed;
}

// ClickedPanel is set even when creation is refused; only an allowed double-click clears CardRef
// to 0.
std::optional<PromptCall> PanelDoubleClick(AppContext& ctx, int panel) {
    ctx.card.ClickedPanel = panel;
    if (ctx.session.ReanalyseMode)
        return PromptCall{QStringLiteral("It is inadvisable to Create ZelCards in Re Analyse mode"),
                          QStringLiteral("Sorry No Creation during Flip mode")};
    ctx.card.CardRef = 0;
    return std::nullopt;
}

// Floors to the slot line above: with S = 300, ClickedY = 1750 gives floor(1150 / 300) = 3, so 3 ×
// 300 + 600 = 1500.
void SnapClickedY(AppContext& ctx) {
    const int S = slotSpacing(ctx);
    ctx.card.ClickedY = std::floor((ctx.card.ClickedY - kSlotsTop) / S) * S + kSlotsTop;
}

Conversation<PromptCall, bool> InsertOrDeleteRow(AppContext& ctx) {
    const int S = slotSpacing(ctx);
    // The snap happens before the permission check, so ClickedY is snapped even when the action is
    // not allowed.
    SnapClickedY(ctx);
    if (!IsSuperuser(ctx.session.LoginId) || !ctx.board.UseSticky) co_return false;
    if (co_await rowGoOnQuestion() != Prompter::Yes) co_return false;
    const int answer = co_await insertOrDeleteQuestion();
    // Yes inserts (cards from the snapped line move down by S), No deletes (they move up by S);
    // Cancel or any other answer stops.
    if (answer != Prompter::Yes && answer != Prompter::No) co_return false;
    const int shift = answer == Prompter::Yes ? S : -S;
    try {
        CardStore(EnsureConnectionOpen(ctx)).shiftCardsFrom(qint64(ctx.card.ClickedY), shift);
        EndHistory(ctx);
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Trying to insert or delete a row"));
        co_return false;
    }
    // The board reloads only after the shift succeeded.
    ctx.controller.reload();
    co_return true;
}

// Boards with a maximum below 400 (maximum × 0.0025 < 1) scroll by 1; for example 300 gives 1 and
// 2000 gives step.
int EdgeScrollStep(int maximum, int step) {
    return maximum * 0.0025 < 1 ? 1 : step;
}

} // namespace zel
