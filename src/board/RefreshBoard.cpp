#include "RefreshBoard.h"

#include "core/ReportError.h"
#include "board/BoardQuery.h"
#include "board/PlacementWarnings.h"
#include "board/RefreshCache.h"
#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "store/ChangeJournal.h"
#include "store/FlipStore.h"

#include <QLocale>
#include <QSet>
#include <cmath>
#include <memory>
#include <utility>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

// The first card whose index is taken, or that is past its panel's hundred indexes; -1 when
// every card has its own.
qsizetype firstOverfullCard(const PlacementResult& placed) {
    std::vector<bool> used;   // a flag for each index from 0
    QSet<int> usedBelowZero; // a panel stored below 0 gives such indexes
    for (qsizetype i = 0; i < qsizetype(placed.cards.size()); ++i) {
        const PlacedCard& card = placed.cards[size_t(i)];
        if (card.position > kCardsPerPanel) return i;
        if (card.index < 0) {
            if (usedBelowZero.contains(card.index)) return i;
            usedBelowZero.insert(card.index);
            continue;
        }
        const size_t index = size_t(card.index);
        if (index >= used.size()) used.resize(std::max(index + 1, used.size() * 2));
        if (used[index]) return i;
        used[index] = true;
    }
    return -1;
}

QString refreshTip(const AppContext& ctx, int cards) {
    const int ms = ctx.options.RefreshIntervalMs;
    return QString::number(cards) + QStringLiteral(" ZelCards Displayed,") +
           (ms == 0 ? QStringLiteral(" Refresh is off")
                    : QStringLiteral(" Refresh every ") + QString::number(ms / 1000.0) +
                          QStringLiteral(" seconds"));
}

void giveReminder(AppContext& ctx) {
    const long minutes = std::lround(std::nearbyint(ctx.options.RefreshIntervalMs / 60000.0));
    ctx.prompter.beep();
    ctx.prompter.message(QStringLiteral("You have an appointment booked during the next ") +
                             (minutes < 2 ? QStringLiteral("few minutes")
                                          : QString::number(minutes) + QStringLiteral(" Minutes")),
                         ctx.clock.now().time().toString(QStringLiteral("H:mm")) +
                             QStringLiteral(" : ") + ctx.session.LoginId +
                             QStringLiteral(" you have a reminder"));
}

ReminderRule reminderRule(const AppContext& ctx) {
    return {ctx.board.Use_Date && ctx.options.RemindMe, ctx.options.RefreshIntervalMs,
            ctx.clock.now()};
}

// What every refresh gives, whether the cards were placed again or not.
void giveCommonResults(AppContext& ctx, BoardSurface& surface, RefreshMemo& memo, bool rebuilt) {
    RecordCardRefs(memo.placedCards(), ctx.view.CardRefs);
    ctx.view.OutsideScope = memo.placed.outsideScopePending;
    bool due = false;
    if (UpdateReminders(reminderRule(ctx), memo, due) || rebuilt) surface.showCards(memo.shown);
    ctx.view.ReminderDue = due;
}

// A regrouped board names each panel by the value its cards share.
void nameByValue(BoardLayout& layout, const std::vector<FlipStore::Value>& values) {
    for (const FlipStore::Value& v : values)
        if (v.value && v.rank >= 1 && v.rank <= int(layout.panels.size()))
            layout.panels[size_t(v.rank - 1)].name = *v.value;
}

// Selects, places and shows the cards of the view, and remembers the outcome in `memo`.
void rebuildCards(AppContext& ctx, BoardSurface& surface, Connection& db, RefreshMemo& memo) {
    BoardLayout& layout = surface.layout();
    for (size_t i = 0; i < layout.panels.size(); ++i) {
        layout.panels[i].frameCaption = QString::number(i + 1);
        layout.panels[i].totals.clear();
    }
    if (ctx.session.ReanalyseMode) nameByValue(layout, FlipStore(db).values());

    std::vector<CardRow> rows;
    {
        ForwardCursor cursor(db, memo.key.statement);
        rows = ReadCardRows(cursor, memo.key.fields);
        memo.fieldLength = cursor.definedSize(QStringLiteral("Zel3"));
    }
    ctx.view.FieldLength = memo.fieldLength;

    int cardCount = 0;
    for (const CardRow& row : rows)
        if (row.zel20 != QLatin1String("Dummy")) ++cardCount;
    memo.noRows = rows.empty();
    ctx.texts.RefreshTip = refreshTip(ctx, cardCount);
    if (memo.noRows && ctx.board.Warn_NoCards)
        ctx.prompter.message(QStringLiteral("There are No ZelCards for this date"));

    // Only what this placement finds is remembered; a warning still pending from before
    // is given once, as it always was.
    const bool pending = std::exchange(ctx.view.NeedMoreSlots, false);
    memo.placed = PlaceCards(memo.key.placement, rows, layout);
    ctx.view.NeedMoreSlots = memo.placed.needMoreSlots || pending;

    const qsizetype overfull = firstOverfullCard(memo.placed);
    memo.overfull = overfull >= 0;
    std::vector<PlacedCard>& cards = memo.placed.cards;
    if (memo.overfull)
        memo.shown.cards.assign(cards.begin(), cards.begin() + overfull);
    else
        memo.shown.cards = std::move(cards);
    memo.shown.cardCount = memo.placed.cardCount;

    // The placement makes one card of each row, in order, until it stops.
    memo.reminders.clear();
    memo.reminders.reserve(memo.shown.cards.size());
    for (size_t i = 0; i < memo.shown.cards.size(); ++i)
        memo.reminders.push_back(ReminderFactsOf(rows[i]));
    giveCommonResults(ctx, surface, memo, true);
}

// The board is as the last refresh left it: only what depends on the time or on the options
// that do not move cards is worked out again; the placement's warnings stand as they were.
void reuseCards(AppContext& ctx, BoardSurface& surface, RefreshMemo& memo) {
    ctx.view.FieldLength = memo.fieldLength;
    ctx.texts.RefreshTip = refreshTip(ctx, memo.placed.cardCount);
    if (memo.noRows && ctx.board.Warn_NoCards)
        ctx.prompter.message(QStringLiteral("There are No ZelCards for this date"));
    ctx.view.NeedMoreSlots = ctx.view.NeedMoreSlots || memo.placed.needMoreSlots;
    giveCommonResults(ctx, surface, memo, false);
}

// The journal's latest write, when the file keeps a complete journal.
std::optional<qint64> journalMark(Connection& db) {
    ChangeJournal journal(db);
    if (!journal.complete()) return std::nullopt;
    return journal.last();
}

// True when the cards `memo` was made from still stand: the project is as it was then, or
// every write since, by anyone, touched neither a card of `days` nor a table the board
// depends on. The memo then takes the project as it is now, so the next tick starts here.
bool cardsStillStand(Connection& db, RefreshMemo& memo, const Connection::ChangeMark& now,
                     const DayRange& days) {
    if (memo.data == now) return true;
    // A new layout of the file may have lost the journal's triggers.
    if (!memo.journalMark || now.opening != memo.data.opening ||
        now.schemaVersion != memo.data.schemaVersion)
        return false;
    // Who has which card open, and each user's own options, are read by no board.
    static const QStringList unread = {QStringLiteral("tblUsers"), ChangeJournal::kUserOptionRows};
    const ChangeJournal::Since since = ChangeJournal(db).since(*memo.journalMark, days, unread);
    if (since.answer != ChangeJournal::Answer::Untouched) return false;
    memo.data = now;
    memo.journalMark = since.last;
    return true;
}

// The cards of the view, placed and shown. Throws DbError.
void fillBoard(AppContext& ctx, BoardSurface& surface) {
    BoardLayout& layout = surface.layout();
    Connection& db = EnsureConnectionOpen(ctx);
    // The refresh timer is held off from here to the end by the timer's owner; nothing in
    // a refresh gives its tick a chance to run.
    ctx.view.RefreshInProgress = true;

    if (!ctx.board.Use_Customqry) ctx.board.SortSuffix = DefaultSortSuffix(ctx.options);
    RefreshKey key;
    key.statement = BoardStatement(ctx);
    key.fields = CardFieldsOf(ctx);
    key.placement = PlacementInputOf(ctx);
    // Taken before the cards are read: a write that comes in between shows at the next tick.
    const Connection::ChangeMark data = db.changeMark();
    std::unique_ptr<RefreshMemo>& kept = layout.lastRefresh.memo;
    std::unique_ptr<RefreshMemo> fresh;
    if (kept && kept->key == key && cardsStillStand(db, *kept, data, BoardDays(ctx))) {
        reuseCards(ctx, surface, *kept);
    } else {
        // Forgotten first, so that a failure half way never leaves the memo of another board.
        kept.reset();
        fresh = std::make_unique<RefreshMemo>();
        fresh->key = std::move(key);
        fresh->data = data;
        fresh->journalMark = journalMark(db);
        rebuildCards(ctx, surface, db, *fresh);
    }
    const RefreshMemo& done = fresh ? *fresh : *kept;
    const bool overfull = done.overfull;
    // The board's own complaints join the placement's, so an unchanged board says them once
    // and not at every tick of the timer. Shown over the cards they are about.
    std::vector<PromptCall> warnings = done.placed.warnings;
    const auto complain = [&](const QString& text) {
        PromptCall call;
        call.text = text;
        warnings.push_back(call);
    };
    if (overfull)
        complain(QStringLiteral("You have too many cards in one of the panels, reduce the number") +
                 kNl +
                 QStringLiteral(" of cards to the number of slots or less. Change the view or "
                                "move cards out"));
    else if (ctx.view.NeedMoreSlots)
        complain(QStringLiteral("You need to increase the number of slots or panels"));
    ShowPlacementWarnings(ctx, warnings);
    if (fresh) kept = std::move(fresh);

    if (overfull) {
        ctx.view.RefreshInProgress = false;
        return;
    }

    if (ctx.view.NeedMoreSlots) {
        ctx.view.NeedMoreSlots = false;
        CheckSlotsRequired(ctx);
    }
    // The timer's owner enables the refresh timer again here unless RefreshSuspended is on.
    ctx.view.RefreshInProgress = false;
    if (ctx.view.ReminderDue) giveReminder(ctx);
}

} // namespace

void RefreshBoard(AppContext& ctx, BoardSurface& surface) {
    if (ctx.session.AssistMode) {
        const int answer = ctx.prompter.message(
            QStringLiteral("You are currently in Assist Mode - This will enable you to rectify "
                           "some problems") +
                kNl + QStringLiteral("Do you want to show Cards now?"),
            QStringLiteral("Assist Mode"), Prompter::Critical, Prompter::Yes | Prompter::No);
        if (answer != Prompter::Yes) {
            ctx.view.FieldLength = 50;
            return;
        }
        ctx.session.AssistMode = false;
    }

    ctx.view.KeepDate = false;
    if (ctx.board.Reload) {
        ctx.view.KeepDate = true;
        surface.rebuild();
        return;
    }

    const size_t lastPanel =
        std::max(surface.layout().panels.size(), size_t(std::max(ctx.board.PanelCount, 0)));
    ctx.view.CardRefs.assign(size_t(CardIndex(int(lastPanel), kCardsPerPanel)) + 1, 0);

    try {
        fillBoard(ctx, surface);
    } catch (const DbError& e) {
        // The cards of the old view may no longer be true; the board is left without them.
        // A failed refresh does not hold up exit.
        ctx.view.RefreshInProgress = false;
        surface.layout().lastRefresh.memo.reset();
        surface.showCards({});
        ReportError(ctx, e, QStringLiteral("MainRefresh"));
    }
}

void ForgetLastRefresh(BoardSurface& surface) {
    surface.layout().lastRefresh.memo.reset();
}

PlacementInput PlacementInputOf(const Records& ctx) {
    const BoardSettings& b = ctx.board;
    const BoardOptions& o = ctx.options;
    PlacementInput in;
    in.maxPanels = b.MaxPanels;
    in.slotSpacing = b.SlotSpacing;
    in.cardLeft = b.CardLeft;
    in.cardWidth = b.CardWidth;
    in.firstDayOfWeek = b.FirstDayOfWeek;
    in.useSticky = b.UseSticky;
    in.cardCompColour = b.CardCompColour;
    in.timeBanding = b.Time_banding;
    in.bandLength = b.Time_banding_int;
    in.bandUnits = b.Time_banding_units;
    in.bandCount = b.BandCount;
    in.dayStart = b.Start_Time;
    in.dayEnd = b.End_Time;
    in.showDaysVertically = o.ShowDaysVertically;
    in.stickyWithinWeek = o.StickyWithinWeek;
    in.blockTime = o.BlockTime;
    in.countCards = o.CountCards;
    in.smallFonts = o.SmallFonts;
    in.boldFont = o.BoldFont;
    in.zoom = o.Zoom;
    in.period = ctx.view.Period;
    in.selectedDate = ctx.view.SelectedDate;
    in.reanalyse = ctx.session.ReanalyseMode;
    in.hiddenIndex = ctx.card.HiddenIndex;
    in.outsideScopePending = ctx.view.OutsideScope;
    in.locale = QLocale();
    return in;
}

} // namespace zel
