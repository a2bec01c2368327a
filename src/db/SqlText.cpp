/*
 * Builds statement literals: text in apostrophes, dates and times between # signs.
 */
#include "SqlText.h"

namespace zel {

QString quoteText(const QString& value) {
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    // Each apostrophe is doubled, so it's becomes 'it''s'.
    for (QChar c : value) {
        if (c == QLatin1Char('\''))
            out += QLatin1Char('\'');
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString dateLiteral(const QDate& date) {
    // MM/dd/yyyy puts the month first.
    return QLatin1Char('#') + date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#');
}

QString timeLiteral(const QTime& time) {
    return QLatin1Char('#') + time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('#');
}

} // namespace zel
