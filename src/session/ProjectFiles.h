#pragma once

#include "core/AppContext.h"

#include <QStringList>

namespace zel {

// Project files: open, new, save as and the recently used list. Each takes the context and
// does its own messages through the prompter; each handler reports its own errors. After
// OpenProject, NewProject and RecentProjectChosen the main window fills its recent-project
// entries again (FillRecentEntries).
void OpenProject(AppContext& ctx, const QString& initialFolder = {});
void NewProject(AppContext& ctx);
void SaveProjectAs(AppContext& ctx);
void RecentProjectChosen(AppContext& ctx, int entry); // entry 0..3
// Opens the project in the server database `name` names, as OpenProject opens a file, once
// a connection to it has been made. `password`, when given, is kept in memory for this run
// alone. False, with the server's reason shown, when it cannot be reached or refuses.
bool OpenServerProject(AppContext& ctx, const QString& name, const QString& password);

// The recent-project menu captions for entries 0..3, read from the settings store; an
// empty text hides the entry. Throws DbError (type mismatch, 13) when "MaxMRU" is missing
// or not a number.
QStringList RecentEntryCaptions(const SettingsStore& settings);
// The same, with a bad "MaxMRU" reported ("Most Recently Used") and every entry hidden.
QStringList FillRecentEntries(AppContext& ctx);

} // namespace zel
