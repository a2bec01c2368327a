#include "card/BookingConflicts.h"

#include "store/CardStore.h"

namespace zel {

namespace {

BookingSpan spanOf(const AppContext& ctx, const CardForm& form, bool existing) {
    BookingSpan span{form.startDate, form.endDate, form.startTime, form.endTime,
                     // A number, so that whatever the text box holds cannot change the count.
                     form.panelText.trimmed().toInt(), std::nullopt};
    if (existing) span.exceptRef = ctx.card.CardRef;
    return span;
}

// Whether to save the card even so.
PromptCall goOnQuestion(const CardForm& form, int count, bool earlier) {
    const QString coveredBy = earlier ? QStringLiteral("covered by this Start Time/End Time ")
                                      : QStringLiteral("covered by this End Time ");
    const QString title =
        earlier ? QStringLiteral("Earlier Bookings with later finishes")
                : QStringLiteral("Later Bookings where start is before this end time");
    const QString text =
        QStringLiteral("You already have ") + QString::number(count) +
        (count == 1 ? QStringLiteral(" booking ") : QStringLiteral(" bookings ")) + coveredBy +
        QStringLiteral("for panel ") + form.panelText +
        QStringLiteral("\nClick Yes to add this card anyway, or No to change this card");
    return {text, title, Prompter::NoIcon, Prompter::Yes | Prompter::No};
}

// Earlier bookings that finish after this start.
int earlierBookings(AppContext& ctx, const CardForm& form, bool existing) {
    // A new card also meets a booking that starts at the same moment.
    const EarlierStart start = ctx.options.ShowDaysVertically ? EarlierStart::Any
                               : existing                     ? EarlierStart::Before
                                                              : EarlierStart::AtOrBefore;
    return CardStore(ctx.connection.get()).earlierBookings(spanOf(ctx, form, existing), start);
}

// Later bookings that start before this end.
int laterBookings(AppContext& ctx, const CardForm& form, bool existing) {
    return CardStore(ctx.connection.get()).laterBookings(spanOf(ctx, form, existing));
}

} // namespace

Conversation<PromptCall, bool> ConfirmBookings(AppContext& ctx, const CardForm& form,
                                               bool existing) {
    if (!ctx.board.Time_banding && !ctx.options.ShowDaysVertically) co_return true;
    const int units = ctx.board.Time_banding_units;
    const int earlier = earlierBookings(ctx, form, existing);
    if ((earlier > 0 && earlier >= units) || (ctx.options.ShowDaysVertically && earlier > 0)) {
        if (co_await goOnQuestion(form, earlier, true) != Prompter::Yes) co_return false;
    }
    const int later = laterBookings(ctx, form, existing);
    if (later > 0 && later >= units)
        co_return co_await goOnQuestion(form, later, false) == Prompter::Yes;
    co_return true;
}

} // namespace zel
