/*
 * Fills a CardLoad with what the card window shows. LoadCardValues decides between a new card, a
 * copy made from a template and an existing card, then either derives defaults from where the
 * board was clicked or reads the stored row. Reading a card with write access, other than a copy,
 * also claims it in the open-card marks and warns when another user holds it; ReleaseOpenCard
 * gives the claims up. ReportCardLoadError turns a load failure into a message and has its own
 * wording for the kNoValue error.
 */
#include "CardLoad.h"

#include "card/CardSave.h"
#include "card/PanelDate.h"
#include "core/ReportError.h"
#include "core/WinColour.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "db/Recordset.h"
#include "store/CardStore.h"
#include "store/OpenCardMarks.h"

#include <QLocale>
#include <cmath>
#include <memory>

namespace zel {

namespace {

const QString kNl = QStringLiteral("\n");

QString shortDate(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

// A null column becomes an empty string instead of the variant's text.
QString storedText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

QString fieldName(int index) {
    return QStringLiteral("Zel%1").arg(index + kFirstField);
}

void readCard(AppContext& ctx, CardLoad& v) {
    const std::unique_ptr<Recordset> row =
        CardStore(EnsureConnectionOpen(ctx)).row(ctx.card.CardRef);
    Recordset& rs = *row;
    const bool copy = v.isCopy;
    // A copy takes only the panel, times, fields, memo and height from its template; its
    // reference, flags, dates and row stamp stay as LoadCardValues left them.
    if (!copy) v.zelRef = storedText(rs.value(QStringLiteral("Zel_Ref")));

    v.panelText = storedText(rs.value(QStringLiteral("Owning_Panel")));
    const int panel = v.panelText.toInt();
    // A panel outside 1 to MaxPanels only brings up a warning, and the load goes on with the
    // stored text; text that is not a number reads as 0.
    if (panel < 1 || panel > ctx.board.MaxPanels)
        ctx.prompter.message(
            QStringLiteral("This record is Black to highlight the fact that the panel is out of "
                           "Range, please select a panel") +
                kNl +
                QStringLiteral("from the drop down, then click the check box to save and "
                               "correct the record"),
            QStringLiteral("Panel Out of Range"), Prompter::NoIcon, Prompter::Ok);

    if (!copy) {
        v.completed = rs.value(QStringLiteral("Completed")).toInt() != 0;
        v.removed = rs.value(QStringLiteral("Removed")).toInt() != 0;
        const QDate today = ctx.clock.today();
        const QDate start = dateOf(rs.value(QStringLiteral("Zel_Start")));
        if (start.isValid()) {
            v.startDate = start;
            // A start ten days ago gives "10 days elapsed until today"; a future start gives a
            // negative count.
            v.startTip =
                QString::number(start.daysTo(today)) + QStringLiteral(" days elapsed until today");
        }
        const QDate end = dateOf(rs.value(QStringLiteral("Zel_End")));
        if (end.isValid()) {
            const qint64 days = today.daysTo(end);
            // 3 gives "3 days until this date", while 0 and negative counts read as "days ago",
            // for example "-2 days ago".
            v.endTip = QString::number(days) + (days > 0 ? QStringLiteral(" days until this date")
                                                         : QStringLiteral(" days ago"));
            v.endDate = end;
        }
    } else {
        v.zelStartText = v.zelEndText = shortDate(ctx.view.SelectedDate);
    }

    const QVariant startTime = rs.value(QStringLiteral("Start_Time"));
    if (!startTime.isNull()) v.startTime = timeOf(startTime);
    const QVariant endTime = rs.value(QStringLiteral("End_Time"));
    if (!endTime.isNull()) v.endTime = timeOf(endTime);
    for (int i = 0; i < kFieldCount; ++i)
        v.fields[size_t(i)] = storedText(rs.value(fieldName(i)));
    v.memo = storedText(rs.value(QStringLiteral("Zel_memo")));
    const QVariant y = rs.value(QStringLiteral("Y_Coord"));
    // A null column gives "0" here, and toInt also gives 0 for cardHeight.
    v.yCoord = y.isNull() ? QStringLiteral("0") : y.toString();
    v.cardHeight = y.toInt();
    // Only an existing card keeps the stamp of the row it was read from.
    if (!copy) v.rowStamp = CardRowStamp(rs);
    rs.close();

    // Read-only sessions and copies leave no open-card mark.
    if (!ctx.session.Strength.readOnly() && !copy) TrackOpenCard(ctx);
}

void setBothDates(CardLoad& v, const QDate& date) {
    v.startDate = v.endDate = date;
    v.zelStartText = v.zelEndText = shortDate(date);
}

void newCardDefaults(AppContext& ctx, CardLoad& v) {
    const QDate selected = ctx.view.SelectedDate;
    // The board's Card_Colour, or white when that does not parse.
    v.colour = WinColour::parse(ctx.board.Card_Colour, WinColour(WinColour::kWhite)).value();
    v.zelStartText = v.zelEndText = shortDate(selected);

    const QString& period = ctx.view.Period;
    // Dates are deduced only in the week, month and year views. In the month view, a panel date
    // outside the selected month brings up a message and both dates stay at the selected date.
    if (ctx.options.DeduceDate && (period == QLatin1String("w") || period == QLatin1String("m") ||
                                   period == QLatin1String("y"))) {
        const QDate date = PanelDate(ctx, ctx.card.ClickedPanel);
        if (date.isValid()) {
            if (period == QLatin1String("m") &&
                (date.month() != selected.month() || date.year() != selected.year()))
                ctx.prompter.message(
                    QStringLiteral("This moves into the next month, the DATE will NOT be DEDUCED"));
            else
                setBothDates(v, date);
        }
    }

    if (ctx.board.Time_banding) {
        const QTime band =
            ctx.card.ClickedBandStart.isValid() ? ctx.card.ClickedBandStart : QTime(0, 0);
        // The end is the band start plus the band interval, read as a time from midnight, so a
        // 09:00 band with a 00:30 interval ends at 09:30.
        const QTime end = band.addSecs(QTime(0, 0).secsTo(ctx.board.Time_banding_int));
        v.startTimeText = band.toString(QStringLiteral("hh:mm:ss"));
        v.endTimeText = end.toString(QStringLiteral("hh:mm:ss"));
        v.startTime = band;
        v.endTime = end;
        // No press on a band: a half hour at noon.
        if (band == QTime(0, 0)) {
            // Only the times move to noon; the texts keep 00:00:00 and the band's end.
            v.startTime = QTime(12, 0);
            v.endTime = QTime(12, 30);
        }
    }

    if (ctx.options.ShowDaysVertically) {
        // A spacing or a unit count that is zero or negative becomes 1, so the division below is
        // never by zero.
        const double spacing = ctx.board.SlotSpacing > 0 ? ctx.board.SlotSpacing : 1;
        const double units = ctx.board.Time_banding_units > 0 ? ctx.board.Time_banding_units : 1;
        // Rows start at y 600. With spacing 15 and 4 units, a click at y 700 gives floor(100 / 15
        // / 4) = 1, so day 2; a click above 600 gives day 0 or less.
        const int day = 1 + int(std::floor((ctx.card.ClickedY - 600) / spacing / units));
        // Day 2 on a selected date whose BoardWeekday is 3 moves both dates back one day; day 8 or
        // more is refused.
        if (day < 8)
            setBothDates(v, selected.addDays(day - BoardWeekday(ctx, selected)));
        else
            ctx.prompter.message(
                QStringLiteral("This would take you into next week - date not changed"), {},
                Prompter::Information);
    }

    // The new card goes on the panel that was clicked.
    v.panelText = QString::number(ctx.card.ClickedPanel);
    // A new card starts with Replicate and Print disabled.
    v.replicateEnabled = false;
    v.printEnabled = false;
}

} // namespace

void LoadCardValues(AppContext& ctx, CardLoad& v) {
    const bool readOnly = ctx.session.Strength.readOnly();
    v.printTip =
        QStringLiteral("Print Stored Details for this card #") + QString::number(ctx.card.CardRef);
    // Done and Replicate follow write access. The dates start at the selected date, and readCard
    // or newCardDefaults may replace them.
    v.doneEnabled = v.replicateEnabled = !readOnly;
    v.startDate = v.endDate = ctx.view.SelectedDate;
    if (ctx.card.TemplateRef > 0) {
        // CardRef stays overwritten with the template's reference after the load, so the
        // template's row is the one read.
        ctx.card.CardRef = ctx.card.TemplateRef;
        v.replicateEnabled = false;
        v.isCopy = true;
    }
    // New only when CardRef is 0, and a copy never is, since its CardRef is now the template's
    // positive reference.
    v.isNew = ctx.card.CardRef == 0;
    if (v.isNew)
        newCardDefaults(ctx, v);
    else
        readCard(ctx, v);
}

void ReportCardLoadError(AppContext& ctx, const DbError& error) {
    // Any error other than kNoValue goes to the standard report.
    if (error.number() != DbError::kNoValue) {
        ReportError(ctx, error, QStringLiteral("ZelTop Load"));
        return;
    }
    ctx.prompter.message(
        QStringLiteral("I suspect a new version of the database has been issued,") + kNl +
            QStringLiteral("and as yet you have not converted to it, or else someone may have "
                           "tampered with it") +
            kNl + kNl + error.description() + QStringLiteral(", ") +
            QString::number(error.number()) + QStringLiteral(", ") + error.source(),
        QStringLiteral("ZelTop Load"));
}

void TrackOpenCard(AppContext& ctx) {
    const int ref = ctx.card.CardRef;
    OpenCardMarks marks(EnsureConnectionOpen(ctx), ctx.session.LoginId);
    // Claims the card under this login for today, then asks for another holder; when there is
    // none, no message is shown.
    marks.claim(ref, ctx.clock.today());
    const std::optional<QString> holder = marks.holder(ref);
    if (!holder) return;
    ctx.prompter.message(*holder + QStringLiteral(" has this ZelCard #") + QString::number(ref) +
                             QStringLiteral(" open"),
                         QStringLiteral("Another user has the card open"), Prompter::Warning);
}

void ReleaseOpenCard(AppContext& ctx) {
    // Releases the marks held under this session's login id, passing today's date.
    OpenCardMarks(EnsureConnectionOpen(ctx), ctx.session.LoginId).release(ctx.clock.today());
}

} // namespace zel
