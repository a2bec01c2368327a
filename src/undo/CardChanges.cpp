/*
 * Records a change of cards as an undoable command and carries it out in either direction.
 * RecordCardChanges drops cards whose before and after stamps match, then pushes a CardsCommand
 * onto the history. On undo or redo, apply first refuses if another user has any of the cards
 * open, then (for a Booked change) asks the booking questions for each card it will leave present,
 * and then restores every card in one transaction that commits only if each stored row still
 * matches. The board is refreshed whether the write was kept or refused, and database errors are
 * reported under the Undo or Redo title.
 */
#include "CardChanges.h"

#include "EditCommand.h"
#include "History.h"
#include "card/BookingConflicts.h"
#include "card/CardSave.h"
#include "core/ReportError.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "db/Transaction.h"
#include "store/CardStore.h"
#include "store/OpenCardMarks.h"

#include <algorithm>

namespace zel {

namespace {

QString title(EditCommand::Way way) {
    return way == EditCommand::Way::Back ? QStringLiteral("Undo") : QStringLiteral("Redo");
}

QString notDone(EditCommand::Way way) {
    return way == EditCommand::Way::Back ? QStringLiteral("Nothing has been undone.")
                                         : QStringLiteral("Nothing has been redone.");
}

// Shown when another login holds one of the change's cards open; the change is refused before any
// question is asked or any row is written.
PromptCall heldElsewhere(const QString& holder, int ref, EditCommand::Way way) {
    return {holder + QStringLiteral(" has ZelCard #") + QString::number(ref) +
                QStringLiteral(" open, try again later or ask the other user to exit.\n") +
                notDone(way),
            title(way), Prompter::Warning};
}

PromptCall changedSince(int ref, EditCommand::Way way) {
    return {QStringLiteral("ZelCard #") + QString::number(ref) +
                QStringLiteral(" has been changed by another user since you changed it.\n") +
                notDone(way),
            title(way), Prompter::Warning};
}

// The card as the booking counts read it from a card window.
CardForm formOf(const CardImage& card) {
    CardForm form;
    form.zelRefText = QString::number(card.ref);
    form.startDate = dateOf(ValueOf(card, QStringLiteral("Zel_Start")));
    form.endDate = dateOf(ValueOf(card, QStringLiteral("Zel_End")));
    form.startTime = timeOf(ValueOf(card, QStringLiteral("Start_Time")));
    form.endTime = timeOf(ValueOf(card, QStringLiteral("End_Time")));
    form.panelText = ValueOf(card, QStringLiteral("Owning_Panel")).toString();
    return form;
}

class CardsCommand : public EditCommand {
public:
    CardsCommand(const QString& text, std::vector<CardChange> changes, CardRules rules)
        : EditCommand(text), changes_(std::move(changes)), rules_(rules) {}

    // Any refusal or No returns false with nothing kept. A DbError is copied into failure and
    // reported after the try block, so every database failure ends in one report and a false
    // result.
    Conversation<PromptCall, bool> apply(AppContext& ctx, Way way) override {
        const bool back = way == Way::Back;
        std::optional<DbError> failure;
        try {
            Connection& db = EnsureConnectionOpen(ctx);
            OpenCardMarks marks(db, ctx.session.LoginId);
            for (const CardChange& change : changes_)
                if (const std::optional<QString> holder = marks.holder(change.ref)) {
                    co_await heldElsewhere(*holder, change.ref, way);
                    co_return false;
                }
            if (rules_ == CardRules::Booked) {
                for (const CardChange& change : changes_) {
                    // Going back writes the before image, going forward the after one. A card with
                    // no target image (a new card taken back) or one marked Removed has no booking
                    // to count, so it is skipped.
                    const std::optional<CardImage>& target = back ? change.before : change.after;
                    if (!target || ValueOf(*target, QStringLiteral("Removed")).toBool()) continue;
                    // ConfirmBookings is called with ctx.card.CardRef set to this change's card,
                    // as though from that card's window. The opened card's ref is put back before
                    // its questions are relayed to the caller one at a time.
                    const int opened = std::exchange(ctx.card.CardRef, change.ref);
                    Conversation<PromptCall, bool> bookings =
                        ConfirmBookings(ctx, formOf(*target), true);
                    ctx.card.CardRef = opened;
                    while (!bookings.done())
                        bookings.answer(co_await bookings.request());
                    // A No to any booking question ends the change before the transaction starts.
                    if (!bookings.result()) co_return false;
                }
            }
            std::optional<int> changed;
            {
                Transaction transaction(db);
                CardStore cards(db);
                for (const CardChange& change : changes_) {
                    // restore gets the image the row should match now and the image to write.
                    // Going back, it expects the after image and writes the before one. A false
                    // result means another user changed the row, so that card is remembered and
                    // the remaining cards are not tried.
                    if (!cards.restore(change.ref, back ? change.after : change.before,
                                       back ? change.before : change.after)) {
                        changed = change.ref;
                        break;
                    }
                }
                // The commit is reached only when every card matched; otherwise the transaction
                // ends uncommitted and none of the cards' writes are kept.
                if (!changed) transaction.commit();
            }
            // The board is refreshed on both outcomes, before any warning is shown.
            ctx.controller.refresh();
            if (changed) {
                co_await changedSince(*changed, way);
                co_return false;
            }
            co_return true;
        } catch (const DbError& e) {
            failure = e;
        }
        ReportError(ctx, *failure, title(way));
        co_return false;
    }

private:
    std::vector<CardChange> changes_;
    CardRules rules_;
};

// An absent image counts as an empty stamp, so a card that was neither found nor left also counts
// as unchanged.
bool leftAsFound(const CardChange& change) {
    return (change.before ? change.before->stamp : QString()) ==
           (change.after ? change.after->stamp : QString());
}

} // namespace

void RecordCardChanges(AppContext& ctx, const QString& text, std::vector<CardChange> changes,
                       CardRules rules) {
    // For example, a Find and Replace over five cards that changed only two records just those
    // two.
    changes.erase(std::remove_if(changes.begin(), changes.end(), leftAsFound), changes.end());
    if (changes.empty()) return;
    RecordChange(ctx, std::make_unique<CardsCommand>(text, std::move(changes), rules));
}

} // namespace zel
