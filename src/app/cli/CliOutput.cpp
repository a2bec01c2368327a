/*
 * Keeps subcommands from writing their output over a project. RefusedOutput names the first reason
 * a path must not be written, and ReadyToWrite adds a check that the project exists, reporting
 * either refusal on stderr.
 */
#include "CliCommands.h"

#include "db/ProjectName.h"
#include "db/RealPath.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace zel {

QString RefusedOutput(const QString& path, const QString& project) {
    if (RealFilePath(path) == RealFilePath(project)) return QStringLiteral("it is the project");
    if (path.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        return QStringLiteral("it is named as a project file");
    QFile existing(path);
    // A file that cannot be opened, e.g. one not yet made, passes; one whose first 16 bytes are
    // the SQLite header, terminator included, is refused.
    if (existing.open(QIODevice::ReadOnly) &&
        existing.read(16) == QByteArray("SQLite format 3", 16))
        return QStringLiteral("it is a database file");
    return {};
}

bool ReadyToWrite(const QString& name, const QString& project, const QString& output,
                  const QString& what, CliStreams& io) {
    if (ProjectFileMissing(project)) {
        io.err << "zelcards " << name << ": no project file " << project << '\n';
        return false;
    }
    if (const QString why = RefusedOutput(output, project); !why.isEmpty()) {
        io.err << "zelcards " << name << ": will not write " << what << " to " << output << ": "
               << why << '\n';
        return false;
    }
    return true;
}

} // namespace zel
