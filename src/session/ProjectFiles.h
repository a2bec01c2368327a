#pragma once

#include "core/AppContext.h"

#include <QStringList>

namespace zel {

// Project files: open, new, save as, compaction, the daily backup and the recently used
// list. Each takes the context and does its own messages through the prompter; each
// handler reports its own errors. After OpenProject, NewProject and RecentProjectChosen
// the main window fills its recent-project entries again (FillRecentEntries).
void OpenProject(AppContext& ctx, const QString& initialFolder = {});
void NewProject(AppContext& ctx);
void SaveProjectAs(AppContext& ctx);
void CompactProject(AppContext& ctx);
void RecentProjectChosen(AppContext& ctx, int entry); // entry 0..3

// The recent-project menu captions for entries 0..3, read from the settings store; an
// empty text hides the entry. Throws DbError (type mismatch, 13) when "MaxMRU" is missing
// or not a number.
QStringList RecentEntryCaptions(const SettingsStore& settings);
// The same, with a bad "MaxMRU" reported ("Most Recently Used") and every entry hidden.
QStringList FillRecentEntries(AppContext& ctx);

// The first step of every board load: the day's first load backs the project up into the
// AutoBackup folder beside it and compacts it. Throws DbError for a missing project file
// (53), a folder that cannot be written (70) or a file that is not a project.
void BackupAndCompact(AppContext& ctx);

} // namespace zel
