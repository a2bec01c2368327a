#pragma once

struct sqlite3;

namespace zel {

// Adds the dialect's functions to a connection: jet_datepart(interval, date[, firstDay
// [, firstWeek]]), jet_format(value, format), jet_concat(text, ...), the & operator, and
// jet_whole(value, min, max, column), which statements that write whole-number columns wrap
// around their values.
void registerJetFunctions(sqlite3* db);

} // namespace zel
