/*
 * Gives the refresh memo its slot semantics and decides which shown cards are due a reminder.
 * ReminderFactsOf takes the facts from each card row when the cards are rebuilt. UpdateReminders
 * checks them against the rule again at every refresh, whether the cards were rebuilt or reused.
 */
#include "RefreshCache.h"

namespace zel {

RefreshMemoSlot::RefreshMemoSlot() = default;
RefreshMemoSlot::~RefreshMemoSlot() = default;
// Copying a slot never copies its memo: the copy starts empty. Assigning over a slot drops that
// slot's own memo, so the copied layout rebuilds its cards.
RefreshMemoSlot::RefreshMemoSlot(const RefreshMemoSlot&) {}
RefreshMemoSlot& RefreshMemoSlot::operator=(const RefreshMemoSlot& other) {
    if (this != &other) memo.reset();
    return *this;
}
RefreshMemoSlot::RefreshMemoSlot(RefreshMemoSlot&&) noexcept = default;
RefreshMemoSlot& RefreshMemoSlot::operator=(RefreshMemoSlot&&) noexcept = default;

ReminderFacts ReminderFactsOf(const CardRow& row) {
    ReminderFacts f;
    f.startDay = row.zelStart.isValid() ? row.zelStart.toJulianDay() : 0;
    // A card without a start time counts from midnight, as a date-time without a time does.
    f.startMs = row.startTime.isValid() ? row.startTime.msecsSinceStartOfDay() : 0;
    f.completed = row.completed;
    return f;
}

bool ReminderDue(const ReminderRule& rule, const ReminderFacts& card) {
    const qint64 nowMs = rule.now.time().msecsSinceStartOfDay();
    // Both ends are excluded. Example: start 9:00 with a five-minute lead gives due after
    // 8:55:00.000 and before 9:02:00.000, on the start day only.
    return rule.on && !card.completed && card.startDay == rule.now.date().toJulianDay() &&
           nowMs > card.startMs - rule.leadMs && nowMs < card.startMs + 120000;
}

bool UpdateReminders(const ReminderRule& rule, RefreshMemo& memo, bool& anyDue) {
    bool changed = false;
    anyDue = false;
    // Bounded by both vectors, so a shown card that has no facts is never marked.
    for (size_t i = 0; i < memo.shown.cards.size() && i < memo.reminders.size(); ++i) {
        const bool due = ReminderDue(rule, memo.reminders[i]);
        anyDue = anyDue || due;
        PlacedCard& card = memo.shown.cards[i];
        if (card.reminder != due) {
            card.reminder = due;
            changed = true;
        }
    }
    return changed;
}

} // namespace zel
