#pragma once

#include "core/AppContext.h"
#include "session/ProjectFileOps.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace zel {

// The day's first board load of a project owes one backup into the AutoBackup folder beside
// it, the pruning of older backups of the same weekday, and, when it wins back space worth
// having, a compaction.
struct DailyBackupJob {
    QString project; // the real file
    QString backup;
    QString folder;
    QString baseName;
    QDate today;
    // A compaction is worth it when free pages make up this share of the file and this much.
    double compactShare = 0.10;
    qint64 compactBytes = 4 << 20;
};

// Cheap, for the window thread before the board is drawn: the checks of the file and the
// folder, which fail as the board load reports them (53 missing file, 70 folder that cannot
// be made). Nothing is due for a backup opened from its own folder or when the day's backup
// is there already.
std::optional<DailyBackupJob> PlanDailyBackup(AppContext& ctx);

struct DailyBackupOutcome {
    enum class Stage { Backup, Compaction };
    bool backedUp = false;
    bool stopped = false;
    QString error; // why the backup failed; a failed compaction is no one's concern
    std::optional<CompactedCopy> compacted; // ready to be put in place
};

// The slow part, for any thread: the backup in slices, the pruning and the compacted copy.
// `progress` hears the stage and a percentage and stops the work when it returns false; a
// stop leaves neither a backup nor a copy behind. Nothing here touches the shared connection.
DailyBackupOutcome
RunDailyBackup(const DailyBackupJob& job,
               const std::function<bool(DailyBackupOutcome::Stage, int percent)>& progress = {});

// The last step, on the window thread: the shared connection lets go of the project and the
// copy takes its place, unless someone has the project open or wrote to it since the copy
// was read; then the copy is dropped and the project stays as it was. Returns true when the
// project was compacted.
bool FinishDailyCompaction(AppContext& ctx, const CompactedCopy& copy);

// Before work that deletes cards for good: the day's backup copy taken now, replacing one
// taken earlier today, so it holds the cards as they were just before. Returns its path;
// empty for a server project, whose copies are the server's business.
// Throws DbError as the backup fails (70 for a folder that cannot be made).
QString BackupBeforeBulkChange(AppContext& ctx);

} // namespace zel
