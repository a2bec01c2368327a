#pragma once

struct sqlite3;

namespace zel {

// Adds the dialect's functions to a connection: jet_datepart(interval, date[, firstDay
// [, firstWeek]]) and jet_format(value, format).
void registerJetFunctions(sqlite3* db);

} // namespace zel
