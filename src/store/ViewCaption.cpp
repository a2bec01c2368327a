/*
 * Builds the caption that names the board's current view: the month, quarter, year or week holding
 * the selected date, or that date itself when no period is chosen. When no date is selected, the
 * clock's date is used. Weeks count from the tax year's start for projects the path test marks as
 * tax boards, and from the board's first day of the week otherwise.
 */
#include "BoardSettingsLoad.h"

#include "db/JetDate.h"

#include <QLocale>

namespace zel {

namespace {

// Week 1 is the first week with four days in the new year.
constexpr int kFirstFourDays = 2;

// Rounds down for negative days as well, so days 0 to 6 give week 1, day 7 gives week 2 and day -1
// gives week 0.
int daysToWeek(qint64 days) {
    return int(days >= 0 ? days / 7 : (days - 6) / 7) + 1;
}

} // namespace

// True when the three characters starting 7 or 10 from the end of the path are "Tax".
bool IsTaxBoard(const QString& projectPath) {
    // Matched with case, at a fixed distance from the end of the path.
    const auto taxAt = [&](int fromEnd) {
        return projectPath.size() >= fromEnd &&
               projectPath.right(fromEnd).left(3) == QLatin1String("Tax");
    };
    return taxAt(7) || taxAt(10);
}

int TaxWeek(const QDate& date) {
    // A date before 6 April gives week 0 or less, so it is counted from the previous year's 6
    // April; the day before gives 364 or 365 days, which is week 53.
    int week = daysToWeek(QDate(date.year(), 4, 6).daysTo(date));
    if (week < 1) week = daysToWeek(QDate(date.year() - 1, 4, 6).daysTo(date));
    return week;
}

QString ViewCaption(const Records& r, const Clock& clock) {
    const QDate d = r.view.SelectedDate.isValid() ? r.view.SelectedDate : clock.today();
    const QString& period = r.view.Period;
    const QLocale locale;
    if (period == QLatin1String("m")) return locale.monthName(d.month(), QLocale::LongFormat);
    // (month + 2) / 3 maps months 1-3 to 1 and 4-6 to 2; May gives 7 / 3 = 2.
    if (period == QLatin1String("q"))
        return QStringLiteral("Quarter ") + QString::number((d.month() + 2) / 3);
    if (period == QLatin1String("y"))
        return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    if (period == QLatin1String("w")) {
        if (IsTaxBoard(r.session.ProjectPath))
            return QStringLiteral("Tax Week ") + QString::number(TaxWeek(d));
        return QStringLiteral("Week ") +
               QString::number(datePart(u"ww", d, r.board.FirstDayOfWeek, kFirstFourDays));
    }
    return locale.toString(d, QLocale::ShortFormat);
}

} // namespace zel
