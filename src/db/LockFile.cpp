#include "LockFile.h"

#include <QFile>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

// A compaction of a large project takes seconds; a hold much longer than this is a program
// that hangs, and the opener says so instead of waiting with it.
constexpr int kWaitMs = 30000;
constexpr int kPollMs = 20;

bool namesFile(int fd, const QByteArray& native) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(native.constData(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

// Locks the file named `native` with `how`, again whenever the locked file was removed by a
// program closing meanwhile. Returns the descriptor, -1 when the file cannot be made, -2 when
// the lock was not to be had within `waitMs`.
int lockNamed(const QByteArray& native, int how, int waitMs) {
    for (int waited = 0;;) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return -1;
        while (::flock(fd, how | LOCK_NB) != 0) {
            if (waited >= waitMs) {
                ::close(fd);
                return -2;
            }
            QThread::msleep(kPollMs);
            waited += kPollMs;
        }
        if (namesFile(fd, native)) return fd;
        ::close(fd);
        // A holder that keeps replacing the file must not keep this one waiting for ever.
        if (waited >= waitMs) return -2;
        waited += 1;
    }
}

} // namespace

LockFile::LockFile(const QString& path) : path_(path) {
    const int fd = lockNamed(QFile::encodeName(path), LOCK_SH, kWaitMs);
    if (fd >= 0) fd_ = fd;
    timedOut_ = fd == -2;
}

LockFile::~LockFile() {
    if (fd_ < 0) return;
    // Try to become the only holder; if that works nobody else has the project open.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

bool LockFile::isHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

std::unique_ptr<LockFile::SoleHold> LockFile::holdAlone(const QString& path) {
    const int fd = lockNamed(QFile::encodeName(path), LOCK_EX, 0);
    if (fd < 0) return nullptr;
    return std::make_unique<SoleHold>(path, fd);
}

LockFile::SoleHold::~SoleHold() {
    // Openers waiting on this file find it gone and make a fresh one.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

} // namespace zel
