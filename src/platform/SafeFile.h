#pragma once

// Writing a whole file safely: every write and the flush to the disk are
// checked before the new content takes the target's name, so a write the
// system refuses (a full disk, a file-size limit, a read-only folder) leaves
// no new file behind and an existing target exactly as it was.  QtCore only.
//
// The bytes go to an unnamed file in the target's folder (O_TMPFILE), which
// is linked in once it is on the disk: straight under the target's name for
// a new file, else under a fresh name that is at once renamed over the
// target.  A process killed while it writes (SIGKILL, SIGXFSZ under a
// file-size limit with the signal not ignored) so leaves nothing behind; only
// a kill between that link and the rename can leave the fresh name.  Where
// the file system has no unnamed files the bytes go to a new file beside the
// target (`<name>.XXXXXX`), renamed over it in the same way.
//
// Written by hand rather than through QSaveFile: QSaveFile keeps small
// writes in a buffer, and a failure when that buffer reaches the disk
// inside commit() is not reported, so an empty file replaced the target.
//
// The target keeps its permissions (a new file gets the usual ones under the
// umask); a symbolic link is followed and the file it names is replaced.  An
// existing target that this user may not write is refused, as the folder
// alone would otherwise decide.

#include <QByteArray>
#include <QString>

namespace SafeFile {

// Writes `bytes` as the whole file at `path`.  True only once the new
// content is wholly on the disk and in place.  On failure returns false
// with the system's reason in `error` (may be nullptr), e.g. "No space left
// on device", and leaves an existing file as it was.
bool write(const QString& path, const QByteArray& bytes, QString* error);

// A whole file written a piece at a time, for content too large to hold in
// memory at once (write() is one piece and commit()).  Nothing stands under
// the target's name until commit() has put the whole of it there: a writer
// destroyed before, or a process ended before, leaves nothing.
//
//   SafeFile::Writer out(path, SafeFile::Writer::Target::New, 0600);
//   while (...) if (!out.write(piece)) return out.errorString();
//   if (!out.commit()) return out.errorString();
class Writer {
public:
    enum class Target {
        Replace,   // the file at the path, if any, is replaced (see above)
        New,       // the path must name nothing, not even a link; nothing is replaced
    };
    // `permissions` (e.g. 0600) for a new file; -1 for the usual ones under
    // the umask.  A file replaced keeps its own.
    Writer(const QString& path, Target target, int permissions = -1);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Appends `size` bytes; false once any write or the set-up has failed.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Puts the file, wholly on the disk, under the target's name.  True
    // only once it is there; false when anything before failed.
    bool commit();
    // The system's reason for the first failure, e.g. "File too large";
    // empty while there is none.
    QString errorString() const;

private:
    // Opens the new file; false with errno when it cannot be made.
    bool start(int permissions);
    bool failWith(int code);
    void discard();

    QByteArray mTarget;   // the file written, a link's target when replacing
    QByteArray mFolder;
    bool mReplace = true;
    bool mExists = false;   // a file is to be replaced
    int mFd = -1;
    // An unnamed file: a second descriptor of it, through which it is linked
    // in once `mFd` is closed (and its closing checked).
    int mHandle = -1;
    // A named file: its name beside the target; an unnamed one: the fresh
    // name it was linked under, until renamed.
    QByteArray mName;
    int mError = 0;
    bool mDone = false;
};

}   // namespace SafeFile
