#include "LockFile.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

LockFile::LockFile(const QString& path) : path_(path) {
    const QByteArray native = QFile::encodeName(path);
    // Retry when the file we locked was removed by a program closing at the same moment.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_SH) != 0) {
            ::close(fd);
            return;
        }
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::stat(native.constData(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

LockFile::~LockFile() {
    if (fd_ < 0)
        return;
    // Try to become the only holder; if that works nobody else has the project open.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

bool LockFile::isHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace zel
