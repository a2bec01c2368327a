#pragma once

#include "core/AppContext.h"

namespace zel {

// The Compact command: after the user's go-ahead, saves a copy of the project (Save As) and
// compacts the project in place. Shows its own messages and reports its own errors.
void CompactProject(AppContext& ctx);

// The first step of every board load: the day's first load backs the project up into the
// AutoBackup folder beside it and compacts it. Throws DbError for a missing project file
// (53), a folder that cannot be written (70) or a file that is not a project.
void BackupAndCompact(AppContext& ctx);

} // namespace zel
