/*
 * Converts dates and times between the program's QVariant forms and the text the engine stores,
 * reads date literals and user-typed dates, and computes DatePart values. combine() holds the
 * shared rule. A date of 30 December 1899, or no date, means a time alone. A midnight time means a
 * date alone. Anything else is a date-time. Stored text is "yyyy-MM-dd", "HH:mm:ss" or both joined
 * by a space, written and read by hand, and parseStoredDate() reads back what storedDateText()
 * writes.
 */
#include "JetDate.h"

#include <QLocale>

namespace zel {

namespace {

const QDate kZeroDate(1899, 12, 30);

// 29 gives 2029 and 30 gives 1930.
int twoDigitYear(int y) { return y < 30 ? 2000 + y : 1900 + y; }

bool parseNumber(QStringView s, int& out) {
    if (s.isEmpty() || s.size() > 4)
        return false;
    bool ok = false;
    out = s.toInt(&ok);
    return ok;
}

QDate parseMdy(QStringView text) {
    const auto parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    int m, d, y;
    if (!parseNumber(parts[0], m) || !parseNumber(parts[1], d) || !parseNumber(parts[2], y))
        return {};
    // Only a year typed with one or two digits is widened: "3/14/07" is 2007, while "3/14/0007"
    // stays year 7.
    if (parts[2].size() <= 2)
        y = twoDigitYear(y);
    return QDate(y, m, d);
}

QTime parseHms(QStringView text) {
    QStringView t = text.trimmed();
    int pm = -1;
    if (t.endsWith(QLatin1String("AM"), Qt::CaseInsensitive)) {
        pm = 0;
        t = t.chopped(2).trimmed();
    } else if (t.endsWith(QLatin1String("PM"), Qt::CaseInsensitive)) {
        pm = 1;
        t = t.chopped(2).trimmed();
    }
    const auto parts = t.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return {};
    int h, m, s = 0;
    if (!parseNumber(parts[0], h) || !parseNumber(parts[1], m) ||
        (parts.size() == 3 && !parseNumber(parts[2], s)))
        return {};
    if (pm >= 0) {
        if (h < 1 || h > 12)
            return {};
        // Example: "9:05 PM" gives 9 % 12 + 12 = 21, "12:30 AM" gives 0 and "12:30 PM" gives 12;
        // an hour of 0 or 13 with AM/PM is refused.
        h = h % 12 + (pm ? 12 : 0);
    }
    return QTime(h, m, s);
}

QVariant combine(const QDate& d, const QTime& t) {
    // Example: (1899-12-30, 09:00) gives the time alone, (2007-03-14, 00:00) the date alone, and
    // (2007-03-14, 09:30) a date-time.
    if (d == kZeroDate || !d.isValid())
        return t.isValid() ? QVariant(t) : QVariant();
    if (!t.isValid() || t == QTime(0, 0))
        return d;
    return QDateTime(d, t);
}

// Fixed-width digits written by hand: every date and time a write stores passes here, and
// the general formatters cost more than the rest of a bulk insert's conversion.
void putDigits(char16_t* at, int value, int width) {
    // Writes right to left, so the width must fit the value; fourDigitYear() guards the year.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        at[i] = char16_t(u'0' + value % 10);
}

bool fourDigitYear(const QDate& d) {
    return d.year() >= 1 && d.year() <= 9999;
}

QString isoDate(const QDate& d) {
    if (!fourDigitYear(d)) return d.toString(Qt::ISODate);
    char16_t text[10] = {0, 0, 0, 0, u'-', 0, 0, u'-', 0, 0};
    putDigits(text, d.year(), 4);
    putDigits(text + 5, d.month(), 2);
    putDigits(text + 8, d.day(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString isoTime(const QTime& t) {
    char16_t text[8] = {0, 0, u':', 0, 0, u':', 0, 0};
    putDigits(text, t.hour(), 2);
    putDigits(text + 3, t.minute(), 2);
    putDigits(text + 6, t.second(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 8);
}

// Start of week 1 of a year by the DatePart rules.
QDate firstWeekStart(int year, int firstDay, int firstWeek) {
    const QDate jan1(year, 1, 1);
    // Maps DatePart's numbering, Sunday 1 .. Saturday 7, to Qt's: Sunday 1 becomes 7 and Monday 2
    // becomes 1.
    const int qtFirst = firstDay == 1 ? 7 : firstDay - 1; // Qt: Monday 1 .. Sunday 7
    const int back = (jan1.dayOfWeek() - qtFirst + 7) % 7;
    const QDate start = jan1.addDays(-back); // the week holding 1 January
    const int daysInNewYear = 7 - back;
    // Example: 1 January 2021 is a Friday. With weeks from Sunday, back is 5, so the week starts
    // 27 December with only 2 days in the new year, and with firstWeek 2 week 1 starts on 3
    // January.
    if (firstWeek == 2 && daysInNewYear < 4)
        return start.addDays(7);
    if (firstWeek == 3 && back != 0)
        return start.addDays(7);
    return start;
}

} // namespace

QString storedDateText(const QDate& date, const QTime& time) {
    const QVariant v = combine(date, time);
    return storedDateText(v);
}

QString storedDateText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        // The zero date alone means midnight as a time, so it is stored as "00:00:00".
        return d.isValid() ? (d == kZeroDate ? QStringLiteral("00:00:00") : isoDate(d))
                           : QString();
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        return t.isValid() ? isoTime(t) : QString();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return {};
        const QVariant c = combine(dt.date(), dt.time());
        // combine() may reduce the value: 2007-03-14 00:00 is stored as "2007-03-14", and
        // 1899-12-30 09:00 as "09:00:00".
        if (c.typeId() == QMetaType::QDateTime)
            return fourDigitYear(dt.date())
                       ? isoDate(dt.date()) + QLatin1Char(' ') + isoTime(dt.time())
                       : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return storedDateText(c);
    }
    default:
        return {};
    }
}

// Stored values are always in the one ISO form; reading them by hand is many times faster
// than the general date parsers, and the board reads thousands per refresh.
namespace {
int digits(QStringView t, int from, int n) {
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}
QDate isoDate(QStringView t) {
    // Callers pass at least 10 characters (8 for isoTime); parseStoredDate() checks the length
    // first.
    if (t[4] != u'-' || t[7] != u'-') return {};
    const int y = digits(t, 0, 4), m = digits(t, 5, 2), d = digits(t, 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}
QTime isoTime(QStringView t) {
    if (t[2] != u':' || t[5] != u':') return {};
    const int h = digits(t, 0, 2), m = digits(t, 3, 2), s = digits(t, 6, 2);
    return h < 0 || m < 0 || s < 0 ? QTime() : QTime(h, m, s);
}
} // namespace

QVariant parseStoredDate(QStringView text) {
    if (text.size() == 10) {
        const QDate d = isoDate(text);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (text.size() == 8) {
        const QTime t = isoTime(text);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    // "2007-03-14 00:00:00" gives the date alone, through combine(); text of any other length is
    // not stored text and gives an invalid QVariant.
    if (text.size() == 19 && text[10] == u' ') {
        const QDate d = isoDate(text.left(10));
        const QTime t = isoTime(text.mid(11));
        if (d.isValid() && t.isValid())
            return combine(d, t);
    }
    return {};
}

QDate dateOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
}

QTime timeOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time();
    return value.typeId() == QMetaType::QTime ? value.toTime() : QTime();
}

QVariant parseJetLiteral(QStringView text) {
    const QStringView t = text.trimmed();
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    if (t.contains(QLatin1Char('/'))) {
        // Only the part before the first space is the date; without a time, combine() drops the
        // midnight and leaves the date alone.
        const QDate d = parseMdy(space < 0 ? t : t.left(space));
        if (!d.isValid())
            return {};
        if (space < 0)
            return combine(d, QTime(0, 0));
        const QTime tm = parseHms(t.mid(space + 1));
        return tm.isValid() ? combine(d, tm) : QVariant();
    }
    const QTime tm = parseHms(t);
    return tm.isValid() ? QVariant(tm) : QVariant();
}

QVariant parseUserDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QLocale loc;
    // Each locale format is tried as a date, then a date-time, then a time, before the next
    // format.
    for (auto fmt : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        const QDate d = loc.toDate(t, fmt);
        if (d.isValid())
            return d;
        const QDateTime dt = loc.toDateTime(t, fmt);
        if (dt.isValid())
            return combine(dt.date(), dt.time());
        const QTime tm = loc.toTime(t, fmt);
        if (tm.isValid())
            return tm;
    }
    // The short format may carry a two-digit year ("14/03/07").
    QString shortFmt = loc.dateFormat(QLocale::ShortFormat);
    if (shortFmt.contains(QLatin1String("yyyy"))) {
        shortFmt.replace(QLatin1String("yyyy"), QLatin1String("yy"));
        QDate d = loc.toDate(t, shortFmt);
        if (d.isValid()) {
            // d.year() % 100 keeps the two digits that were typed, whatever century the parser
            // gave them: "14/03/07" becomes 2007.
            d = QDate(twoDigitYear(d.year() % 100), d.month(), d.day());
            return d;
        }
    }
    const QVariant stored = parseStoredDate(t);
    if (stored.isValid())
        return stored;
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return combine(iso.date(), iso.time());
    const QTime hm = parseHms(t);
    if (hm.isValid())
        return hm;
    return {};
}

int datePart(QStringView interval, const QDate& date, int firstDayOfWeek, int firstWeekOfYear) {
    if (!date.isValid())
        return -1;
    int firstDay = firstDayOfWeek;
    if (firstDay == 0) // the system setting
        firstDay = QLocale().firstDayOfWeek() % 7 + 1;
    if (firstDay < 1 || firstDay > 7)
        firstDay = 1;
    const QString iv = interval.toString().toLower();
    if (iv == QLatin1String("yyyy"))
        return date.year();
    if (iv == QLatin1String("m"))
        return date.month();
    if (iv == QLatin1String("q"))
        return (date.month() - 1) / 3 + 1;
    if (iv == QLatin1String("d"))
        return date.day();
    if (iv == QLatin1String("y"))
        return date.dayOfYear();
    if (iv == QLatin1String("w")) {
        const int sundayBased = date.dayOfWeek() % 7 + 1; // Sunday 1 .. Saturday 7
        // Example: a Wednesday is 4 counting from Sunday; with weeks from Monday (2), (4 - 2 + 7)
        // % 7 + 1 = 3.
        return (sundayBased - firstDay + 7) % 7 + 1;
    }
    if (iv == QLatin1String("ww")) {
        int year = date.year();
        QDate start = firstWeekStart(year, firstDay, firstWeekOfYear);
        // A date before its own year's week 1, such as 1 January 2021 above, is counted among the
        // previous year's weeks.
        if (date < start)
            start = firstWeekStart(--year, firstDay, firstWeekOfYear);
        return int(start.daysTo(date) / 7) + 1;
    }
    return -1;
}

} // namespace zel
