#include "ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zel {

QString ShippedFilesFolder() {
    const QString beside = QCoreApplication::applicationDirPath();
    // The colour list is in every complete set of shipped files; the build makes it too.
    const auto holdsThem = [](const QString& folder) {
        return QFileInfo::exists(folder + QStringLiteral("/Colours.qvd"));
    };
    if (holdsThem(beside)) return beside;
    const QString installed = QDir::cleanPath(beside + QStringLiteral("/../share/zelcards"));
    return holdsThem(installed) ? installed : beside;
}

} // namespace zel
