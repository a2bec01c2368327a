/*
 * Builds the two SQL counts behind ConfirmBookings and the Yes/No question that can follow each
 * one. Both statements start from sameDay's date match and end with otherCards, which limits them
 * to the form's panel and to cards not removed, and leaves out the card itself when it already
 * exists. countOf reads numrecs from the first row. ConfirmBookings counts earlier bookings first
 * and stops at a No, and only after that counts later bookings.
 */
#include "card/BookingConflicts.h"

#include "db/Recordset.h"
#include "db/SqlText.h"

namespace zel {

namespace {

// The WHERE filters already fix the panel and the start date, so the grouping yields at most one
// row, and no row when nothing matches.
const QString kGroupBy = QStringLiteral(" Group BY tblZelCards.Owning_Panel,tblZelCards.Zel_Start");

// The panel as a number, so that whatever the text box holds cannot change the statement.
QString panelNumber(const CardForm& form) {
    // toInt gives 0 for text that is not a number, so for example "3a" becomes "0" and " 3 "
    // becomes "3".
    return QString::number(form.panelText.trimmed().toInt());
}

// Only cards with exactly the form's start and end dates are counted.
QString sameDay(const CardForm& form) {
    return QStringLiteral(
               "SELECT count(*) as numrecs from tblZelCards where tblZelCards.Zel_Start = ") +
           dateLiteral(form.startDate) + QStringLiteral(" and tblZelCards.Zel_End = ") +
           dateLiteral(form.endDate);
}

QString otherCards(const AppContext& ctx, const CardForm& form, bool existing) {
    QString sql = QStringLiteral(" and tblZelCards.Owning_Panel = ") + panelNumber(form) +
                  QStringLiteral(" and tblZelCards.Removed = False");
    // A card that is already saved is left out so that it does not conflict with itself.
    if (existing)
        sql += QStringLiteral(" and tblZelCards.Zel_Ref <> ") + QString::number(ctx.card.CardRef);
    return sql + kGroupBy;
}

int countOf(AppContext& ctx, const QString& sql) {
    Recordset rs(ctx.connection.get(), sql);
    // With the GROUP BY, a count of zero comes back as no row at all, hence the eof test.
    return rs.eof() ? 0 : rs.value(QStringLiteral("numrecs")).toInt();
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
    // ConfirmBookings treats any answer other than Yes as No.
    return {text, title, Prompter::NoIcon, Prompter::Yes | Prompter::No};
}

// Earlier bookings that finish after this start.
QString EarlierBookingsSql(const AppContext& ctx, const CardForm& form, bool existing) {
    const QString st = timeLiteral(form.startTime);
    QString sql = sameDay(form);
    // With days shown vertically, any booking that ends after this start counts, whatever its own
    // start time.
    if (ctx.options.ShowDaysVertically)
        sql += QStringLiteral(" and tblZelCards.End_Time > ") + st;
    else // a new card also meets a booking that starts at the same moment
        sql += QStringLiteral(" and tblZelCards.Start_Time ") +
               (existing ? QStringLiteral("< ") : QStringLiteral("<= ")) + st +
               QStringLiteral(" and tblZelCards.End_Time > ") + st;
    return sql + otherCards(ctx, form, existing);
}

// Later bookings that start before this end.
QString LaterBookingsSql(const AppContext& ctx, const CardForm& form, bool existing) {
    // Strictly after this start and strictly before this end, so a booking that starts exactly at
    // the end time is not counted.
    return sameDay(form) + QStringLiteral(" and tblZelCards.Start_Time > ") +
           timeLiteral(form.startTime) + QStringLiteral(" and tblZelCards.Start_Time < ") +
           timeLiteral(form.endTime) + otherCards(ctx, form, existing);
}

} // namespace

Conversation<PromptCall, bool> ConfirmBookings(AppContext& ctx, const CardForm& form,
                                               bool existing) {
    // With neither time banding nor vertical days there is nothing to check and the card may be
    // saved.
    if (!ctx.board.Time_banding && !ctx.options.ShowDaysVertically) co_return true;
    const int units = ctx.board.Time_banding_units;
    const int earlier = countOf(ctx, EarlierBookingsSql(ctx, form, existing));
    // Otherwise the earlier count must reach Time_banding_units: with 2 units, one overlap passes
    // and two ask. With days shown vertically, one is enough.
    if ((earlier > 0 && earlier >= units) || (ctx.options.ShowDaysVertically && earlier > 0)) {
        if (co_await goOnQuestion(form, earlier, true) != Prompter::Yes) co_return false;
    }
    const int later = countOf(ctx, LaterBookingsSql(ctx, form, existing));
    // The later count uses only the units threshold, even with days shown vertically.
    if (later > 0 && later >= units)
        co_return co_await goOnQuestion(form, later, false) == Prompter::Yes;
    co_return true;
}

} // namespace zel
