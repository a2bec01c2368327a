/*
 * Resolves a path in turn to the file's canonical path, else its folder's canonical path joined
 * with the file name, else the absolute path.
 */
#include "RealPath.h"

#include "ProjectName.h"

#include <QDir>
#include <QFileInfo>

namespace zel {

QString RealFilePath(const QString& path) {
    if (!IsProjectFile(path)) return path;
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty()) return real;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return info.absoluteFilePath();
    return QDir(folder).filePath(info.fileName());
}

} // namespace zel
