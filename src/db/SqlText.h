#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace zel {

// The one way a value is spliced into statement text. Text goes between apostrophes
// with embedded apostrophes doubled; dates are written with four-digit years so that
// no date is ever read in the wrong century.
QString quoteText(const QString& value);
QString dateLiteral(const QDate& date);  // #03/14/2007#
QString timeLiteral(const QTime& time);  // #09:00:00#

} // namespace zel
