/*
 * Builds the SQL text of the two day reports from the board, view, options and session settings in
 * a Records context, and reads that report's captions and rows. DayReportStatement chooses between
 * a statement on tblZelCards joined to tblPanel and, in re-analyse mode, one on qryAllRecs joined
 * to tblFlip, where the chosen field's rank and value take the place of the panel. Both statements
 * share the column list from fieldsOf and the period test. Each then tries, in order, a period
 * view, time banding, no date at all, and a comparison with the selected date. DayReportStore
 * reads the captions through ProjectSettingsStore and the rows through a forward cursor.
 */
#include "DayReportStore.h"

#include "board/BoardQuery.h"
#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/JetDate.h"
#include "db/SqlText.h"
#include "store/ProjectSettingsStore.h"

namespace zel {

namespace {

// `t` goes before every card column, `panelColumn` sits between End_Time and Zel8, and
// `lastColumns` comes at the end, so both statements give the same column positions; with t
// "tblZelCards." the first column is "tblZelCards.Zel_Start".
QString fieldsOf(const QString& t, const QString& panelColumn, const QString& lastColumns) {
    return QStringLiteral("SELECT %1Zel_Start, %1Zel_End, %1Zel3, %1Zel4, %1Zel5, %1Zel6, "
                          "%1Zel7, %1Start_Time, %1End_Time, %2, %1Zel8, %1Zel9, %1Zel10, "
                          "%1Zel11, %1Zel12, %1Zel13, %1Zel14, %1Zel15, %1Zel16, %1Zel17, "
                          "%1Zel18, %1Zel19, %1Zel20, %1Zel_memo, %3")
        .arg(t, panelColumn, lastColumns);
}

// The period test on `start` (a table's Zel_Start); empty when no period view is chosen.
QString periodTest(const Records& ctx, const QString& start) {
    // The year test is appended to the month, week and quarter tests so they match only within the
    // selected year; a selected date in 2024 and Period "m" in May give "DatePart('m',start) = 5
    // and DatePart('yyyy',start) = 2024".
    const QDate& d = ctx.view.SelectedDate;
    const QString year = QStringLiteral(" and DatePart('yyyy',%1) = %2").arg(start).arg(d.year());
    const QString& p = ctx.view.Period;
    if (p == u"m") return QStringLiteral("DatePart('m',%1) = %2").arg(start).arg(d.month()) + year;
    if (p == u"w") {
        const int fdw = ctx.board.FirstDayOfWeek;
        // The SQL and datePart get the same first day of week and the same last argument, so the
        // selected date and each card's start are numbered by the same rule.
        return QStringLiteral("DatePart('ww',%1, %2,0) = %3")
                   .arg(start)
                   .arg(fdw)
                   .arg(datePart(u"ww", d, fdw, 0)) +
               year;
    }
    if (p == u"q")
        return QStringLiteral("DatePart('q',%1) = %2").arg(start).arg(datePart(u"q", d)) + year;
    // A year view is already bound to one year, so it needs no appended year test.
    if (p == u"y") return QStringLiteral("DatePart('yyyy',%1) = %2").arg(start).arg(d.year());
    // Any other Period, empty included, gives empty text, which both callers take as no period
    // view.
    return {};
}

QString dateOperator(const Records& ctx) {
    // Only these five operators pass into the SQL text; any other stored value falls back to " =
    // ".
    for (const char* known : {" = ", " <= ", " >= ", " < ", " > "})
        if (ctx.view.DateOperator == QLatin1String(known)) return ctx.view.DateOperator;
    return QStringLiteral(" = ");
}

// The sort after the panel: a custom order only when it names card columns, else the card
// reference.
QString sortSuffix(const Records& ctx) {
    if (ctx.board.Use_Customqry) {
        // Each item is prefixed with the table, so items Zel3 and Zel4 give ", tblZelCards.Zel3,
        // tblZelCards.Zel4".
        if (const auto items = ParseSortSuffix(ctx.board.SortSuffix); items && !items->isEmpty()) {
            QString out;
            for (const QString& item : *items)
                out += QStringLiteral(", tblZelCards.") + item;
            return out;
        }
    }
    return QStringLiteral(", tblZelCards.Zel_Ref");
}

QString normalStatement(const Records& ctx) {
    const QString t = QStringLiteral("tblZelCards.");
    const QString head =
        fieldsOf(t, QStringLiteral("tblPanel.Display_name"),
                 QStringLiteral("tblZelCards.Zel_Ref, tblZelCards.Owning_Panel")) +
        QStringLiteral(
            " FROM tblZelCards INNER JOIN tblPanel ON tblZelCards.Owning_Panel = tblPanel.Panel");
    // Only the normal statement drops panel 1; the re-analysed one keeps it.
    const QString panelOne = ctx.options.IgnorePanelOne
                                 ? QStringLiteral(" and tblZelCards.Owning_Panel > 1")
                                 : QString();
    // `live` is appended to both sides of the time-banding OR, because AND binds tighter than OR;
    // on one side only, removed cards would still match the other side.
    const QString live = QStringLiteral(" and tblZelCards.Removed = False") + panelOne;
    const QString D = dateLiteral(ctx.view.SelectedDate);
    const QString byPanel = QStringLiteral(" ORDER BY tblZelCards.Owning_Panel") + sortSuffix(ctx);
    if (const QString period = periodTest(ctx, t + QStringLiteral("Zel_Start")); !period.isEmpty())
        return head + QStringLiteral(" where ") + period + live + byPanel;
    // Time banding takes cards starting on the date or spanning it, and sorts by start date and
    // time rather than by the custom order.
    if (ctx.board.Time_banding)
        return head + QStringLiteral(" where tblZelCards.Zel_Start = ") + D + live +
               QStringLiteral(" OR (tblZelCards.Zel_Start <= ") + D +
               QStringLiteral(" and tblZelCards.Zel_End >= ") + D + QStringLiteral(")") + live +
               QStringLiteral(" ORDER BY tblZelCards.Owning_Panel, tblZelCards.Zel_Start, "
                              "tblZelCards.Start_Time, tblZelCards.Zel_Ref");
    // Without a date, every card that is not removed is shown, whatever the date operator.
    if (!ctx.board.Use_Date)
        return head + QStringLiteral(" where tblZelCards.Removed = False") + panelOne + byPanel;
    return head + QStringLiteral(" where tblZelCards.Zel_Start") + dateOperator(ctx) + D + live +
           byPanel;
}

QString reanalysedStatement(const Records& ctx) {
    const QString field = ctx.session.ReanalyseField.trimmed();
    // The field is pasted into the SQL as a column name, so anything other than a card column
    // stops here with the no-value error naming it.
    if (!IsCardColumn(field))
        throw DbError(
            DbError::kNoValue,
            QStringLiteral("No value given for one or more required parameters (%1).").arg(field));
    const QString t = QStringLiteral("qryAllRecs.");
    const QString period = periodTest(ctx, t + QStringLiteral("Zel_Start"));
    // The panel of a regrouped board is its value, for all cards too: tblPanel is not part
    // of this join.
    const QString head =
        fieldsOf(t, QStringLiteral("tblFlip.flipfield"),
                 QStringLiteral("qryAllRecs.Zel_Ref, tblFlip.rank AS Owning_Panel")) +
        QStringLiteral(" FROM tblFlip INNER JOIN qryAllRecs ON tblFlip.flipfield = qryAllRecs.") +
        field;
    const QString live = QStringLiteral(" and qryAllRecs.Removed = False");
    const QString D = dateLiteral(ctx.view.SelectedDate);
    const QString byField =
        QStringLiteral(" ORDER BY qryAllRecs.") + field + QStringLiteral(", qryAllRecs.Zel_Ref");
    // This follows the same order of cases as the normal statement, but sorts by the field's value
    // before the reference.
    if (!period.isEmpty()) return head + QStringLiteral(" where ") + period + live + byField;
    if (ctx.board.Time_banding)
        return head + QStringLiteral(" where qryAllRecs.Zel_Start = ") + D + live +
               QStringLiteral(" OR (qryAllRecs.Zel_Start <= ") + D +
               QStringLiteral(" and qryAllRecs.Zel_End >= ") + D + QStringLiteral(")") + live +
               QStringLiteral(" ORDER BY qryAllRecs.") + field +
               QStringLiteral(", qryAllRecs.Zel_Start, qryAllRecs.Start_Time, qryAllRecs.Zel_Ref");
    if (!ctx.board.Use_Date)
        return head + QStringLiteral(" where qryAllRecs.Removed = False") + byField;
    return head + QStringLiteral(" where qryAllRecs.Zel_Start") + dateOperator(ctx) + D + live +
           byField;
}

} // namespace

QString DayReportStatement(const Records& ctx) {
    // The statement text is built anew on every call from the context as it stands then.
    return ctx.session.ReanalyseMode ? reanalysedStatement(ctx) : normalStatement(ctx);
}

QStringList DayReportStore::captions() {
    QStringList out;
    for (const AliasRow& row : ProjectSettingsStore(db_).aliasRows())
        out << (row.shown ? row.alias : row.cardName.mid(3));
    return out;
}

report::ReportRows DayReportStore::rows(const QString& statement) {
    ForwardCursor cursor(db_, statement);
    return report::ReadRows(cursor);
}

} // namespace zel
