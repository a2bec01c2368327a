#include "CliCommands.h"

#include "db/RealPath.h"

#include <QFile>

namespace zel {

QString RefusedOutput(const QString& path, const QString& project) {
    if (RealFilePath(path) == RealFilePath(project)) return QStringLiteral("it is the project");
    if (path.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        return QStringLiteral("it is named as a project file");
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) &&
        existing.read(16) == QByteArray("SQLite format 3", 16))
        return QStringLiteral("it is a database file");
    return {};
}

} // namespace zel
