#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace zel {

// Dates and times are stored as ISO 8601 text: "2007-03-14" for a date, "09:00:00" for a
// time of day, "2007-03-14 09:00:00" for both. A date at midnight is stored as the date
// alone and the engine's zero date (30 December 1899) with a time as the time alone, so a
// value has exactly one stored form and equal values compare equal as text.
QString storedDateText(const QDate& date, const QTime& time);
QString storedDateText(const QVariant& value); // QDate, QTime or QDateTime; empty if none
// Reads stored text back: a QDate, QTime or QDateTime; an invalid QVariant if not a date.
QVariant parseStoredDate(QStringView text);

// The date or the time of day of a field's value (a QDate, QTime or QDateTime); invalid
// when the value has none.
QDate dateOf(const QVariant& value);
QTime timeOf(const QVariant& value);

// Reads the inside of a #...# literal: m/d/yy or m/d/yyyy, h:m[:s] with optional AM/PM,
// or a date followed by a time. Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
QVariant parseJetLiteral(QStringView text);

// Text typed by a user or staged by a window: the locale's short and long forms first,
// then ISO. Invalid QVariant when it is not a date or time.
QVariant parseUserDate(const QString& text);

// DatePart(interval, date, firstDayOfWeek, firstWeekOfYear). firstDayOfWeek: 1 Sunday ...
// 7 Saturday (0 the locale's first day); firstWeekOfYear: 0 or 1 the week holding 1 January, 2 the
// first week with four days in the new year, 3 the first full week. Week numbers before
// the year's first week belong to the previous year's last week. Returns -1 for an
// unknown interval.
int datePart(QStringView interval, const QDate& date, int firstDayOfWeek = 1,
             int firstWeekOfYear = 1);

} // namespace zel
