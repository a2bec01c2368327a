#include "ProjectCompact.h"

#include "session/ProjectFileOps.h"
#include "session/ProjectFiles.h"
#include "core/ReportError.h"
#include "core/WaitCursor.h"
#include "db/DbError.h"
#include "db/RealPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zel {

namespace {

const QString kBackupFolder = QStringLiteral("AutoBackup");

} // namespace

void CompactProject(AppContext& ctx) {
    try {
        const QFileInfo before(ctx.session.ProjectPath);
        if (!before.isFile()) throw FileNotFoundError(ctx.session.ProjectPath);
        const QString nl = QStringLiteral("\n");
        const int answer = ctx.prompter.message(
            QStringLiteral("Before you do this I strongly advise that you save the database.") +
                nl + nl + QStringLiteral("Please ensure that No One Else is using the database.") +
                nl + nl + ctx.session.ProjectPath + nl + QStringLiteral("The current size is: ") +
                QString::number(before.size()),
            QStringLiteral("ZelCards Compact the Database"), Prompter::NoIcon,
            Prompter::Ok | Prompter::Cancel);
        if (answer == Prompter::Cancel) return;
        SaveProjectAs(ctx);

        const QString path = ctx.session.ProjectPath;
        {
            WaitCursor wait;
            ctx.connection.replace();
            CompactProjectFile(path);
        }
        ctx.prompter.message(QStringLiteral("Database compacted as requested") + nl + path + nl +
                             QStringLiteral("The New size is:") +
                             QString::number(QFileInfo(path).size()));
    } catch (const DbError& e) {
        ReportError(ctx, e, QStringLiteral("Compact Errors"));
    }
}

void BackupAndCompact(AppContext& ctx) {
    if (!QFileInfo(ctx.session.ProjectPath).isFile()) throw FileNotFoundError(ctx.session.ProjectPath);
    // One project has one day's backup and one compaction, whichever path reaches it.
    const QFileInfo project(RealFilePath(ctx.session.ProjectPath));
    const QString folder = project.absolutePath();
    const bool openingABackup = folder.endsWith(QLatin1Char('/') + kBackupFolder);
    const QString backupFolder = folder + QLatin1Char('/') + kBackupFolder;
    if (!openingABackup && !QFileInfo::exists(backupFolder) && !QDir(folder).mkdir(kBackupFolder))
        throw DbError(DbError::kPermissionDenied,
                      QStringLiteral("The folder '%1' cannot be created.").arg(backupFolder),
                      QStringLiteral("ZelCards"));
    if (openingABackup) return;

    QString baseName = project.fileName();
    if (baseName.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) baseName.chop(4);
    const QDate today = ctx.clock.today();
    const QString backup = BackupFileName(backupFolder, baseName, today);
    if (QFileInfo::exists(backup)) return;

    try {
        BackupProjectFile(project.absoluteFilePath(), backup);
    } catch (const DbError& e) {
        // Someone is in the middle of a long write: the day's next load tries again.
        if (e.number() == DbError::kRowLocked) return;
        throw;
    }
    // Older backups of this weekday stay, so a month of Mondays is never all lost.
    for (int weeks = 1; weeks <= 4; ++weeks)
        QFile::remove(BackupFileName(backupFolder, baseName, today.addDays(-7 * weeks)));

    // The compaction is a saving, not a duty: it is skipped whenever the file is not ours alone.
    try {
        WaitCursor wait;
        ctx.connection.replace();
        if (!Connection::isInUse(project.absoluteFilePath()))
            CompactProjectFile(project.absoluteFilePath());
    } catch (const std::exception&) {
    }
}

} // namespace zel
