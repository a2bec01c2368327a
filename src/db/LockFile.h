#pragma once

#include <QString>
#include <memory>

namespace zel {

// The "ldb" file beside an open project. Every program that has the project open holds a
// shared lock on it; the last one to close finds it can take the lock alone and removes
// the file, so the file exists exactly while the project is open somewhere. A program that
// must replace the project holds the lock alone (SoleHold) from its first read to the
// replacement, and openers wait for it, so no one writes to a file about to be replaced.
class LockFile {
public:
    // Acquires, waiting while someone holds the project alone; a folder without write
    // access is tolerated. After a long wait the lock is not taken and timedOut() is true.
    explicit LockFile(const QString& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool timedOut() const { return timedOut_; }

    // True when some program holds the lock file at path.
    static bool isHeld(const QString& path);

    // The lock held alone; null when another program holds it.
    class SoleHold;
    static std::unique_ptr<SoleHold> holdAlone(const QString& path);

private:
    QString path_;
    int fd_ = -1;
    bool timedOut_ = false;
};

class LockFile::SoleHold {
public:
    SoleHold(const QString& path, int fd) : path_(path), fd_(fd) {}
    ~SoleHold();
    SoleHold(const SoleHold&) = delete;
    SoleHold& operator=(const SoleHold&) = delete;

private:
    QString path_;
    int fd_;
};

} // namespace zel
