#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace zel {

class Connection;

// Shows a message to the user: its text and its title.
using Notify = std::function<void(const QString& text, const QString& title)>;

// Puts the project row of tblOrg, the 25 field aliases of tblTCA and the panels back to a
// new project's values and leaves exactly 8 panels. The owner text names `loginId` and
// `now` in the locale's short date and time formats. An empty alias table is reported
// through `notify` before the failing row update throws. Throws DbError.
void RestoreDefaults(Connection& db, const QString& loginId, const QDateTime& now,
                     const Notify& notify);

} // namespace zel
