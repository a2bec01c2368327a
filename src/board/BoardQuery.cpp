/*
 * Writes the SQL the board reads its cards with, and turns the result rows into CardRow values.
 * BoardStatement chooses the normal statement on tblZelCards or the reanalyse statement, which
 * joins qryAllRecs to tblFlip and reads tblFlip.rank as Owning_Panel. Either statement applies one
 * of four filters: a time-banded single day, a period, a date comparison, or every card not
 * removed. BoardDays gives the days the same choice selects. Column names, comparisons, periods
 * and sort items from the settings reach a statement only after matching fixed lists. ReadCardRows
 * resolves column positions once per result and formats each shared text once per row.
 * CheckSlotsRequired runs separate count queries and saves the slots and panels needed to the
 * settings store.
 */
#include "BoardQuery.h"

#include "store/BoardSettingsLoad.h"

#include "db/DbError.h"
#include "db/ForwardCursor.h"
#include "db/JetDate.h"
#include "db/Recordset.h"
#include "db/SqlText.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace zel {

namespace {

const QString kCardTable = QStringLiteral("tblZelCards.");
const QString kAllRecs = QStringLiteral("qryAllRecs.");

const QStringList& cardColumns() {
    // The list of card columns is built once; Zel3 to Zel20 are added by the loop.
    static const QStringList columns = [] {
        QStringList c = {"Owning_Panel",   "Created_date",   "User_Id",   "Completed",
                         "Completed_Date", "Card_Date",      "Removed",   "Removed_Date",
                         "Removed_by",     "Removed_Reason", "X_Coord",   "Y_Coord",
                         "Colour",         "Zel_Ref",        "Zel_Start", "Start_Time",
                         "Zel_End",        "End_Time"};
        for (int n = 3; n <= 20; ++n)
            c << QStringLiteral("Zel%1").arg(n);
        c << QStringLiteral("Zel_memo");
        return c;
    }();
    return columns;
}

// The column's own spelling, or empty when it is not a card column.
QString canonicalColumn(const QString& name) {
    for (const QString& c : cardColumns())
        if (c.compare(name, Qt::CaseInsensitive) == 0) return c;
    return {};
}

// Only the five comparisons the Date View menu offers reach a statement.
QString dateOperator(const Records& ctx) {
    const QString& op = ctx.view.DateOperator;
    for (const char* known : {" = ", " <= ", " >= ", " < ", " > "})
        if (op == QLatin1String(known)) return op;
    // Any other text, an empty operator included, becomes equality.
    return QStringLiteral(" = ");
}

QString period(const Records& ctx) {
    const QString& p = ctx.view.Period;
    for (const char* known : {"w", "m", "q", "y"})
        if (p == QLatin1String(known)) return p;
    // An empty result means there is no period view, and every caller tests it with isEmpty().
    return {};
}

QString reanalyseField(const Records& ctx) {
    const QString column = canonicalColumn(ctx.session.ReanalyseField.trimmed());
    // A blank or unknown reanalyse field throws kNoValue, quoting the text as it was given.
    if (column.isEmpty())
        throw DbError(DbError::kNoValue,
                      QStringLiteral("No value given for one or more required parameters (%1).")
                          .arg(ctx.session.ReanalyseField));
    return column;
}

// The period condition on `table` ("tblZelCards." or "qryAllRecs.").
QString periodCondition(const Records& ctx, const QString& table) {
    const QDate& d = ctx.view.SelectedDate;
    // start ends with the closing parenthesis of the DatePart call.
    const QString start = table + QStringLiteral("Zel_Start)");
    const QString year = QStringLiteral(" and DatePart('yyyy',") + start + QStringLiteral(" = ") +
                         QString::number(d.year());
    const QString p = period(ctx);
    // Example: a selected date in March gives "DatePart('m',tblZelCards.Zel_Start) = 3 and
    // DatePart('yyyy',tblZelCards.Zel_Start) = " followed by its year.
    if (p == u"m")
        return QStringLiteral("DatePart('m',") + start + QStringLiteral(" = ") +
               QString::number(d.month()) + year;
    if (p == u"w") {
        const int k = ctx.board.FirstDayOfWeek;
        return QStringLiteral("DatePart('ww',") + table + QStringLiteral("Zel_Start, ") +
               QString::number(k) + QStringLiteral(",0) = ") +
               QString::number(datePart(u"ww", d, k, 0)) + year;
    }
    if (p == u"q")
        return QStringLiteral("DatePart('q',") + start + QStringLiteral(" = ") +
               QString::number(datePart(u"q", d)) + year;
    // Any other period that passed period() is "y", so this branch selects the whole year.
    return QStringLiteral("DatePart('yyyy',") + start + QStringLiteral(" = ") +
           QString::number(d.year());
}

QString columnList(const Records& ctx) {
    QString c = QStringLiteral(
        "Select Zel_Ref, Owning_Panel, Colour, Completed, Removed, Y_Coord, X_Coord, "
        "Zel_Start, Zel_End, Start_Time, End_Time,Zel3, Zel4, Zel5, Zel6, Zel7, Zel8, Zel9, "
        "Zel10, Zel11, Zel12, Zel13, Zel14, Zel15, Zel16, Zel17, Zel18, Zel19, Zel20, Zel_memo, ");
    QStringList shown;
    for (const QString& field : ctx.board.DisplayFields) {
        const QString column = canonicalColumn(field);
        if (!column.isEmpty()) shown << column;
    }
    // Without a valid display field, Zel3 is listed, so the column list never ends in a comma.
    if (shown.isEmpty()) shown << QStringLiteral("Zel3");
    return c + shown.join(QStringLiteral(", ")) + QStringLiteral(" from tblZelCards");
}

// The ORDER BY continuation written on `table`.
QString sortSuffix(const Records& ctx, const QString& table) {
    std::optional<QStringList> items;
    // A custom suffix that fails to parse falls back to the default, as if Use_Customqry were off.
    if (ctx.board.Use_Customqry) items = ParseSortSuffix(ctx.board.SortSuffix);
    if (!items) items = ParseSortSuffix(DefaultSortSuffix(ctx.options));
    QString out;
    for (const QString& item : *items)
        out += QStringLiteral(", ") + table + item;
    return out;
}

QString normalStatement(const Records& ctx) {
    const QString C = columnList(ctx);
    const QString D = dateLiteral(ctx.view.SelectedDate);
    const bool ignoreOne = ctx.options.IgnorePanelOne;
    const QString S = sortSuffix(ctx, kCardTable);
    const QString p = period(ctx);

    // Time banding with no period selects cards that start on the day or run across it.
    if (ctx.board.Time_banding && p.isEmpty()) {
        QString s = C + QStringLiteral(" where tblZelCards.Zel_Start = ") + D +
                    QStringLiteral(" and tblzelCards.Removed = False") +
                    QStringLiteral(" OR (tblZelCards.Zel_Start <= ") + D +
                    QStringLiteral(" and tblZelCards.Zel_End >= ") + D + QStringLiteral(")") +
                    QStringLiteral(" and tblzelCards.Removed = False");
        // With Ignore Panel 1, panel 1 also brings in its cards from any earlier start date.
        if (ignoreOne)
            s += QStringLiteral(" OR (tblZelCards.Owning_Panel = 1 and tblZelCards.Zel_Start <= ") +
                 D + QStringLiteral(")") + QStringLiteral(" and tblZelCards.Removed = False");
        // This branch always sorts by panel, start date, start time and then ref; the custom sort
        // suffix is not used.
        return s + QStringLiteral(" ORDER BY") +
               QStringLiteral(
                   " tblZelCards.Owning_Panel,tblZelCards.Zel_Start,tblZelCards.Start_Time,") +
               QStringLiteral("tblZelCards.Zel_Ref;");
    }
    if (!p.isEmpty()) {
        QString P1 = periodCondition(ctx, kCardTable);
        // The panel 1 clause carries its own Removed test because it is joined with OR.
        if (ignoreOne)
            P1 +=
                QStringLiteral(" OR (tblZelCards.Removed = False AND tblZelCards.Owning_Panel = 1 "
                               "AND tblZelCards.Zel_Start <= ") +
                D + QStringLiteral(")");
        const QString head = C + QStringLiteral(" where tblZelCards.Removed = False and ") + P1;
        if (!ctx.board.Time_banding)
            return head + QStringLiteral(" ORDER BY tblZelCards.Owning_Panel") + S;
        return head + QStringLiteral(" ORDER BY") +
               QStringLiteral(" tblZelCards.Owning_Panel,tblZelCards.Start_Time,") +
               (ctx.options.BlockTime ? QStringLiteral("tblZelCards.End_Time Desc;")
                                      : QStringLiteral("tblZelCards.Zel_Ref;"));
    }
    // A date view compares Zel_Start with the chosen operator; a period, checked above, takes
    // precedence over it.
    if (ctx.board.Use_Date) {
        const QString op = dateOperator(ctx);
        if (!ignoreOne)
            return C + QStringLiteral(" where tblZelCards.Zel_Start") + op + D +
                   QStringLiteral(" and tblZelCards.Removed = False") +
                   QStringLiteral(" ORDER BY tblZelCards.Owning_Panel") + S;
        return C + QStringLiteral(" where tblZelCards.Zel_Start") + op + D +
               QStringLiteral(" and tblzelCards.Removed = False") +
               QStringLiteral(" OR (tblZelCards.Owning_Panel = 1 and tblZelCards.Zel_Start <= ") +
               D + QStringLiteral(" and tblZelCards.Removed = False)") +
               QStringLiteral(" ORDER BY tblZelCards.Owning_Panel") + S;
    }
    return C + QStringLiteral(" where tblZelCards.Removed = False") +
           QStringLiteral(" ORDER BY tblZelCards.Owning_Panel") + S;
}

// The days a period condition can select. A week of any first day lies within six days
// either side of the selected date.
DayRange periodDays(const QString& p, const QDate& d) {
    if (p == u"w") return {d.addDays(-6), d.addDays(6)};
    if (p == u"m")
        return {QDate(d.year(), d.month(), 1), QDate(d.year(), d.month(), d.daysInMonth())};
    if (p == u"q") {
        // The quarter's first month: month 5 gives (4 / 3) * 3 + 1 = 4.
        const int firstMonth = (d.month() - 1) / 3 * 3 + 1;
        // The quarter's last day is the third month's first day, plus a month, less a day.
        return {QDate(d.year(), firstMonth, 1),
                QDate(d.year(), firstMonth + 2, 1).addMonths(1).addDays(-1)};
    }
    return {QDate(d.year(), 1, 1), QDate(d.year(), 12, 31)};
}

QString reanalyseStatement(const Records& ctx) {
    const QString F = reanalyseField(ctx);
    const QString D = dateLiteral(ctx.view.SelectedDate);
    // Each card's tblFlip rank becomes its panel. The inner join drops cards whose field value has
    // no tblFlip row.
    const QString R =
        QStringLiteral("SELECT qryAllRecs.*, tblFlip.rank AS Owning_Panel") +
        QStringLiteral(" FROM tblFlip INNER JOIN qryAllRecs ON tblFlip.flipfield = ") +
        QStringLiteral(" qryAllRecs.") + F;
    // Cards are grouped by the reanalyse field first, then S orders them within the group.
    const QString group = QStringLiteral(" ORDER BY qryAllrecs.") + F;
    // Within a group the cards keep the board's usual order, so every user sees them alike.
    const QString S = sortSuffix(ctx, kAllRecs);
    const QString p = period(ctx);

    // The time-banded reanalyse order is fixed and ignores the sort suffix.
    if (ctx.board.Time_banding && p.isEmpty())
        return R + QStringLiteral(" where qryAllRecs.Zel_Start = ") + D +
               QStringLiteral(" and qryAllRecs.Removed = False") +
               QStringLiteral(" OR (qryAllRecs.Zel_Start <= ") + D +
               QStringLiteral(" and qryAllRecs.Zel_End  >= ") + D + QStringLiteral(")") +
               QStringLiteral(" and qryAllRecs.Removed = False") + group +
               QStringLiteral(", qryAllRecs.Zel_Start, qryAllRecs.Start_Time, qryAllRecs.Zel_Ref");
    if (!p.isEmpty())
        return R + QStringLiteral(" where ") + periodCondition(ctx, kAllRecs) +
               QStringLiteral(" and qryAllRecs.Removed = False") + group + S;
    if (ctx.board.Use_Date)
        return R + QStringLiteral(" where qryAllRecs.Zel_Start") + dateOperator(ctx) + D +
               QStringLiteral(" and qryAllRecs.Removed = False") + group + S;
    return R + QStringLiteral(" where qryAllRecs.Removed = False") + group + S;
}

// Formats values once per locale lookup rather than once per value.
struct ValueFormatter {
    QLocale locale;
    // Locale formats are read once per formatter, not once per value.
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    QString timeFormat = [this] {
        // The system's long time form; a time of day carries no zone.
        QString f = locale.timeFormat(QLocale::LongFormat);
        // Drops the zone letter so times show only hours, minutes and seconds.
        f.remove(QLatin1Char('t'));
        return f.trimmed();
    }();

    // A board holds few distinct dates and times, and formatting is slow beside a lookup.
    mutable QHash<qint64, QString> dates;
    mutable QHash<int, QString> times;

    const QString& dateText(const QDate& d) const {
        // The cache is keyed by Julian day; times are keyed by milliseconds since midnight.
        auto it = dates.find(d.toJulianDay());
        if (it == dates.end()) it = dates.insert(d.toJulianDay(), locale.toString(d, dateFormat));
        return *it;
    }
    const QString& timeText(const QTime& t) const {
        auto it = times.find(t.msecsSinceStartOfDay());
        if (it == times.end())
            it = times.insert(t.msecsSinceStartOfDay(), locale.toString(t, timeFormat));
        return *it;
    }

    QString text(const QVariant& v) const {
        // An invalid or Null value becomes empty text.
        if (!v.isValid() || v.isNull()) return {};
        switch (v.typeId()) {
        case QMetaType::QDate:
            return dateText(v.toDate());
        case QMetaType::QTime:
            return timeText(v.toTime());
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            return dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time());
        }
        case QMetaType::Bool:
            // Booleans are shown as "True" and "False", not translated.
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
            // Shortest round-trip digits with a '.' separator: 2.50 shows as "2.5".
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return v.toString();
        }
    }
};

QStringList hoverNames(const BoardOptions& o) {
    // An explicit hover list wins; otherwise the names are parsed from HoverFields.
    return o.HoverFieldList.isEmpty() ? HoverFieldList(o.HoverFields) : o.HoverFieldList;
}

int minutesOf(const QTime& t) {
    // An invalid time counts as minute 0.
    return t.isValid() ? t.hour() * 60 + t.minute() : 0;
}

QVariant firstValue(Connection& db, const QString& sql, const QString& field) {
    Recordset rs(db, sql);
    return rs.value(field); // no row: the "no current record" error
}

int slotsNeeded(const Records& ctx, Connection& db) {
    const BoardSettings& b = ctx.board;
    const QString D = dateLiteral(ctx.view.SelectedDate);
    if (b.Time_banding) {
        // Selects the same day the time-banded board shows, latest start first, and reads only
        // that first row.
        Recordset rs(db, QStringLiteral("SELECT * from tblZelCards") +
                             QStringLiteral(" where tblZelCards.Zel_Start = ") + D +
                             QStringLiteral(" and tblzelCards.Removed = False") +
                             QStringLiteral(" OR (tblZelCards.Zel_Start <= ") + D +
                             QStringLiteral(" and tblZelCards.Zel_End >= ") + D +
                             QStringLiteral(")") +
                             QStringLiteral(" and tblzelCards.Removed = False") +
                             QStringLiteral(" ORDER BY tblZelCards.Start_Time DESC "));
        const int band = minutesOf(b.Time_banding_int);
        // The time banding interval is turned into minutes; an interval under one minute throws
        // error 11 here.
        if (band == 0) throw DbError(11, QStringLiteral("Division by zero"));
        const QTime start = timeOf(rs.value(QStringLiteral("Start_Time")));
        const int offset =
            start.isValid() && b.Start_Time.isValid() ? int(b.Start_Time.secsTo(start) / 60) : 0;
        // Floor division, so a start before Start_Time rounds down: offset -10 with band 30 gives
        // -1, and 95 gives 3.
        const int whole = offset >= 0 ? offset / band : -((-offset + band - 1) / band);
        // Example: Start_Time 8:00, a 30-minute band, 2 units, latest card at 9:35. The offset is
        // 95, whole is 3, and (3 + 1) * 2 = 8 slots.
        return (whole + 1) * b.Time_banding_units;
    }

    const QString op = dateOperator(ctx);
    const bool dateView = b.Use_Date && period(ctx).isEmpty();
    const bool periodView = !period(ctx).isEmpty();
    // Top 1 with count descending gives the largest number of cards in any one group: a panel, or
    // a reanalyse value.
    const QString top = QStringLiteral("SELECT Top 1 count(*) as slotsnumreq");
    const QString most = QStringLiteral(" order by count(*)Desc");
    QString sql;
    if (ctx.session.ReanalyseMode) {
        const QString group = QStringLiteral(" GROUP BY qryallrecs.") + reanalyseField(ctx) + most;
        if (dateView)
            sql = top + QStringLiteral(" FROM qryAllRecs") +
                  QStringLiteral(" where qryAllRecs.Zel_Start") + op + D +
                  QStringLiteral(" and qryallrecs.Removed = False") + group;
        else if (periodView)
            sql = top + QStringLiteral(" FROM qryAllRecs where ") + periodCondition(ctx, kAllRecs) +
                  QStringLiteral(" and qryAllRecs.Removed = False") + group;
        else
            sql = top + QStringLiteral(" from qryallrecs") +
                  QStringLiteral(" where qryallrecs.Removed = False") + group;
    } else {
        const QString group = QStringLiteral(" GROUP BY tblZelCards.Owning_Panel") + most;
        if (dateView)
            sql = top + QStringLiteral(" from tblZelCards") +
                  QStringLiteral(" where tblZelCards.Zel_Start") + op + D +
                  QStringLiteral(" and tblzelCards.Removed = False") + group;
        else if (periodView)
            sql = top + QStringLiteral(" from tblZelCards where ") +
                  periodCondition(ctx, kCardTable) +
                  QStringLiteral(" and tblzelCards.Removed = False") + group;
        else
            sql = top + QStringLiteral(" from tblZelCards") +
                  QStringLiteral(" where tblzelCards.Removed = False") + group;
    }
    // No row gives an error from firstValue, which CheckSlotsRequired catches.
    return firstValue(db, sql, QStringLiteral("slotsnumreq")).toInt();
}

int panelsNeeded(const Records& ctx, Connection& db) {
    QString sql;
    if (ctx.session.ReanalyseMode)
        sql = QStringLiteral("Select tblflip.rank as Owning_Panel from tblFlip") +
              QStringLiteral(" ORDER BY tblFlip.rank Desc");
    else if (ctx.board.Use_Date && period(ctx).isEmpty())
        sql = QStringLiteral("SELECT tblZelCards.Owning_Panel from tblZelCards") +
              QStringLiteral(" where tblZelCards.Zel_Start") + dateOperator(ctx) +
              dateLiteral(ctx.view.SelectedDate) +
              QStringLiteral(" and tblzelCards.Removed = False") +
              QStringLiteral(" ORDER BY tblZelCards.Owning_Panel Desc");
    else
        sql = QStringLiteral("SELECT tblZelCards.Owning_Panel from tblZelCards") +
              QStringLiteral(" where tblzelCards.Removed = False") +
              QStringLiteral(" ORDER BY tblZelCards.Owning_Panel Desc");
    const int panels = firstValue(db, sql, QStringLiteral("Owning_panel")).toInt();
    // The highest panel comes from the first row; a value below 1 or above 32 is reported as 50.
    return panels < 1 || panels > 32 ? 50 : panels;
}

} // namespace

bool IsCardColumn(const QString& name) {
    return !canonicalColumn(name).isEmpty();
}

QString DefaultSortSuffix(const BoardOptions& options) {
    // Days down the panels sort by start date, start time and end time; otherwise the sort is by
    // ref.
    return options.ShowDaysVertically
               ? QStringLiteral(
                     ", tblZelCards.Zel_Start, tblZelCards.Start_Time, tblZelCards.End_Time")
               : QStringLiteral(", tblZelCards.Zel_Ref");
}

std::optional<QStringList> ParseSortSuffix(const QString& suffix) {
    const QString text = suffix.trimmed();
    QStringList items;
    // An empty suffix is valid and adds no sort items.
    if (text.isEmpty()) return items;
    const QStringList pieces = text.split(QLatin1Char(','));
    // The suffix must start with a comma; any text before the first one rejects it. Example: ",
    // Zel_Start desc, tblZelCards.Zel_Ref" gives "Zel_Start DESC" and "Zel_Ref".
    if (!pieces.first().trimmed().isEmpty()) return std::nullopt;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringList words = pieces[i].trimmed().split(space, Qt::SkipEmptyParts);
        // An empty piece (",," or a trailing comma) or a piece of more than two words rejects the
        // whole suffix.
        if (words.isEmpty() || words.size() > 2) return std::nullopt;
        QString name = words[0];
        // An optional "tblZelCards." prefix is accepted in any case and removed.
        if (name.startsWith(kCardTable, Qt::CaseInsensitive)) name = name.mid(kCardTable.size());
        const QString column = canonicalColumn(name);
        if (column.isEmpty()) return std::nullopt;
        QString item = column;
        if (words.size() == 2) {
            const QString direction = words[1].toUpper();
            if (direction != u"ASC" && direction != u"DESC") return std::nullopt;
            item += QLatin1Char(' ') + direction;
        }
        items << item;
    }
    return items;
}

QString BoardStatement(const Records& ctx) {
    return ctx.session.ReanalyseMode ? reanalyseStatement(ctx) : normalStatement(ctx);
}

DayRange BoardDays(const Records& ctx) {
    const QDate& d = ctx.view.SelectedDate;
    const QString p = period(ctx);
    // Without a valid selected date, no day is excluded.
    if (!d.isValid()) return DayRange::all();
    DayRange days;
    if (ctx.board.Time_banding && p.isEmpty()) {
        days = DayRange::day(d);
    } else if (!p.isEmpty()) {
        days = periodDays(p, d);
    } else if (ctx.board.Use_Date) {
        const QString op = dateOperator(ctx);
        days = DayRange::day(d);
        // "<=" and "<" clear the first day, and ">=" and ">" clear the last, so only one bound
        // remains.
        if (op.contains(QLatin1Char('<'))) days.first.reset();
        if (op.contains(QLatin1Char('>'))) days.last.reset();
    } else {
        return DayRange::all();
    }
    // Panel 1 then holds every card of the days before as well.
    if (ctx.options.IgnorePanelOne) days.first.reset();
    return days;
}

QString CardValueText(const QVariant& value) {
    // Each call uses a new formatter, so its caches last for this one value.
    return ValueFormatter{}.text(value);
}

namespace {

// Where the columns a card shows are found in a result. Display and hover fields often name
// the same column; each such column is read once per row and its text shared.
struct CardColumns {
    // -1 marks a column the result lacks; CursorRow then gives the default for it.
    int ref = -1, panel = -1, colour = -1, completed = -1, yCoord = -1, zelStart = -1, zelEnd = -1,
        startTime = -1, endTime = -1, zel20 = -1;
    std::vector<int> texts;             // distinct columns shown as text
    std::vector<size_t> display, hover; // positions in `texts`
};

template <class Rows> CardColumns cardColumns(const Rows& rows, const CardFields& fields) {
    const auto at = [&rows](const char* name) { return rows.fieldIndex(QLatin1String(name)); };
    CardColumns c;
    c.ref = at("Zel_Ref");
    c.panel = at("Owning_Panel");
    c.colour = at("Colour");
    c.completed = at("Completed");
    c.yCoord = at("Y_Coord");
    c.zelStart = at("Zel_Start");
    c.zelEnd = at("Zel_End");
    c.startTime = at("Start_Time");
    c.endTime = at("End_Time");
    c.zel20 = at("Zel20");
    const auto textPosition = [&c](int column) {
        // Reuses the slot of a column already listed, so a column shown both on the card and in
        // its hover is formatted once.
        for (size_t k = 0; k < c.texts.size(); ++k)
            if (c.texts[k] == column) return k;
        c.texts.push_back(column);
        return c.texts.size() - 1;
    };
    for (const QString& field : fields.display)
        if (!field.isEmpty()) c.display.push_back(textPosition(rows.fieldIndex(field)));
    for (const QString& name : fields.hover) {
        const int i = rows.fieldIndex(name);
        if (i >= 0) c.hover.push_back(textPosition(i));
    }
    return c;
}

// The current row of a cursor: whole numbers and dates are read without a QVariant.
class CursorRow {
public:
    explicit CursorRow(const ForwardCursor& rows) : rows_(rows) {}
    QVariant value(int i) const { return i >= 0 ? rows_.value(i) : QVariant(); }
    int toInt(int i) const { return i >= 0 ? rows_.toInt(i) : 0; }
    qint64 toLongLong(int i) const { return i >= 0 ? rows_.toLongLong(i) : 0; }
    double toDouble(int i) const { return i >= 0 ? rows_.toDouble(i) : 0; }
    // A missing column reads as false.
    bool toBool(int i) const { return i >= 0 && rows_.toBool(i); }
    QDate toDate(int i) const { return i >= 0 ? rows_.toDate(i) : QDate(); }
    QTime toTime(int i) const { return i >= 0 ? rows_.toTime(i) : QTime(); }
    QString toString(int i) const { return i >= 0 ? rows_.toString(i) : QString(); }
    // Text fields need no formatting: they are read as they are.
    QString text(int i, const ValueFormatter& format) const {
        if (i < 0) return {};
        const ColumnInfo::Type type = rows_.field(i).type;
        // Text and Memo come back raw; every other type goes through the locale formatter.
        if (type == ColumnInfo::Type::Text || type == ColumnInfo::Type::Memo)
            return rows_.toString(i);
        return format.text(rows_.value(i));
    }

private:
    const ForwardCursor& rows_;
};

template <class Row>
CardRow cardRow(const Row& row, const CardColumns& c, const ValueFormatter& format,
                std::vector<QString>& texts) {
    CardRow r;
    r.ref = row.toInt(c.ref);
    r.owningPanel = row.toInt(c.panel);
    r.colour = long(row.toLongLong(c.colour));
    r.completed = row.toBool(c.completed);
    r.yCoord = row.toDouble(c.yCoord);
    r.zelStart = row.toDate(c.zelStart);
    r.zelEnd = row.toDate(c.zelEnd);
    r.startTime = row.toTime(c.startTime);
    r.endTime = row.toTime(c.endTime);
    r.zel20 = row.toString(c.zel20);
    // texts is scratch space reused for every row: each distinct column is filled once, then
    // copied into both lists.
    for (size_t k = 0; k < c.texts.size(); ++k)
        texts[k] = row.text(c.texts[k], format);
    r.display.reserve(qsizetype(c.display.size()));
    for (size_t k : c.display)
        r.display << texts[k];
    r.hover.reserve(qsizetype(c.hover.size()));
    for (size_t k : c.hover)
        r.hover << texts[k];
    return r;
}

} // namespace

CardFields CardFieldsOf(const Records& ctx) {
    return {ctx.board.DisplayFields, hoverNames(ctx.options)};
}

std::vector<CardRow> ReadCardRows(ForwardCursor& rows, const CardFields& fields) {
    const CardColumns columns = cardColumns(rows, fields);
    const ValueFormatter format;
    const CursorRow row(rows);
    // Sized once for the distinct columns, so cardRow writes into it without growing it.
    std::vector<QString> texts(columns.texts.size());
    std::vector<CardRow> out;
    while (rows.next())
        out.push_back(cardRow(row, columns, format, texts));
    return out;
}

void CheckSlotsRequired(AppContext& ctx) {
    // After a save the check does not run again while SlotsCheckDone stays true.
    if (ctx.view.SlotsCheckDone) return;
    const QString nl = QStringLiteral("\n");
    int slotCount = 0, trueSlots = 0, panels = 0;
    try {
        Connection& db = EnsureConnectionOpen(ctx);
        slotCount = trueSlots = slotsNeeded(ctx, db);
        // The saved value is capped at 100; trueSlots keeps the uncapped count for the message.
        if (slotCount > 100) {
            slotCount = 100;
            ctx.prompter.message(QStringLiteral("The maximum number of slots has been") + nl +
                                     QStringLiteral(" allocated, please review your work"),
                                 QStringLiteral("Ooooooerrrrrr Slots calc"));
        }
        panels = panelsNeeded(ctx, db);
    } catch (const DbError& e) {
        ctx.prompter.message(
            QStringLiteral("An Unexpected error occurred in Get Panels, try a reload ") +
                QString::number(e.number()) + QLatin1Char(' ') + e.description(),
            QStringLiteral("Get Panels calculation"));
        // After a database error nothing is saved and SlotsCheckDone stays false, so the next call
        // runs the check again.
        return;
    }

    ctx.prompter.message(QStringLiteral("The display for ") +
                             QLocale().toString(ctx.view.SelectedDate, QLocale::ShortFormat) +
                             QStringLiteral(" requires at least ") + QString::number(trueSlots) +
                             QStringLiteral(" Slots and ") + QString::number(panels) +
                             QStringLiteral(" Panels") + nl + nl +
                             QStringLiteral("Exit then Re Start with Assist Mode checked then") +
                             nl + nl + QStringLiteral("Adjust Your Values in Project Settings."),
                         QStringLiteral("More Panels or Slots Required"), Prompter::Critical);

    const QString& section = ctx.session.LoginId;
    // Every value is written under the login's own section.
    ctx.settings.write(section, QStringLiteral("Reload"), QStringLiteral("True"));
    ctx.settings.write(section, QStringLiteral("Slots_num"), QString::number(slotCount));
    ctx.settings.write(section, QStringLiteral("Panels_num"), QString::number(panels));
    ctx.view.SlotsCheckDone = true;
    // The refresh-in-progress flag is cleared after the values are saved.
    ctx.view.RefreshInProgress = false;
}

} // namespace zel
