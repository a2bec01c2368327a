#pragma once

#include <QDir>
#include <QStandardPaths>

// Points the user's data folders at Qt's test folders and empties this test's one, so that a
// test never reads or changes the data of the user who runs it. Returns the data folder.
inline QString UseEmptyTestDataFolder() {
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir(folder).removeRecursively();
    return folder;
}
