#pragma once

#include <QStringList>

namespace zel {

// The statements that give a server database the functions the translated SQL calls
// (jet_whole, jet_datepart, jet_concat, jet_format) with the results and error texts of the
// file engine's own, and the trigger function that keeps a counter ahead of a number
// inserted by hand. Each replaces what is there, so running them again is harmless.
//
// jet_format's named formats read the user's patterns (Qt date patterns) from settings the
// engine sets per connection: zel.short_date, zel.long_date and zel.long_time; DatePart's
// first day of week 0 reads zel.first_day (1 Sunday ... 7 Saturday). ISO forms and Sunday
// stand in when they are missing.
QStringList ServerSupportStatements();

} // namespace zel
