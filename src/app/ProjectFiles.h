#pragma once

#include "app/AppContext.h"

#include <QStringList>

namespace zel {

// Project files: open, new, save as, compaction, the daily backup and the recently used
// list. Each takes the context and does its own messages through the prompter.
void OpenProject(AppContext& ctx, const QString& initialFolder = {});
void NewProject(AppContext& ctx);
void SaveProjectAs(AppContext& ctx);
void CompactProject(AppContext& ctx);
void RecentProjectChosen(AppContext& ctx, int entry); // entry 0..3

// The recent-project menu captions for entries 0..3; an empty text hides the entry.
QStringList RecentEntryCaptions(const AppContext& ctx);

// The first step of every board load; throws DbError for a missing project file.
void BackupAndCompact(AppContext& ctx);

} // namespace zel
