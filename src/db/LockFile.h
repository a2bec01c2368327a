#pragma once

#include <QString>

namespace zel {

// The "ldb" file beside an open project. Every program that has the project open holds a
// shared lock on it; the last one to close finds it can take the lock alone and removes
// the file, so the file exists exactly while the project is open somewhere.
class LockFile {
public:
    explicit LockFile(const QString& path); // acquires; a folder without write access is tolerated
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // True when some program holds the lock file at path.
    static bool isHeld(const QString& path);

private:
    QString path_;
    int fd_ = -1;
};

} // namespace zel
