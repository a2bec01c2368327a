/*
 * Checks and runs the insert, delete and move commands typed into the panel dialog.
 * CheckPanelCommand parses the typed numbers and returns the first refusal as a prompt.
 * RunPanelCommand shows that refusal, or else writes the change in one transaction through
 * PanelStore. It also snapshots the panel order and the affected cards before and after, records
 * them as one history step and asks the controller to reload the board.
 */
#include "PanelCommands.h"

#include "core/ReportError.h"
#include "core/WaitCursor.h"
#include "db/Transaction.h"
#include "store/CardStore.h"
#include "store/PanelStore.h"
#include "undo/PanelChanges.h"

#include <QLocale>
#include <cmath>

namespace zel {

namespace {

// A panel number as typed: a whole number, blanks around it allowed. A fraction names no
// panel, so it is refused like any other text that is not a number.
std::optional<int> panelNumber(const QString& text) {
    bool ok = false;
    // The C locale reads the text, so "3.0" gives 3, while "3.5" and an empty box give nothing.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || value != std::floor(value) || std::abs(value) > 32767) return std::nullopt;
    return int(value);
}

PromptCall info(const char* text, const char* title) {
    return {QString::fromUtf8(text), QString::fromUtf8(title), Prompter::Information};
}

// Move is the case that leaves the switch, giving for example "Move panel 4 before 2".
QString layoutText(const PanelLayoutChange& change) {
    const QString n = QString::number(change.panel);
    switch (change.kind) {
    case PanelLayoutChange::Insert:
        return QStringLiteral("Insert panel ") + n;
    case PanelLayoutChange::Delete:
        return QStringLiteral("Delete panel ") + n;
    case PanelLayoutChange::Move:
        break;
    }
    return QStringLiteral("Move panel ") + n + QStringLiteral(" before ") +
           QString::number(change.before);
}

} // namespace

std::optional<PromptCall> CheckPanelCommand(const PanelCommand& command, int count, int maxPanels) {
    const std::optional<int> n = panelNumber(command.panel);
    // Any number up to count passes here; zero and negatives also pass and are refused further
    // down.
    if (!n || *n > count)
        return info("A panel must be indicated and be a valid numeric value", "Panel I/D/M");
    // With 10 panels and a maximum of 10, an insert is refused.
    if (command.kind == PanelCommand::Insert && count + 1 > maxPanels)
        return info("You need to review your settings this would result in too many panels for "
                    "your choice of panel width",
                    "Panel Insert");
    const std::optional<int> before = panelNumber(command.before);
    if (command.kind == PanelCommand::Move && (!before || *before > count || *before < 1))
        return info("A Before panel must be indicated and be a valid numeric value", "Panel I/D/M");
    // Zero or a negative panel gets this critical message, but only once the insert and Move
    // checks above have passed.
    if (*n <= 0)
        return PromptCall{
            QStringLiteral("please quit and try again as there is an error with the Panel number"),
            QStringLiteral("Panel number error"), Prompter::Critical};
    // Compared as numbers: "03" and "3" are one panel.
    if (command.kind == PanelCommand::Move && *before == *n)
        return info("This is not a valid Move, the From panel and Before panel can not be the "
                    "same",
                    "From and Before the same");
    // The board is built from the panels' table; one with none left could not load again.
    if (command.kind == PanelCommand::Delete && count <= 1)
        return info("The last panel of a board can not be deleted", "Panel I/D/M");
    return std::nullopt;
}

QString PanelDeleteReason(const QDate& day) {
    return QStringLiteral("During a Panel Delete ") + QLocale().toString(day, QLocale::ShortFormat);
}

PanelCommandOutcome RunPanelCommand(AppContext& ctx, const PanelCommand& command) {
    if (const std::optional<PromptCall> refusal =
            CheckPanelCommand(command, ctx.board.PanelCount, ctx.board.MaxPanels)) {
        ctx.prompter.show(*refusal);
        return PanelCommandOutcome::Refused;
    }
    // The check passed, so the text parses.
    const int n = *panelNumber(command.panel);
    PanelLayoutChange change;
    change.panel = n;
    try {
        // The wait cursor and the transaction both end with this block. A DbError leaves the guard
        // uncommitted, so the transaction is abandoned before the report.
        WaitCursor wait;
        Connection& db = EnsureConnectionOpen(ctx);
        // What the change found and left is read in its own transaction, so that the history
        // holds exactly what it did.
        Transaction transaction(db);
        PanelStore panels(db);
        CardStore cards(db);
        change.panelsBefore = PanelsInOrder(panels);
        switch (command.kind) {
        case PanelCommand::Insert:
            change.kind = PanelLayoutChange::Insert;
            panels.insertBefore(n, ctx.board.StoredSlotCount);
            break;
        case PanelCommand::Delete: {
            change.kind = PanelLayoutChange::Delete;
            // The cards are read before and after the removal and paired by position, up to the
            // shorter list, so the history holds two images of each card.
            const std::vector<int> refs = panels.cardRefsOn(n);
            std::vector<CardImage> found = cards.images(refs);
            // The removal reason carries today's date in the locale's short form.
            panels.remove(n, PanelDeleteReason(ctx.clock.today()));
            std::vector<CardImage> left = cards.images(refs);
            for (size_t i = 0; i < found.size() && i < left.size(); ++i)
                change.cards.push_back({found[i].ref, std::move(found[i]), std::move(left[i])});
            break;
        }
        case PanelCommand::Move: {
            change.kind = PanelLayoutChange::Move;
            change.before = *panelNumber(command.before);
            // Cards parked on panel 0 join the moved panel; taking the move back parks them again.
            const std::vector<int> refs = panels.cardRefsOn(0);
            std::vector<CardImage> found = cards.images(refs);
            panels.move(n, change.before);
            std::vector<CardImage> left = cards.images(refs);
            for (size_t i = 0; i < found.size() && i < left.size(); ++i)
                change.cards.push_back({found[i].ref, std::move(found[i]), std::move(left[i])});
            break;
        }
        }
        change.panelsAfter = PanelsInOrder(panels);
        transaction.commit();
    } catch (const DbError& e) {
        // Only a DbError is caught here: the change is reported, nothing is recorded and the board
        // is not reloaded.
        ReportError(ctx, e, QStringLiteral("PanelIDM Calculation"));
        return PanelCommandOutcome::Failed;
    }
    // History is recorded only after the commit, under a label such as "Delete panel 3".
    RecordPanelLayout(ctx, layoutText(change), std::move(change));
    ctx.controller.reload();
    return PanelCommandOutcome::Done;
}

} // namespace zel
