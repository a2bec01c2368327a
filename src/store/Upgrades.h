#pragma once

#include <QString>

namespace zel {

class Connection;

// In-place repairs of older project files. Each probes first and changes the file only
// when the probe shows the change is missing, so running one again does nothing. They
// return true when they changed the file; statement errors after the probe throw DbError.

bool EnsurePanelColourColumn(Connection& db);
bool EnsureShowdaysvertColumn(Connection& db);

// Defined size of the card fields, read from Zel3; older files have 30, newer ones 50.
int CardFieldLength(Connection& db);
// Makes all 18 card fields TEXT(50), keeping their contents. Asking whether to is the caller's.
void WidenCardFields(Connection& db);

// Adds the index of the cards by day to files made before it existed.
bool EnsureCardIndex(Connection& db);

// Creates tblReports when the file has none.
bool EnsureReportsTable(Connection& db);
// Copies tblColours from the shipped "Colours.qvd" in `iconPath` (which ends with a
// separator) into the project when it has no colour table.
bool ImportColours(Connection& db, const QString& iconPath);

} // namespace zel
