#pragma once

#include "db/DbError.h"

#include <QDate>
#include <QString>
#include <functional>

namespace zel {

// The error number when a project must be had alone but another program has it open.
inline constexpr long kProjectInUse = 3356;
// The error number when a compacted copy fails its check.
inline constexpr long kCompactedCopyDamaged = 3049;

// The error of a missing project file or folder: 53, "File not found: '<path>'.", or for a
// folder where the file should be, "'<path>' is a folder, not a project file.".
DbError FileNotFoundError(const QString& path);

// Whole-file operations on project files. None of them prompts; all throw DbError: 53 for a
// missing file or folder, 70 for a file that cannot be written or is in use, the engine's
// numbers for a file that is not a project.

// Copies a project to `destination`, replacing a file of that name in one step: the copy is
// written under a temporary name in the destination's folder while the source is held
// against writers, and renamed into place only when complete. Refuses a destination that
// is the source itself, that another program has open, that is a folder or read-only, or
// whose folder cannot be written: 75, "The file '<destination>' cannot be written: <why>.".
// A project on a server is copied into a new file the same way, read in one transaction.
void CopyProjectFile(const QString& source, const QString& destination);

// A consistent copy of a project through the engine's online backup, safe while other
// programs write to it. A busy project fails with DbError::kRowLocked.
void BackupProjectFile(const QString& source, const QString& destination);

// Rewrites a project compactly. The compacted copy is written beside the project, checked,
// and put in its place in one step; if any step fails the project stays as it was and no
// copy is left behind. Refuses a project that another program has open (kProjectInUse).
// `beforeCheck` sees the path of the copy before it is checked (tests use it to damage it).
void CompactProjectFile(const QString& path,
                        const std::function<void(const QString& copy)>& beforeCheck = {});

// A compacted copy written beside a project and checked, not yet in the project's place.
struct CompactedCopy {
    QString project; // the real file, links resolved
    QString copy;
    QByteArray counter; // the project's change counter from before the copy was read
};

// Writes a compacted copy beside the project and gives it the engine's quick check, while
// others may be using the project. `keepGoing` hears the bytes written so far now and then,
// and stops the copy when it returns false. Throws as CompactProjectFile; leaves no copy
// when it throws.
CompactedCopy MakeCompactedCopy(const QString& path,
                                const std::function<bool(qint64 written)>& keepGoing = {});

// Puts a made copy in the project's place in one step, only while no one has the project
// open and nothing was committed since the copy was read; otherwise removes the copy and
// throws kProjectInUse. The project is never left half-replaced.
void PutCompactedCopyInPlace(const CompactedCopy& made);

// "<folder>/<base>_<weekday>_<Julian Day Number>.mdb", the weekday in the user's language.
QString BackupFileName(const QString& backupFolder, const QString& baseName, const QDate& date);

} // namespace zel
