#include "DailyBackup.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ProjectName.h"
#include "db/RealPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zel {

namespace {

const QString kBackupFolder = QStringLiteral("AutoBackup");

// The backup folder beside the project, made if it is not there. Another user's program
// opening the project at the same moment may make it first; that is no failure.
void ensureBackupFolder(const QString& folder) {
    const QString made = folder + QLatin1Char('/') + kBackupFolder;
    if (!QFileInfo::exists(made) && !QDir(folder).mkdir(kBackupFolder) && !QFileInfo::exists(made))
        throw DbError(DbError::kPermissionDenied,
                      QStringLiteral("The folder '%1' cannot be created.").arg(made),
                      QStringLiteral("ZelCards"));
}

bool worthCompacting(const DailyBackupJob& job) {
    Connection c;
    c.open(job.project, Connection::Access::ReadOnly);
    const Connection::Space space = c.space();
    return space.freeBytes >= job.compactBytes &&
           double(space.freeBytes) >= job.compactShare * double(space.fileBytes);
}

} // namespace

std::optional<DailyBackupJob> PlanDailyBackup(AppContext& ctx) {
    // A server keeps its databases safe its own way.
    if (!IsProjectFile(ctx.session.ProjectPath)) return std::nullopt;
    if (!QFileInfo(ctx.session.ProjectPath).isFile())
        throw FileNotFoundError(ctx.session.ProjectPath);
    // One project has one day's backup and one compaction, whichever path reaches it.
    const QFileInfo project(RealFilePath(ctx.session.ProjectPath));
    const QString folder = project.absolutePath();
    const bool openingABackup = folder.endsWith(QLatin1Char('/') + kBackupFolder);
    const QString backupFolder = folder + QLatin1Char('/') + kBackupFolder;
    if (openingABackup) return std::nullopt;
    ensureBackupFolder(folder);

    DailyBackupJob job;
    job.project = project.absoluteFilePath();
    job.folder = backupFolder;
    job.baseName = project.fileName();
    if (job.baseName.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) job.baseName.chop(4);
    job.today = ctx.clock.today();
    job.backup = BackupFileName(backupFolder, job.baseName, job.today);
    if (QFileInfo::exists(job.backup)) return std::nullopt;
    return job;
}

QString BackupBeforeBulkChange(AppContext& ctx) {
    if (!IsProjectFile(ctx.session.ProjectPath)) return {};
    if (!QFileInfo(ctx.session.ProjectPath).isFile())
        throw FileNotFoundError(ctx.session.ProjectPath);
    const QFileInfo project(RealFilePath(ctx.session.ProjectPath));
    QString folder = project.absolutePath();
    if (!folder.endsWith(QLatin1Char('/') + kBackupFolder)) {
        ensureBackupFolder(folder);
        folder += QLatin1Char('/') + kBackupFolder;
    }
    QString baseName = project.fileName();
    if (baseName.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) baseName.chop(4);
    const QString backup = BackupFileName(folder, baseName, ctx.clock.today());
    BackupProjectFile(project.absoluteFilePath(), backup);
    return backup;
}

DailyBackupOutcome
RunDailyBackup(const DailyBackupJob& job,
               const std::function<bool(DailyBackupOutcome::Stage, int percent)>& progress) {
    using Stage = DailyBackupOutcome::Stage;
    DailyBackupOutcome outcome;
    auto tell = [&](Stage stage, int percent) {
        if (progress && !progress(stage, percent)) outcome.stopped = true;
        return !outcome.stopped;
    };
    try {
        if (!QFileInfo(job.project).isFile()) throw FileNotFoundError(job.project);
        // Read only: the backup leaves no lock file and never blocks the user's own writes.
        Connection source;
        source.open(job.project, Connection::Access::ReadOnly);
        const bool done = source.backupTo(job.backup, [&](int pages, int total) {
            return tell(Stage::Backup, total > 0 ? int(qint64(pages) * 100 / total) : 100);
        });
        if (!done) return outcome;
    } catch (const DbError& e) {
        // Someone is in the middle of a long write: the day's next load tries again.
        if (e.number() != DbError::kRowLocked) outcome.error = e.description();
        return outcome;
    }
    outcome.backedUp = true;
    // Older backups of this weekday stay, so a month of Mondays is never all lost.
    for (int weeks = 1; weeks <= 4; ++weeks)
        QFile::remove(BackupFileName(job.folder, job.baseName, job.today.addDays(-7 * weeks)));

    // The compaction is a saving, not a duty: it runs only when it wins back enough, and any
    // failure leaves the project as it was.
    try {
        if (!worthCompacting(job) || !tell(Stage::Compaction, 0)) return outcome;
        const qint64 expected = qMax<qint64>(1, QFileInfo(job.project).size());
        outcome.compacted = MakeCompactedCopy(job.project, [&](qint64 written) {
            return tell(Stage::Compaction, int(qMin<qint64>(99, written * 100 / expected)));
        });
    } catch (const std::exception&) {
    }
    return outcome;
}

bool FinishDailyCompaction(AppContext& ctx, const CompactedCopy& copy) {
    if (RealFilePath(ctx.session.ProjectPath) == copy.project) ctx.connection.replace();
    try {
        PutCompactedCopyInPlace(copy);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace zel
