/*
 * Records changes to the panel table as undoable commands. PanelRowCommand restores one panel's
 * row while that row is still as expected. PanelLayoutCommand takes back an insert, delete or move
 * with the opposite operation and makes it again with the same one, after checking the whole
 * ordered panel list and any affected cards. Both write through writeChecked, which runs the check
 * and the write in one transaction, commits only when no refusal comes back, reloads the board,
 * and then relays the refusal as a warning.
 */
#include "PanelChanges.h"

#include "EditCommand.h"
#include "History.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "store/CardStore.h"

#include <algorithm>

namespace zel {

namespace {

using Way = EditCommand::Way;

QString title(Way way) {
    return way == Way::Back ? QStringLiteral("Undo") : QStringLiteral("Redo");
}

QString notDone(Way way) {
    return way == Way::Back ? QStringLiteral("Nothing has been undone.")
                            : QStringLiteral("Nothing has been redone.");
}

PromptCall panelChanged(int panel, Way way) {
    return {QStringLiteral("Panel ") + QString::number(panel) +
                QStringLiteral(" has been changed by another user since you changed it.\n") +
                notDone(way),
            title(way), Prompter::Warning};
}

PromptCall cardChanged(int ref, Way way) {
    return {QStringLiteral("ZelCard #") + QString::number(ref) +
                QStringLiteral(" has been changed by another user since you changed it.\n") +
                notDone(way),
            title(way), Prompter::Warning};
}

PromptCall cardPlaced(int ref, int panel, Way way) {
    return {QStringLiteral("ZelCard #") + QString::number(ref) +
                QStringLiteral(" has been placed on panel ") + QString::number(panel) +
                QStringLiteral(" by another user since you changed the panels.\n") + notDone(way),
            title(way), Prompter::Warning};
}

// The first panel that differs between what the change expects and what is stored.
int firstDifference(const std::vector<StoredPanel>& expected,
                    const std::vector<StoredPanel>& stored) {
    // Walks to the length of the longer list. An extra stored panel names itself; a missing or
    // unequal panel names the expected one. For example, expected 1,2,3 against stored 1,2 gives
    // 3. The result is 0 only for equal lists, which the caller has already ruled out.
    for (size_t i = 0; i < std::max(expected.size(), stored.size()); ++i) {
        if (i >= expected.size()) return stored[i].panel;
        if (i >= stored.size() || !(expected[i] == stored[i])) return expected[i].panel;
    }
    return 0;
}

// Runs `write` in one transaction and reloads the board. `write` checks what it needs first
// and returns the refusal that stops it, having written nothing that is kept.
template <class Write>
Conversation<PromptCall, bool> writeChecked(AppContext& ctx, Way way, Write write) {
    std::optional<PromptCall> refusal;
    std::optional<DbError> failure;
    try {
        Connection& db = EnsureConnectionOpen(ctx);
        Transaction transaction(db);
        PanelStore panels(db);
        refusal = write(db, panels);
        if (!refusal) transaction.commit();
    } catch (const DbError& e) {
        failure = e;
    }
    // A database error is reported without a reload. The reload runs both when the write was kept
    // and when it was refused, before the refusal is shown.
    if (failure) {
        ReportError(ctx, *failure, title(way));
        co_return false;
    }
    ctx.controller.reload();
    if (refusal) {
        co_await *refusal;
        co_return false;
    }
    co_return true;
}

class PanelRowCommand : public EditCommand {
public:
    PanelRowCommand(const QString& text, const StoredPanel& before, const StoredPanel& after)
        : EditCommand(text), before_(before), after_(after) {}

    Conversation<PromptCall, bool> apply(AppContext& ctx, Way way) override {
        // Going back, the row must be as the change left it and is rewritten as the change found
        // it; going forward, the other way round.
        const StoredPanel expected = way == Way::Back ? after_ : before_;
        const StoredPanel target = way == Way::Back ? before_ : after_;
        return writeChecked(
            ctx, way,
            [expected, target, way](Connection&, PanelStore& panels) -> std::optional<PromptCall> {
                const std::vector<StoredPanel> stored = panels.panels();
                const auto at =
                    std::find_if(stored.begin(), stored.end(),
                                 [&](const StoredPanel& p) { return p.panel == expected.panel; });
                // A panel that no longer exists counts as changed too.
                if (at == stored.end() || !(*at == expected))
                    return panelChanged(expected.panel, way);
                panels.restore(target);
                return std::nullopt;
            });
    }

private:
    StoredPanel before_, after_;
};

class PanelLayoutCommand : public EditCommand {
public:
    PanelLayoutCommand(const QString& text, PanelLayoutChange change)
        : EditCommand(text), c_(std::move(change)) {}

    Conversation<PromptCall, bool> apply(AppContext& ctx, Way way) override {
        const bool back = way == Way::Back;
        return writeChecked(
            ctx, way,
            [this, back, way](Connection& db, PanelStore& panels) -> std::optional<PromptCall> {
                const std::vector<StoredPanel>& expected = back ? c_.panelsAfter : c_.panelsBefore;
                const std::vector<StoredPanel> stored = PanelsInOrder(panels);
                // The whole ordered list must match, not only the panel the change touched, since
                // panel numbers shift under inserts, deletes and moves.
                if (stored != expected) return panelChanged(firstDifference(expected, stored), way);
                return back ? takeBack(db, panels, way) : makeAgain(db, panels, way);
            });
    }

private:
    std::optional<PromptCall> takeBack(Connection& db, PanelStore& panels, Way way) {
        const int n = c_.panel;
        switch (c_.kind) {
        case PanelLayoutChange::Insert:
            // Taking back an insert deletes panel n again, but only while no card has been placed
            // on it; the removal is given an empty reason.
            if (const std::vector<int> placed = panels.cardRefsOn(n); !placed.empty())
                return cardPlaced(placed.front(), n, way);
            panels.remove(n, QString());
            break;
        case PanelLayoutChange::Move: {
            CardStore cards(db);
            if (const std::optional<int> changed = changedCard(cards, false))
                return cardChanged(*changed, way);
            // For example, panel 2 moved before panel 5 now sits at 4 and goes back before the
            // panel now numbered 2, giving move(4, 2). Panel 5 moved before panel 2 now sits at 2
            // and goes back before the panel now numbered 6, giving move(2, 6).
            const int now = c_.before > n ? c_.before - 1 : c_.before;
            panels.move(now, c_.before > n ? n : n + 1);
            // Back on panel n with the rest of its cards, the parked ones go back to panel 0.
            for (const CardChange& card : c_.cards)
                if (!cards.restore(card.ref,
                                   WithValue(*card.after, QStringLiteral("Owning_Panel"), n),
                                   card.before))
                    return cardChanged(card.ref, way);
            break;
        }
        case PanelLayoutChange::Delete: {
            CardStore cards(db);
            if (const std::optional<int> changed = changedCard(cards, false)) {
                return cardChanged(*changed, way);
            }
            const StoredPanel& deleted = deletedPanel();
            // Re-creates the panel at number n with its old slot count, shifting panel n and every
            // later panel up by one, then gives it its saved row.
            panels.insertBefore(n, deleted.slotCount);
            panels.restore(deleted);
            // The insert moved the deleted panel's cards one panel on with the rest.
            for (const CardChange& card : c_.cards)
                if (!cards.restore(card.ref,
                                   WithValue(*card.after, QStringLiteral("Owning_Panel"), n + 1),
                                   card.before))
                    return cardChanged(card.ref, way);
            break;
        }
        }
        return std::nullopt;
    }

    std::optional<PromptCall> makeAgain(Connection& db, PanelStore& panels, Way way) {
        const int n = c_.panel;
        switch (c_.kind) {
        case PanelLayoutChange::Insert:
            // The inserted panel's slot count comes from the after list, the only list that has
            // it.
            panels.insertBefore(n, insertedPanel().slotCount);
            break;
        case PanelLayoutChange::Move: {
            CardStore cards(db);
            if (const std::optional<int> changed = changedCard(cards, true))
                return cardChanged(*changed, way);
            panels.move(n, c_.before);
            break;
        }
        case PanelLayoutChange::Delete: {
            CardStore cards(db);
            // Making a delete again is refused when panel n holds a card the delete did not cover.
            // That card is found as the difference of the two sorted ref lists: on {4,7,9} with
            // known {4,9} gives 7.
            std::vector<int> on = panels.cardRefsOn(n);
            std::vector<int> known;
            for (const CardChange& card : c_.cards)
                known.push_back(card.ref);
            std::sort(on.begin(), on.end());
            std::sort(known.begin(), known.end());
            std::vector<int> placed;
            std::set_difference(on.begin(), on.end(), known.begin(), known.end(),
                                std::back_inserter(placed));
            if (!placed.empty()) return cardPlaced(placed.front(), n, way);
            if (const std::optional<int> changed = changedCard(cards, true))
                return cardChanged(*changed, way);
            // The removal reason is read from the first card's after image; a panel that had no
            // cards is removed with an empty reason.
            const QString reason =
                c_.cards.empty()
                    ? QString()
                    : ValueOf(*c_.cards.front().after, QStringLiteral("Removed_Reason")).toString();
            panels.remove(n, reason);
            break;
        }
        }
        return std::nullopt;
    }

    // The first card of a deleted panel that is not as the delete (or its undoing) left it.
    std::optional<int> changedCard(CardStore& cards, bool asFound) {
        for (const CardChange& card : c_.cards) {
            const std::vector<CardImage> now = cards.images({card.ref});
            // asFound compares with the before images (making the change again) and otherwise with
            // the after images (taking it back). A card that is no longer stored counts as
            // changed.
            const CardImage& expected = asFound ? *card.before : *card.after;
            if (now.empty() || now.front().stamp != expected.stamp) return card.ref;
        }
        return std::nullopt;
    }

    // The deleted panel is found in the before list and the inserted one in the after list, since
    // each exists only on that side of its change.
    const StoredPanel& deletedPanel() const { return numbered(c_.panelsBefore, c_.panel); }
    const StoredPanel& insertedPanel() const { return numbered(c_.panelsAfter, c_.panel); }

    // The panel the change ran on is in its lists: the checks of RunPanelCommand saw to that.
    static const StoredPanel& numbered(const std::vector<StoredPanel>& panels, int n) {
        return *std::find_if(panels.begin(), panels.end(),
                             [n](const StoredPanel& p) { return p.panel == n; });
    }

    PanelLayoutChange c_;
};

} // namespace

// Sorted by number so that it compares element by element with the change's number-ordered lists.
std::vector<StoredPanel> PanelsInOrder(PanelStore& store) {
    std::vector<StoredPanel> panels = store.panels();
    std::sort(panels.begin(), panels.end(),
              [](const StoredPanel& a, const StoredPanel& b) { return a.panel < b.panel; });
    return panels;
}

void RecordPanelRow(AppContext& ctx, const QString& text, const StoredPanel& before,
                    const StoredPanel& after) {
    // A row left exactly as found records nothing.
    if (before == after) return;
    RecordChange(ctx, std::make_unique<PanelRowCommand>(text, before, after));
}

void RecordPanelLayout(AppContext& ctx, const QString& text, PanelLayoutChange change) {
    RecordChange(ctx, std::make_unique<PanelLayoutCommand>(text, std::move(change)));
}

} // namespace zel
