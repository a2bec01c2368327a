#pragma once

#include <QDate>

namespace zel {

class Connection;

// Turns a newly created project into a small working board for people trying the program:
// a heating firm's engineers as panels, named fields, and a few dozen jobs with times and
// colours on the days around `today`, some of them done. Runs in one transaction; throws
// DbError and then leaves the project as it was.
void FillSampleProject(Connection& db, const QDate& today);

} // namespace zel
