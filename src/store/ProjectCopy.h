#pragma once

#include <QString>
#include <functional>

namespace zel {

class Connection;

// A whole project copied into a new one, between a file and a server database either way.
// The copy is made as a new project (the tables, views and indexes this version makes), with
// any table or column the source has beyond those added; then the rows of every table of the
// source take the place of the new project's own, in their order, in one transaction. The
// change journal and the value lists' table are left out: a project makes them again when
// it is opened. A destination that is a file and exists, or a server database that holds
// tables, is refused. `progress` hears each table's name as its copy begins. Throws DbError;
// a destination file is removed when the copy fails.
void CopyProject(const QString& source, const QString& destination,
                 const std::function<void(const QString& table)>& progress = {});

// One table's rows of `from` in place of `to`'s, in their order; `to` gets the table, or the
// columns of it, that it lacks. In the caller's transaction. Throws DbError.
void CopyTable(Connection& from, Connection& to, const QString& table);

// The first difference between two projects' tables, row for row and value for value, as a
// sentence naming the table, row and column; empty when `copy` holds every table, row and
// value of `original`. Tables the copy has beyond the original's are not looked at.
QString ProjectDifference(Connection& original, Connection& copy);

} // namespace zel
