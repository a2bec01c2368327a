#include "card/BookingConflicts.h"

#include "db/Recordset.h"
#include "db/SqlText.h"

namespace zel {

namespace {

const QString kGroupBy = QStringLiteral(" Group BY tblZelCards.Owning_Panel,tblZelCards.Zel_Start");

// The panel as a number, so that whatever the text box holds cannot change the statement.
QString panelNumber(const CardForm& form) {
    return QString::number(form.panelText.trimmed().toInt());
}

QString sameDay(const CardForm& form) {
    return QStringLiteral(
               "SELECT count(*) as numrecs from tblZelCards where tblZelCards.Zel_Start = ") +
           dateLiteral(form.startDate) + QStringLiteral(" and tblZelCards.Zel_End = ") +
           dateLiteral(form.endDate);
}

QString otherCards(const AppContext& ctx, const CardForm& form, bool existing) {
    QString sql = QStringLiteral(" and tblZelCards.Owning_Panel = ") + panelNumber(form) +
                  QStringLiteral(" and tblZelCards.Removed = False");
    if (existing)
        sql += QStringLiteral(" and tblZelCards.Zel_Ref <> ") + QString::number(ctx.card.CardRef);
    return sql + kGroupBy;
}

int countOf(AppContext& ctx, const QString& sql) {
    Recordset rs(ctx.connection.get(), sql);
    return rs.eof() ? 0 : rs.value(QStringLiteral("numrecs")).toInt();
}

// Hides the windows and asks; on No shows them again for the start time to be changed.
bool askToGoOn(AppContext& ctx, const CardForm& form, CardWindowsControl& windows, bool& hidden,
               int count, const QString& coveredBy, const QString& title) {
    windows.hideWindows();
    hidden = true;
    const QString text =
        QStringLiteral("You already have ") + QString::number(count) +
        (count == 1 ? QStringLiteral(" booking ") : QStringLiteral(" bookings ")) + coveredBy +
        QStringLiteral("for panel ") + form.panelText +
        QStringLiteral("\nClick Yes to add this card anyway, or No to change this card");
    if (ctx.prompter.message(text, title, Prompter::NoIcon, Prompter::Yes | Prompter::No) ==
        Prompter::Yes)
        return true;
    windows.showWindows();
    hidden = false;
    windows.focusStartTime();
    return false;
}

// Earlier bookings that finish after this start.
QString EarlierBookingsSql(const AppContext& ctx, const CardForm& form, bool existing) {
    const QString st = timeLiteral(form.startTime);
    QString sql = sameDay(form);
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
    return sameDay(form) + QStringLiteral(" and tblZelCards.Start_Time > ") +
           timeLiteral(form.startTime) + QStringLiteral(" and tblZelCards.Start_Time < ") +
           timeLiteral(form.endTime) + otherCards(ctx, form, existing);
}

} // namespace

bool ConfirmBookings(AppContext& ctx, const CardForm& form, bool existing,
                     CardWindowsControl& windows, bool& hidden) {
    if (!ctx.board.Time_banding && !ctx.options.ShowDaysVertically) return true;
    const int units = ctx.board.Time_banding_units;
    const int earlier = countOf(ctx, EarlierBookingsSql(ctx, form, existing));
    if ((earlier > 0 && earlier >= units) || (ctx.options.ShowDaysVertically && earlier > 0)) {
        if (!askToGoOn(ctx, form, windows, hidden, earlier,
                       QStringLiteral("covered by this Start Time/End Time "),
                       QStringLiteral("Earlier Bookings with later finishes")))
            return false;
    }
    const int later = countOf(ctx, LaterBookingsSql(ctx, form, existing));
    if (later > 0 && later >= units)
        return askToGoOn(ctx, form, windows, hidden, later,
                         QStringLiteral("covered by this End Time "),
                         QStringLiteral("Later Bookings where start is before this end time"));
    return true;
}

} // namespace zel
