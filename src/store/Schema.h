#pragma once

#include <QDateTime>
#include <QString>

namespace zel {

class Connection;

// Error number when the file to create is already there (the platform's "File already exists").
inline constexpr long kProjectFileExists = 58;

// Creates a new project file at `path` holding every table and saved query the program
// reads, the project row, the 25 field aliases and 8 panels, all with their restored
// default values (the owner text names `loginId` and `now`). Refuses an existing file;
// a file left half written by a failure is removed again. Throws DbError.
// The index the board's day views read the cards through: one date's cards, already in the
// order of their panels (an index entry ends with the card's reference, the table's key).
QString CardIndexStatement();

// The text Find searches in a card, as an expression over tblZelCards: every text field and
// the memo joined with spaces. `row` prefixes each column ("new." in a trigger).
QString SearchTextExpression(const QString& row);

// The project format this program writes. A file of a later format was made by a newer
// version, whose changes this one might undo or damage.
inline constexpr int kProjectFormat = 1;

// Refuses an open database that another program marked as its own, or that lacks a table
// every board reads: another program's database, or a file too old for this program (DbError
// kObjectNotFound, "The file '<path>' is not a ZelCards project."); and a project of a later
// format (kObjectNotFound, saying a newer version made it). So nothing is written to such a
// file.
void RequireProjectTables(Connection& db);

// Marks a project of an earlier format, whose tables the board load has brought up to date,
// with this program's format. Throws DbError, also when the file cannot be written.
void MarkProjectFormat(Connection& db);

void CreateProject(const QString& path, const QString& loginId = QStringLiteral("admin"),
                   const QDateTime& now = QDateTime::currentDateTime());

} // namespace zel
