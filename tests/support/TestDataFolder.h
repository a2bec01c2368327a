#pragma once

#include <QDir>
#include <QStandardPaths>

// Points the data folders at Qt's test folders and empties this test's one, so that each test
// function starts without data. They lie in the test program's own home (PrivateHome.cpp), so
// other test programs running at the same time never see them. Returns the data folder.
inline QString UseEmptyTestDataFolder() {
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir(folder).removeRecursively();
    return folder;
}
