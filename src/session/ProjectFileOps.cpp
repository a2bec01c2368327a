#include "ProjectFileOps.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/FileSteps.h"
#include "db/ProjectName.h"
#include "db/RealPath.h"
#include "db/Transaction.h"
#include "store/ProjectCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

const QString kSource = QStringLiteral("ZelCards");

DbError notWritable(const QString& path, const QString& why) {
    return DbError(DbError::kPermissionDenied,
                   QStringLiteral("The file '%1' cannot be written: %2.").arg(path, why), kSource);
}

// A copy's destination that cannot be written: the file access error, not 70, which the
// error report takes to mean the open project is out of reach.
DbError cannotWrite(const QString& path, const QString& why) {
    return DbError(DbError::kFileAccess,
                   QStringLiteral("The file '%1' cannot be written: %2.").arg(path, why), kSource);
}

DbError inUse(const QString& path) {
    return DbError(
        kProjectInUse,
        QStringLiteral("The project '%1' is open in another program; it can be compacted "
                       "only when no one else is using it.")
            .arg(path),
        kSource);
}

DbError changedMeanwhile(const QString& path) {
    return DbError(kProjectInUse,
                   QStringLiteral("The project '%1' was changed by another program while it was "
                                  "being compacted; it was left as it was.")
                       .arg(path),
                   kSource);
}

// The engine counts every committed change in the file's header.
QByteArray changeCounter(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24)) return {};
    const QByteArray bytes = f.read(4);
    return bytes.size() == 4 ? bytes : QByteArray();
}

// People who share a folder through a group keep their access after anyone compacts. The
// owner is kept where the system allows it; the group and mode always are.
void keepOwnerAndMode(const QString& original, const QString& copy) {
    struct stat st {};
    const QByteArray from = QFile::encodeName(original), to = QFile::encodeName(copy);
    if (::stat(from.constData(), &st) != 0)
        throw notWritable(original, QString::fromLocal8Bit(strerror(errno)));
    if (::chown(to.constData(), st.st_uid, st.st_gid) != 0 &&
        ::chown(to.constData(), uid_t(-1), st.st_gid) != 0)
        throw notWritable(copy, QStringLiteral("its group cannot be set"));
    if (::chmod(to.constData(), st.st_mode & 07777) != 0)
        throw notWritable(copy, QString::fromLocal8Bit(strerror(errno)));
}

// Removes a temporary file on every way out unless it was put in place.
struct RemoveUnlessKept {
    QString path;
    bool keep = false;
    ~RemoveUnlessKept() {
        if (!keep) QFile::remove(path);
    }
};

void replaceFile(const QString& from, const QString& to,
                 DbError (*failed)(const QString&, const QString&) = notWritable) {
    QString why;
    if (!ReplaceFile(from, to, &why)) throw failed(to, why);
}

// A name in `folder` that nothing uses yet.
QString freshName(const QString& folder, const QString& stem) {
    QTemporaryFile reserve(folder + QStringLiteral("/~") + stem + QStringLiteral("-XXXXXX.tmp"));
    if (!reserve.open()) throw notWritable(folder, reserve.errorString());
    const QString name = reserve.fileName();
    reserve.remove();
    return name;
}

// Removes compacted copies of the project that a compaction cut short (the program killed
// or the machine stopped part way) left beside it, each the size of the project. Only while
// the project is held alone: no other program then has it open, so none is compacting it.
void removeLeftoverCopies(const QFileInfo& project, const QString& keep = {}) {
    const QDir folder = project.absoluteDir();
    const QString stem =
        QStringLiteral("~") + project.completeBaseName() + QStringLiteral("-compact-??????.tmp");
    for (const QString& name :
         folder.entryList({stem, stem + QStringLiteral("-journal")}, QDir::Files | QDir::Hidden)) {
        const QString path = folder.filePath(name);
        if (keep.isEmpty() || !path.startsWith(keep)) QFile::remove(path);
    }
}

enum class Check { Full, Quick };

void checkCopy(const QString& copy, Check check = Check::Full) {
    QString verdict;
    try {
        Connection c;
        c.open(copy, Connection::Access::ReadOnly);
        verdict = check == Check::Full ? c.integrityCheck() : c.quickCheck();
    } catch (const DbError& e) {
        verdict = e.description();
    }
    if (verdict != QLatin1String("ok"))
        throw DbError(
            kCompactedCopyDamaged,
            QStringLiteral(
                "The compacted copy failed its check (%1); the project was left as it was.")
                .arg(verdict),
            kSource);
}

} // namespace

DbError FileNotFoundError(const QString& path) {
    // A folder where the file should be is as good as missing, but the user is told why.
    if (QFileInfo(path).isDir())
        return DbError(DbError::kFileNotFound,
                       QStringLiteral("'%1' is a folder, not a project file.").arg(path), kSource);
    return DbError(DbError::kFileNotFound, QStringLiteral("File not found: '%1'.").arg(path),
                   kSource);
}

void CopyProjectFile(const QString& source, const QString& destination) {
    const bool fromServer = !IsProjectFile(source);
    const QFileInfo src(source);
    if (!fromServer && !src.isFile()) throw FileNotFoundError(source);
    if (!QFileInfo(destination).absoluteDir().exists())
        throw FileNotFoundError(QFileInfo(destination).absolutePath());
    // A destination that is a link keeps being one: the file it leads to is replaced.
    const QFileInfo dst(RealFilePath(destination));
    if (dst.filePath() == RealFilePath(source))
        throw cannotWrite(destination, QStringLiteral("it is the project being copied"));
    // Asked before the lock file is made: where it cannot be, the reason is not someone else.
    if (dst.isDir()) throw cannotWrite(destination, QStringLiteral("it is a folder"));
    if (dst.exists() && !dst.isWritable())
        throw cannotWrite(destination, QStringLiteral("it is read-only"));
    if (!QFileInfo(dst.absolutePath()).isWritable())
        throw cannotWrite(destination, QStringLiteral("its folder cannot be written"));
    // Held until the copy is in place, so no one's save to the destination is replaced.
    const auto alone = Connection::holdAlone(dst.filePath());
    if (!alone) throw cannotWrite(destination, QStringLiteral("it is in use by another program"));

    if (fromServer) {
        // A server's project is read in one transaction and written into a new file.
        RemoveUnlessKept copy{freshName(dst.absolutePath(), dst.completeBaseName())};
        CopyProject(source, copy.path);
        if (!SyncFile(copy.path))
            throw cannotWrite(destination, QStringLiteral("it could not be flushed to disk"));
        replaceFile(copy.path, dst.filePath(), cannotWrite);
        copy.keep = true;
        return;
    }
    // An open read transaction keeps every writer from committing, so the copy is never torn.
    Connection reader;
    reader.open(src.absoluteFilePath());
    Transaction snapshot(reader);
    reader.takeReadLock();

    QTemporaryFile out(dst.absolutePath() + QStringLiteral("/~") + dst.completeBaseName() +
                       QStringLiteral("-XXXXXX.tmp"));
    if (!out.open()) throw cannotWrite(destination, out.errorString());
    QFile in(src.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        throw DbError(
            DbError::kPermissionDenied,
            QStringLiteral("The file '%1' cannot be read: %2.").arg(source, in.errorString()),
            kSource);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            throw DbError(
                DbError::kPermissionDenied,
                QStringLiteral("The file '%1' cannot be read: %2.").arg(source, in.errorString()),
                kSource);
        if (n == 0) break;
        if (out.write(buffer.constData(), n) != n)
            throw cannotWrite(destination, out.errorString());
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw cannotWrite(destination, out.errorString());
    reader.close();
    out.setPermissions(src.permissions());
    out.close();
    replaceFile(out.fileName(), dst.filePath(), cannotWrite);
    out.setAutoRemove(false);
}

void BackupProjectFile(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isFile()) throw FileNotFoundError(source);
    Connection c;
    c.open(source);
    c.backupTo(destination);
}

void CompactProjectFile(const QString& path,
                        const std::function<void(const QString&)>& beforeCheck) {
    if (!QFileInfo(path).isFile()) throw FileNotFoundError(path);
    // The copy replaces the real file, beside it: a project reached through a link stays
    // shared instead of the link becoming a private copy.
    const QFileInfo info(RealFilePath(path));
    const QString project = info.filePath();
    // Held from before the copy until the copy is in place: a program that opened the project
    // in between and saved would otherwise have its save replaced by the older copy.
    const auto alone = Connection::holdAlone(project);
    if (!alone) throw inUse(path);
    removeLeftoverCopies(info);
    const QByteArray counter = changeCounter(project);

    RemoveUnlessKept copy{
        freshName(info.absolutePath(), info.completeBaseName() + QStringLiteral("-compact"))};
    {
        Connection c;
        c.open(project, Connection::Access::ReadOnly);
        c.compactTo(copy.path);
    }
    if (beforeCheck) beforeCheck(copy.path);
    // The data is on the disk before a rename makes it the project, so a crash never leaves
    // a project whose name points at unwritten blocks.
    if (!SyncFile(copy.path))
        throw notWritable(copy.path, QStringLiteral("it could not be flushed to disk"));
    checkCopy(copy.path);
    // A program that writes the file without going through the lock file still is not undone.
    if (counter.isEmpty() || changeCounter(project) != counter) throw changedMeanwhile(path);
    keepOwnerAndMode(project, copy.path);
    replaceFile(copy.path, project);
    copy.keep = true;
}

CompactedCopy MakeCompactedCopy(const QString& path,
                                const std::function<bool(qint64 written)>& keepGoing) {
    if (!QFileInfo(path).isFile()) throw FileNotFoundError(path);
    const QFileInfo info(RealFilePath(path));
    CompactedCopy made;
    made.project = info.filePath();
    // Taken before the copy's read begins: any commit after it shows at the swap.
    made.counter = changeCounter(made.project);
    RemoveUnlessKept copy{
        freshName(info.absolutePath(), info.completeBaseName() + QStringLiteral("-compact"))};
    {
        Connection c;
        c.open(made.project, Connection::Access::ReadOnly);
        std::function<bool()> ask;
        if (keepGoing) ask = [&] { return keepGoing(QFileInfo(copy.path).size()); };
        c.compactTo(copy.path, ask);
    }
    // The data is on the disk before a rename makes it the project, so a crash never leaves
    // a project whose name points at unwritten blocks.
    if (!SyncFile(copy.path))
        throw notWritable(copy.path, QStringLiteral("it could not be flushed to disk"));
    checkCopy(copy.path, Check::Quick);
    copy.keep = true;
    made.copy = copy.path;
    return made;
}

void PutCompactedCopyInPlace(const CompactedCopy& made) {
    RemoveUnlessKept copy{made.copy};
    const auto alone = Connection::holdAlone(made.project);
    if (!alone) throw inUse(made.project);
    removeLeftoverCopies(QFileInfo(made.project), made.copy);
    if (made.counter.isEmpty() || changeCounter(made.project) != made.counter)
        throw changedMeanwhile(made.project);
    keepOwnerAndMode(made.project, copy.path);
    replaceFile(copy.path, made.project);
    copy.keep = true;
}

QString BackupFileName(const QString& backupFolder, const QString& baseName, const QDate& date) {
    return backupFolder + QLatin1Char('/') + baseName + QLatin1Char('_') +
           QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char('_') +
           QString::number(date.toJulianDay()) + QStringLiteral(".mdb");
}

} // namespace zel
