/*
 * Small rules that the card windows follow: who may recolour a card, and how the end date and end
 * time follow the start.
 */
#include "CardRules.h"

namespace zel {

bool MayChangeColour(const AppContext& ctx) {
    return ctx.card.CardRef == 0 || ctx.session.Strength.canRecolourCards();
}

QDate EndDateForStart(bool newCard, const QDate& start, const QDate& end) {
    return newCard || end < start ? start : end;
}

QTime EndTimeForStart(const AppContext& ctx, const QTime& start) {
    // Milliseconds are dropped, and addSecs wraps past midnight: a start of 23:30 with a one-hour
    // band gives 00:30.
    const QTime whole = QTime(start.hour(), start.minute(), start.second());
    return whole.addSecs(QTime(0, 0).secsTo(ctx.board.Time_banding_int));
}

bool EndTimeBeforeStart(const QDate& startDate, const QDate& endDate, const QTime& startTime,
                        const QTime& endTime) {
    const auto secs = [](const QTime& t) { return QTime(0, 0).secsTo(t); };
    return startDate == endDate && secs(endTime) < secs(startTime);
}

} // namespace zel
