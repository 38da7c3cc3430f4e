#include "platform/CopyOnWriteVfs.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace CopyOnWriteVfs {

namespace {

// What SQLite writes is kept in blocks of this size.
constexpr sqlite3_int64 kBlock = 4096;

// The default VFS: it opens and reads the files on disk.
sqlite3_vfs* disk()
{
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

}   // namespace

// One file as SQLite sees it through this VFS.
struct Layer {
    QByteArray name;          // outlives `original`, which keeps a pointer to it
    bool lookedFor = false;   // whether the file on disk was looked for
    bool exists = false;
    sqlite3_file* original = nullptr;   // the file on disk, opened read-only by the default VFS
    sqlite3_int64 originalSize = 0;     // its bytes still seen: a truncation hides the rest
    sqlite3_int64 size = 0;
    std::map<sqlite3_int64, std::unique_ptr<char[]>> blocks;   // what SQLite wrote, by block

    ~Layer() { forget(); }
    // Drops everything: the file reads as no file.
    void forget()
    {
        if (original) {
            // Closed by the default VFS, which keeps the descriptor open
            // while a connection of this process holds a lock on the file:
            // closing it here would let go of that lock.
            if (original->pMethods)
                original->pMethods->xClose(original);
            ::operator delete(original);
            original = nullptr;
        }
        blocks.clear();
        originalSize = 0;
        size = 0;
        exists = false;
    }
};

// One session's files, by name.
struct Files {
    std::map<QByteArray, std::shared_ptr<Layer>> layers;
    QString failure;

    std::shared_ptr<Layer> layer(const QByteArray& name)
    {
        std::shared_ptr<Layer>& layer = layers[name];
        if (!layer) {
            layer = std::make_shared<Layer>();
            layer->name = name;
        }
        return layer;
    }
};

namespace {

// A file SQLite opened: its layer, and the session that keeps the layer
// when the file closes.
struct Opened {
    std::shared_ptr<Files> files;
    std::shared_ptr<Layer> layer;
};

struct OpenFile {
    sqlite3_file base;
    Opened* opened;
};

Layer& layerOf(sqlite3_file* file) { return *reinterpret_cast<OpenFile*>(file)->opened->layer; }

std::mutex& sessionsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The sessions, by the database file's name.
std::map<QByteArray, std::weak_ptr<Files>>& sessions()
{
    static std::map<QByteArray, std::weak_ptr<Files>> sessions;
    return sessions;
}

// The session that `name` belongs to: its database file, or the file's log
// or journal (the file's name and a suffix).
std::shared_ptr<Files> sessionOf(const char* name)
{
    if (!name)
        return {};
    const QByteArray file(name);
    const std::lock_guard<std::mutex> lock(sessionsMutex());
    for (const char* suffix : {"", "-wal", "-journal"}) {
        if (!file.endsWith(suffix))
            continue;
        const auto found = sessions().find(file.chopped(qsizetype(std::strlen(suffix))));
        if (found == sessions().end())
            continue;
        if (std::shared_ptr<Files> files = found->second.lock())
            return files;
    }
    return {};
}

int refused(Files* files, const QByteArray& name, int error, int code)
{
    if (error == 0)
        error = EIO;
    if (files && files->failure.isEmpty())
        files->failure =
            QStringLiteral("%1 cannot be read: %2")
                .arg(QDir::toNativeSeparators(QFile::decodeName(name)), QString::fromLocal8Bit(std::strerror(error)));
    return code;
}

// Looks for the file on disk, once: a file that is there and cannot be read
// is refused, and the session keeps why.
int lookFor(Layer& layer, int flags, Files* files)
{
    if (layer.lookedFor)
        return SQLITE_OK;
    struct stat status {};
    if (::stat(layer.name.constData(), &status) != 0) {
        if (errno != ENOENT)
            return refused(files, layer.name, errno, SQLITE_CANTOPEN);
        layer.lookedFor = true;
        return SQLITE_OK;
    }
    if (S_ISDIR(status.st_mode))
        return refused(files, layer.name, EISDIR, SQLITE_CANTOPEN);
    if (::access(layer.name.constData(), R_OK) != 0)
        return refused(files, layer.name, errno, SQLITE_CANTOPEN);
    auto* original = static_cast<sqlite3_file*>(::operator new(size_t(disk()->szOsFile)));
    std::memset(original, 0, size_t(disk()->szOsFile));
    // The kind of file as SQLite named it (database, log, journal), so that
    // the default VFS treats the database's locks as its own.
    const int kind =
        flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_MAIN_JOURNAL |
                 SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL);
    int outFlags = 0;
    errno = 0;
    int rc = disk()->xOpen(disk(), layer.name.constData(), original, SQLITE_OPEN_READONLY | kind, &outFlags);
    const int openError = errno;
    sqlite3_int64 size = 0;
    if (rc == SQLITE_OK)
        rc = original->pMethods->xFileSize(original, &size);
    if (rc != SQLITE_OK) {
        if (original->pMethods)
            original->pMethods->xClose(original);
        ::operator delete(original);
        return refused(files, layer.name, openError, SQLITE_CANTOPEN);
    }
    layer.original = original;
    layer.originalSize = size;
    layer.size = size;
    layer.exists = true;
    layer.lookedFor = true;
    return SQLITE_OK;
}

// ---- The file's methods ----

int fileClose(sqlite3_file* file)
{
    auto* open = reinterpret_cast<OpenFile*>(file);
    delete open->opened;
    open->opened = nullptr;
    return SQLITE_OK;
}

// Bytes [offset, offset + amount) of the file on disk as SQLite sees them:
// zeros beyond what is still seen of it.
int readOriginal(Opened& opened, char* out, sqlite3_int64 amount, sqlite3_int64 offset)
{
    Layer& layer = *opened.layer;
    const sqlite3_int64 fromDisk = std::clamp<sqlite3_int64>(layer.originalSize - offset, 0, amount);
    if (fromDisk > 0) {
        errno = 0;
        const int rc = layer.original->pMethods->xRead(layer.original, out, int(fromDisk), offset);
        // A file that shrank on disk meanwhile reads as zeros, as SQLite reads it.
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
            return refused(opened.files.get(), layer.name, errno, SQLITE_IOERR_READ);
    }
    std::memset(out + fromDisk, 0, size_t(amount - fromDisk));
    return SQLITE_OK;
}

int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    Opened& opened = *reinterpret_cast<OpenFile*>(file)->opened;
    Layer& layer = *opened.layer;
    char* out = static_cast<char*>(buffer);
    const sqlite3_int64 end = std::min(offset + amount, layer.size);
    sqlite3_int64 at = offset;
    while (at < end) {
        const sqlite3_int64 index = at / kBlock;
        const auto block = layer.blocks.lower_bound(index);
        if (block != layer.blocks.end() && block->first == index) {
            const sqlite3_int64 n = std::min((index + 1) * kBlock, end) - at;
            std::memcpy(out, block->second.get() + (at - index * kBlock), size_t(n));
            out += n;
            at += n;
            continue;
        }
        // Up to the next block written, all from the file on disk.
        const sqlite3_int64 stop = block == layer.blocks.end() ? end : std::min(end, block->first * kBlock);
        if (const int rc = readOriginal(opened, out, stop - at, at))
            return rc;
        out += stop - at;
        at = stop;
    }
    if (at - offset < amount) {
        std::memset(out, 0, size_t(amount - (at - offset)));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    Opened& opened = *reinterpret_cast<OpenFile*>(file)->opened;
    Layer& layer = *opened.layer;
    const char* in = static_cast<const char*>(buffer);
    try {
        for (sqlite3_int64 at = offset, end = offset + amount; at < end;) {
            const sqlite3_int64 index = at / kBlock;
            std::unique_ptr<char[]>& block = layer.blocks[index];
            if (!block) {
                std::unique_ptr<char[]> fresh(new char[size_t(kBlock)]);
                if (const int rc = readOriginal(opened, fresh.get(), kBlock, index * kBlock)) {
                    layer.blocks.erase(index);
                    return rc == SQLITE_IOERR_READ ? SQLITE_IOERR_WRITE : rc;
                }
                block = std::move(fresh);
            }
            const sqlite3_int64 n = std::min((index + 1) * kBlock, end) - at;
            std::memcpy(block.get() + (at - index * kBlock), in, size_t(n));
            in += n;
            at += n;
        }
    } catch (const std::bad_alloc&) {
        return SQLITE_IOERR_NOMEM;
    }
    layer.size = std::max(layer.size, offset + amount);
    return SQLITE_OK;
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    Layer& layer = layerOf(file);
    if (size < layer.size) {
        // The block that holds the new end keeps only what lies before it,
        // so that the file read again past it, once it grows, reads zeros.
        const sqlite3_int64 index = size / kBlock;
        const auto block = layer.blocks.find(index);
        if (block != layer.blocks.end())
            std::memset(block->second.get() + (size - index * kBlock), 0, size_t((index + 1) * kBlock - size));
        layer.blocks.erase(layer.blocks.upper_bound(index), layer.blocks.end());
        layer.originalSize = std::min(layer.originalSize, size);
    }
    layer.size = size;
    return SQLITE_OK;
}

int fileSync(sqlite3_file*, int) { return SQLITE_OK; }

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    *size = layerOf(file).size;
    return SQLITE_OK;
}

// No lock is taken (see the header): the reader keeps other programs out.
int fileLock(sqlite3_file*, int) { return SQLITE_OK; }
int fileUnlock(sqlite3_file*, int) { return SQLITE_OK; }
int fileCheckReservedLock(sqlite3_file*, int* reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}

int fileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int fileSectorSize(sqlite3_file*) { return 4096; }
int fileDeviceCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

const sqlite3_io_methods kFileMethods = {
    1,   // no shared memory, no memory mapping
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
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// ---- The VFS's methods ----

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* open = reinterpret_cast<OpenFile*>(file);
    open->base.pMethods = nullptr;
    open->opened = nullptr;
    try {
        auto opened = std::make_unique<Opened>();
        opened->files = sessionOf(name);
        // A database is read only through a session.
        if ((flags & SQLITE_OPEN_MAIN_DB) && !opened->files)
            return SQLITE_CANTOPEN;
        if (opened->files) {
            opened->layer = opened->files->layer(QByteArray(name));
        } else {
            // A file of no session: a temporary file, or a super-journal
            // that a journal names.
            opened->layer = std::make_shared<Layer>();
            opened->layer->name = name ? QByteArray(name) : QByteArray();
            opened->layer->lookedFor = !name;
        }
        Layer& layer = *opened->layer;
        if (const int rc = lookFor(layer, flags, opened->files.get()))
            return rc;
        if (!layer.exists) {
            if (!(flags & SQLITE_OPEN_CREATE))
                return SQLITE_CANTOPEN;
            layer.exists = true;
        }
        if (outFlags)
            *outFlags = flags;
        open->opened = opened.release();
        open->base.pMethods = &kFileMethods;
        return SQLITE_OK;
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
}

// Nothing on disk is ever deleted: the file only reads as gone.
int vfsDelete(sqlite3_vfs*, const char* name, int)
{
    try {
        if (std::shared_ptr<Files> files = sessionOf(name)) {
            const std::shared_ptr<Layer> layer = files->layer(QByteArray(name));
            layer->forget();
            layer->lookedFor = true;
        }
    } catch (const std::bad_alloc&) {
        return SQLITE_IOERR_NOMEM;
    }
    return SQLITE_OK;
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    try {
        if (std::shared_ptr<Files> files = sessionOf(name)) {
            const auto found = files->layers.find(QByteArray(name));
            if (found != files->layers.end() && found->second->lookedFor) {
                const Layer& layer = *found->second;
                // Like the default VFS, an empty file counts as none.
                *result = layer.exists && (flags != SQLITE_ACCESS_EXISTS || layer.size > 0);
                return SQLITE_OK;
            }
        }
    } catch (const std::bad_alloc&) {
        return SQLITE_IOERR_NOMEM;
    }
    return disk()->xAccess(disk(), name, flags, result);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return disk()->xFullPathname(disk(), name, size, out);
}

void* vfsDlOpen(sqlite3_vfs*, const char* name) { return disk()->xDlOpen(disk(), name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { disk()->xDlError(disk(), size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return disk()->xDlSym(disk(), library, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* library) { disk()->xDlClose(disk(), library); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return disk()->xRandomness(disk(), size, out); }
int vfsSleep(sqlite3_vfs*, int microseconds) { return disk()->xSleep(disk(), microseconds); }
int vfsCurrentTime(sqlite3_vfs*, double* now) { return disk()->xCurrentTime(disk(), now); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out) { return disk()->xGetLastError(disk(), size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return disk()->iVersion >= 2 && disk()->xCurrentTimeInt64 ? disk()->xCurrentTimeInt64(disk(), now) : SQLITE_ERROR;
}

}   // namespace

const char* name()
{
    static const char* const registered = [] {
        static sqlite3_vfs vfs = {
            2,
            int(sizeof(OpenFile)),
            disk()->mxPathname,
            nullptr,
            "abacor-copy-on-write",
            nullptr,
            vfsOpen,
            vfsDelete,
            vfsAccess,
            vfsFullPathname,
            vfsDlOpen,
            vfsDlError,
            vfsDlSym,
            vfsDlClose,
            vfsRandomness,
            vfsSleep,
            vfsCurrentTime,
            vfsGetLastError,
            vfsCurrentTimeInt64,
            nullptr,
            nullptr,
            nullptr,
        };
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return registered;
}

Session::Session(std::shared_ptr<Files> files) : mFiles(std::move(files)) {}

// The files keep the session's layers while SQLite still holds one of them.
Session::~Session() = default;

std::unique_ptr<Session> Session::begin(const QByteArray& file, QString* why)
{
    name();
    const std::lock_guard<std::mutex> lock(sessionsMutex());
    std::erase_if(sessions(), [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<Files>& entry = sessions()[file];
    if (!entry.expired()) {
        if (why)
            *why = QStringLiteral("%1 is being read already").arg(QDir::toNativeSeparators(QFile::decodeName(file)));
        return nullptr;
    }
    auto files = std::make_shared<Files>();
    entry = files;
    return std::unique_ptr<Session>(new Session(std::move(files)));
}

QString Session::failure() const { return mFiles->failure; }

}   // namespace CopyOnWriteVfs
