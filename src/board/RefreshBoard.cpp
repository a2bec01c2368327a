#include "RefreshBoard.h"

#include "app/ReportError.h"
#include "board/BoardQuery.h"
#include "board/Placement.h"
#include "db/DbError.h"
#include "db/Recordset.h"

#include <QSet>
#include <cmath>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

// The first card whose button index is taken, or that would read as another panel's
// (position 100 and beyond); -1 when every card has its own.
qsizetype firstOverfullCard(const PlacementResult& placed) {
    QSet<int> used;
    for (qsizetype i = 0; i < qsizetype(placed.cards.size()); ++i) {
        const int index = placed.cards[size_t(i)].index;
        if (index % 100 == 0 || used.contains(index)) return i;
        used.insert(index);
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

// The cards of the view, placed and shown. Throws DbError.
void fillBoard(AppContext& ctx, BoardSurface& surface) {
    BoardLayout& layout = surface.layout();
    Connection& db = EnsureConnectionOpen(ctx);
    // The refresh timer is held off from here to the end by the timer's owner; nothing in
    // a refresh gives its tick a chance to run.
    ctx.view.RefreshInProgress = true;

    for (size_t i = 0; i < layout.panels.size(); ++i) {
        layout.panels[i].frameCaption = QString::number(i + 1);
        layout.panels[i].totals.clear();
    }

    if (!ctx.board.Use_Customqry) ctx.board.SortSuffix = DefaultSortSuffix(ctx);
    std::vector<CardRow> rows;
    {
        Recordset rs(db, BoardStatement(ctx));
        rows = ReadCardRows(rs, ctx);
        ctx.view.FieldLength = rs.definedSize(QStringLiteral("Zel3"));
    }

    int cards = 0;
    for (const CardRow& row : rows)
        if (row.zel20 != QLatin1String("Dummy")) ++cards;
    ctx.texts.RefreshTip = refreshTip(ctx, cards);
    if (rows.empty() && ctx.board.Warn_NoCards)
        ctx.prompter.message(QStringLiteral("There are No ZelCards for this date"));

    PlacementResult placed = PlaceCards(ctx, rows, layout);
    const qsizetype overfull = firstOverfullCard(placed);
    if (overfull >= 0) {
        placed.cards.resize(size_t(overfull));
        surface.showCards(placed);
        ctx.prompter.message(
            QStringLiteral("You have too many cards in one of the panels, reduce the number") +
            kNl +
            QStringLiteral(
                " of cards to the number of slots or less. Change the view or move cards "
                "out"));
        ctx.view.RefreshInProgress = false;
        return;
    }
    surface.showCards(placed);

    if (ctx.view.NeedMoreSlots) {
        ctx.prompter.message(QStringLiteral("You need to increase the number of slots or panels"));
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
    ctx.view.CardRefs.assign(lastPanel * 100 + 101, 0);

    try {
        fillBoard(ctx, surface);
    } catch (const DbError& e) {
        // The cards of the old view may no longer be true; the board is left without them.
        // A failed refresh does not hold up exit.
        ctx.view.RefreshInProgress = false;
        surface.showCards({});
        ReportError(ctx, e, QStringLiteral("MainRefresh"));
    }
}

} // namespace zel
