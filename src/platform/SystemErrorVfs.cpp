#include "platform/SystemErrorVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace SystemErrorVfs {

namespace {

// The error number of the last call on this thread that failed for a
// reason of the system's.
thread_local int tLastErrno = 0;

// While a file is being opened through this VFS: the error number of the
// first open() that failed.  SQLite opens a file it may not make or write
// once more for reading only, and that open's failure ("No such file or
// directory", where the folder refused the new file) hides the reason the
// open asked for failed.
thread_local bool tOpening = false;
thread_local int tFirstOpenErrno = 0;

sqlite3_vfs* system()
{
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

// Whether `rc` is a failure the system gave a reason for.  A short read is
// SQLite's own finding (the file ends there), not a refusal.
bool systemFailure(int rc)
{
    if (rc == SQLITE_IOERR_SHORT_READ)
        return false;
    const int primary = rc & 0xFF;
    return primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
}

// Passes `rc` on, remembering errno as the failing call left it.
int noted(int rc)
{
    const int error = errno;
    if (systemFailure(rc))
        tLastErrno = error;
    errno = error;
    return rc;
}

// A file opened through this VFS: the system's file follows it in memory.
struct File {
    sqlite3_file base;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(file) + 1); }
const sqlite3_io_methods& methods(sqlite3_file* file) { return *real(file)->pMethods; }

int fileClose(sqlite3_file* f) { return noted(methods(f).xClose(real(f))); }
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return noted(methods(f).xRead(real(f), buffer, amount, offset));
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    return noted(methods(f).xWrite(real(f), buffer, amount, offset));
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return noted(methods(f).xTruncate(real(f), size)); }
int fileSync(sqlite3_file* f, int flags) { return noted(methods(f).xSync(real(f), flags)); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return noted(methods(f).xFileSize(real(f), size)); }
int fileLock(sqlite3_file* f, int level) { return noted(methods(f).xLock(real(f), level)); }
int fileUnlock(sqlite3_file* f, int level) { return noted(methods(f).xUnlock(real(f), level)); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return noted(methods(f).xCheckReservedLock(real(f), out)); }
int fileControl(sqlite3_file* f, int op, void* arg) { return noted(methods(f).xFileControl(real(f), op, arg)); }
int fileSectorSize(sqlite3_file* f) { return methods(f).xSectorSize(real(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return methods(f).xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return noted(methods(f).xShmMap(real(f), region, size, extend, out));
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return noted(methods(f).xShmLock(real(f), offset, n, flags));
}
void fileShmBarrier(sqlite3_file* f) { methods(f).xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return noted(methods(f).xShmUnmap(real(f), deleteFlag)); }
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return noted(methods(f).xFetch(real(f), offset, amount, out));
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return noted(methods(f).xUnfetch(real(f), offset, page));
}

// The methods of a file of the system's version `version`, so that SQLite
// asks this file for nothing the system's file cannot do.
sqlite3_io_methods methodsOf(int version)
{
    return {version,
            fileClose,
            fileRead,
            fileWrite,
            fileTruncate,
            fileSync,
            fileSize,
            fileLock,
            fileUnlock,
            fileCheckReservedLock,
            fileControl,
            fileSectorSize,
            fileDeviceCharacteristics,
            fileShmMap,
            fileShmLock,
            fileShmBarrier,
            fileShmUnmap,
            fileFetch,
            fileUnfetch};
}

const sqlite3_io_methods* methodsOfVersion(int version)
{
    static const sqlite3_io_methods tables[] = {methodsOf(1), methodsOf(2), methodsOf(3)};
    return &tables[std::clamp(version, 1, 3) - 1];
}

// The system's open(), as SQLite's unix VFS calls it.
using OpenCall = int (*)(const char*, int, int);
OpenCall gSystemOpen = nullptr;

int openNotingTheFirstFailure(const char* path, int flags, int mode)
{
    const int fd = gSystemOpen(path, flags, mode);
    if (fd < 0 && tOpening && tFirstOpenErrno == 0)
        tFirstOpenErrno = errno;
    return fd;
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    sqlite3_file* inner = real(file);
    inner->pMethods = nullptr;
    tOpening = true;
    tFirstOpenErrno = 0;
    int rc = system()->xOpen(system(), name, inner, flags, outFlags);
    tOpening = false;
    if ((rc & 0xFF) == SQLITE_CANTOPEN && tFirstOpenErrno != 0)
        errno = tFirstOpenErrno;
    rc = noted(rc);
    // SQLite closes a file whose methods are set even when the open failed.
    file->pMethods = inner->pMethods ? methodsOfVersion(inner->pMethods->iVersion) : nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) { return noted(system()->xDelete(system(), name, syncDir)); }
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return noted(system()->xAccess(system(), name, flags, out));
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return noted(system()->xFullPathname(system(), name, size, out));
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return system()->xDlOpen(system(), name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { system()->xDlError(system(), size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return system()->xDlSym(system(), library, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* library) { system()->xDlClose(system(), library); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return system()->xRandomness(system(), size, out); }
int vfsSleep(sqlite3_vfs*, int microseconds) { return system()->xSleep(system(), microseconds); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return system()->xCurrentTime(system(), out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return system()->xCurrentTimeInt64(system(), out); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out)
{
    if (size > 0 && out) {
        std::strncpy(out, std::strerror(tLastErrno), size_t(size) - 1);
        out[size - 1] = '\0';
    }
    return tLastErrno;
}
int vfsSetSystemCall(sqlite3_vfs*, const char* call, sqlite3_syscall_ptr replacement)
{
    return system()->xSetSystemCall(system(), call, replacement);
}
sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs*, const char* call)
{
    return system()->xGetSystemCall(system(), call);
}
const char* vfsNextSystemCall(sqlite3_vfs*, const char* call) { return system()->xNextSystemCall(system(), call); }

sqlite3_vfs* registered()
{
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs made{};
        made.iVersion = std::min(system()->iVersion, 3);
        made.szOsFile = int(sizeof(File)) + system()->szOsFile;
        made.mxPathname = system()->mxPathname;
        made.zName = "abacor-system-error";
        made.xOpen = vfsOpen;
        made.xDelete = vfsDelete;
        made.xAccess = vfsAccess;
        made.xFullPathname = vfsFullPathname;
        made.xDlOpen = vfsDlOpen;
        made.xDlError = vfsDlError;
        made.xDlSym = vfsDlSym;
        made.xDlClose = vfsDlClose;
        made.xRandomness = vfsRandomness;
        made.xSleep = vfsSleep;
        made.xCurrentTime = vfsCurrentTime;
        made.xGetLastError = vfsGetLastError;
        made.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        made.xSetSystemCall = vfsSetSystemCall;
        made.xGetSystemCall = vfsGetSystemCall;
        made.xNextSystemCall = vfsNextSystemCall;
        return made;
    }();
    static const bool done = [] {
        // The unix VFS lets its system calls be replaced: its open() is
        // watched, for the reason of a failed open (openNotingTheFirstFailure).
        if (system()->iVersion >= 3 && system()->xGetSystemCall && system()->xSetSystemCall) {
            gSystemOpen = reinterpret_cast<OpenCall>(system()->xGetSystemCall(system(), "open"));
            if (gSystemOpen)
                system()->xSetSystemCall(system(), "open",
                                         reinterpret_cast<sqlite3_syscall_ptr>(openNotingTheFirstFailure));
        }
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return done ? &vfs : nullptr;
}

}   // namespace

const char* name()
{
    sqlite3_vfs* vfs = registered();
    return vfs ? vfs->zName : nullptr;
}

void forget() { tLastErrno = 0; }

int lastErrno() { return tLastErrno; }

}   // namespace SystemErrorVfs
