#pragma once

#include <QString>

namespace zel {

// The file work that operations do beside the engine, when whether they change all or nothing
// rests on it: each step is one write event of the fault seam, so a test can fail it or end
// the process just before it.

// Puts `from` in the place of `to` in one step, replacing a file there (rename(2); a removal
// first would leave a moment with neither), then flushes the folder so the new name survives
// a crash. False with the reason in `why` when it fails; nothing is changed then.
bool ReplaceFile(const QString& from, const QString& to, QString* why = nullptr);

// Flushes a file's data to the disk, so a rename that follows never names unwritten blocks.
bool SyncFile(const QString& path);

} // namespace zel
