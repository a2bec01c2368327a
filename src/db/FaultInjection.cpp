/*
 * Puts a counting file system in front of the engine's default one and makes it the new default,
 * so each file the engine opens afterwards goes through it. Every call is passed straight to the
 * real file system or file. Writes, truncations, syncs and deletions first call noteWrite(), and
 * when it refuses they return the matching disk I/O error without touching the disk. The write
 * counter, the armed position and the armed action are process-wide atomics, shared by every
 * connection and thread and by the layer's own file steps. install() must run before the engine
 * opens the files that are to be counted.
 */
#include "FaultInjection.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>

namespace zel::faults {

namespace {

// Write events since the last arm or disarm; noteWrite() raises it and the arming calls reset it.
std::atomic<qint64> writes{0};
// 0 while unarmed, so the unarmed cost of an event is the count and this one load.
std::atomic<qint64> armedAt{0};
std::atomic<Action> armedAction{Action::Fail};

// The engine's own file system, which every call is passed on to.
sqlite3_vfs* real = nullptr;

// A file of the engine as the counting layer sees it: the real file's state follows it in the
// same allocation, as the engine sizes each file by szOsFile.
struct CountedFile {
    // Must stay the first and only member: a pointer to the engine's sqlite3_file is then also a
    // pointer to the CountedFile, and this + 1 lands on the real file's state right behind it.
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* innerOf(sqlite3_file* f) {
    return reinterpret_cast<CountedFile*>(f)->inner();
}
const sqlite3_io_methods* methodsOf(sqlite3_file* f) {
    return innerOf(f)->pMethods;
}

int fileClose(sqlite3_file* f) {
    return methodsOf(f)->xClose(innerOf(f));
}
int fileRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return methodsOf(f)->xRead(innerOf(f), buf, n, at);
}
int fileWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // A refused write never reaches the real file, so a Fail fault leaves the file as it was
    // before this write.
    if (!noteWrite()) return SQLITE_IOERR_WRITE;
    return methodsOf(f)->xWrite(innerOf(f), buf, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (!noteWrite()) return SQLITE_IOERR_TRUNCATE;
    return methodsOf(f)->xTruncate(innerOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    if (!noteWrite()) return SQLITE_IOERR_FSYNC;
    return methodsOf(f)->xSync(innerOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return methodsOf(f)->xFileSize(innerOf(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return methodsOf(f)->xLock(innerOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return methodsOf(f)->xUnlock(innerOf(f), level);
}
int fileCheckReserved(sqlite3_file* f, int* out) {
    return methodsOf(f)->xCheckReservedLock(innerOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return methodsOf(f)->xFileControl(innerOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return methodsOf(f)->xSectorSize(innerOf(f));
}
int fileDevice(sqlite3_file* f) {
    return methodsOf(f)->xDeviceCharacteristics(innerOf(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return methodsOf(f)->xShmMap(innerOf(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return methodsOf(f)->xShmLock(innerOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    methodsOf(f)->xShmBarrier(innerOf(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return methodsOf(f)->xShmUnmap(innerOf(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return methodsOf(f)->xFetch(innerOf(f), at, n, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return methodsOf(f)->xUnfetch(innerOf(f), at, p);
}

// One table per version the real files may have: the engine calls only what a file's
// version promises, so the counting file must promise no more than the real one.
constexpr sqlite3_io_methods methodsOfVersion(int version) {
    // Every table lists every function; only the version number tells the engine which of them it
    // may call.
    return {version,        fileClose,      fileRead,   fileWrite,  fileTruncate,
            fileSync,       fileSize,       fileLock,   fileUnlock, fileCheckReserved,
            fileControl,    fileSectorSize, fileDevice, fileShmMap, fileShmLock,
            fileShmBarrier, fileShmUnmap,   fileFetch,  fileUnfetch};
}
const sqlite3_io_methods kMethods[] = {methodsOfVersion(1), methodsOfVersion(2),
                                       methodsOfVersion(3)};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountedFile*>(f);
    // A null pMethods marks the file as never opened, which keeps the engine from calling
    // fileClose when the real open fails before setting methods of its own.
    std::memset(&counted->base, 0, sizeof counted->base);
    const int rc = real->xOpen(real, name, counted->inner(), flags, outFlags);
    // The engine closes a file whose methods are set even when the open failed.
    if (const sqlite3_io_methods* m = counted->inner()->pMethods)
        counted->base.pMethods = &kMethods[qBound(1, m->iVersion, 3) - 1];
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (!noteWrite()) return SQLITE_IOERR_DELETE;
    return real->xDelete(real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return real->xFullPathname(real, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return real->xDlOpen(real, name);
}
void vfsDlError(sqlite3_vfs*, int n, char* out) {
    real->xDlError(real, n, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return real->xDlSym(real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    real->xDlClose(real, handle);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    return real->xRandomness(real, n, out);
}
int vfsSleep(sqlite3_vfs*, int micro) {
    return real->xSleep(real, micro);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return real->xCurrentTime(real, out);
}
int vfsGetLastError(sqlite3_vfs*, int n, char* out) {
    return real->xGetLastError(real, n, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return real->xCurrentTimeInt64(real, out);
}
int vfsSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return real->xSetSystemCall(real, name, call);
}
sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs*, const char* name) {
    return real->xGetSystemCall(real, name);
}
const char* vfsNextSystemCall(sqlite3_vfs*, const char* name) {
    return real->xNextSystemCall(real, name);
}

// Filled once by install(); the engine keeps the pointer after registration, so it lives as long
// as the process.
sqlite3_vfs counting{};

} // namespace

void armAtWrite(qint64 k, Action action) {
    // Unarming first keeps a write on another thread from being matched against the old count
    // while it is reset; armedAt is stored last, so the action is already in place when a write
    // can reach it.
    armedAt.store(0);
    writes.store(0);
    armedAction.store(action);
    // A k of zero or less becomes 1, the next write, because 0 is kept to mean unarmed.
    armedAt.store(qMax<qint64>(1, k));
}

void disarm() {
    armedAt.store(0);
    writes.store(0);
}

qint64 writesSoFar() {
    return writes.load();
}

bool noteWrite() {
    // This write's own number, 1 for the first since arming, because fetch_add returns the count
    // from before it.
    const qint64 n = writes.fetch_add(1, std::memory_order_relaxed) + 1;
    const qint64 at = armedAt.load(std::memory_order_relaxed);
    // Example: armed at 3, writes 1 and 2 go ahead. With Fail, 3 is refused and 4 onward go ahead;
    // with FailFrom, 3 and every later write are refused until disarm().
    if (at == 0 || n < at) return true;
    switch (armedAction.load()) {
    case Action::Fail:
        return n != at;
    case Action::FailFrom:
        return false;
    case Action::Kill:
        ::kill(::getpid(), SIGKILL);
        ::_exit(137); // not reached: SIGKILL cannot be caught
    }
    return true;
}

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        real = sqlite3_vfs_find(nullptr);
        if (!real) return;
        // Capped at 3, the last version whose fields this struct fills, and never above the real
        // one's version.
        counting.iVersion = qMin(real->iVersion, 3);
        // The engine allocates this many bytes per file: the counting header plus the real file's
        // own state.
        counting.szOsFile = int(sizeof(CountedFile)) + real->szOsFile;
        counting.mxPathname = real->mxPathname;
        counting.zName = "zel-counting";
        counting.xOpen = vfsOpen;
        counting.xDelete = vfsDelete;
        counting.xAccess = vfsAccess;
        counting.xFullPathname = vfsFullPathname;
        // Optional entries stay null where the real file system has none, so the engine sees the
        // same abilities it would see without the layer.
        counting.xDlOpen = real->xDlOpen ? vfsDlOpen : nullptr;
        counting.xDlError = real->xDlError ? vfsDlError : nullptr;
        counting.xDlSym = real->xDlSym ? vfsDlSym : nullptr;
        counting.xDlClose = real->xDlClose ? vfsDlClose : nullptr;
        counting.xRandomness = vfsRandomness;
        counting.xSleep = vfsSleep;
        counting.xCurrentTime = vfsCurrentTime;
        counting.xGetLastError = real->xGetLastError ? vfsGetLastError : nullptr;
        if (counting.iVersion >= 2) counting.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        if (counting.iVersion >= 3) {
            counting.xSetSystemCall = real->xSetSystemCall ? vfsSetSystemCall : nullptr;
            counting.xGetSystemCall = real->xGetSystemCall ? vfsGetSystemCall : nullptr;
            counting.xNextSystemCall = real->xNextSystemCall ? vfsNextSystemCall : nullptr;
        }
        // The 1 makes it the default, so connections that name no file system use it.
        sqlite3_vfs_register(&counting, 1);
    });
}

} // namespace zel::faults
