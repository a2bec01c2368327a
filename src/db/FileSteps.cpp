/*
 * Performs file steps outside the engine. Each step first counts as a write event of the fault
 * seam, and when the seam refuses, the step reports failure without touching the disk.
 */
#include "FileSteps.h"

#include "FaultInjection.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zel {

namespace {

// The reason given for a refused step is the message for a plain disk I/O error.
QString diskError() {
    return QString::fromLocal8Bit(std::strerror(EIO));
}

} // namespace

bool SyncFile(const QString& path) {
    if (!faults::noteWrite()) return false;
    // Opening read-only is enough for fsync, and it lets the same call flush a folder.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool ReplaceFile(const QString& from, const QString& to, QString* why) {
    if (!faults::noteWrite()) {
        if (why) *why = diskError();
        return false;
    }
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (why) *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The rename has happened; a folder that cannot be flushed changes nothing more.
    SyncFile(QFileInfo(to).absolutePath());
    return true;
}

} // namespace zel
