#include "platform/FileClaim.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file at `path` opened for writing where this user may, else for
// reading; -1 when neither (`writable` tells which).  Opening writes
// nothing.  Not handed on to programs started from here.
int openFile(const QByteArray& path, bool* writable)
{
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int file = ::open(path.constData(), O_RDWR | flags);
    *writable = file >= 0;
    if (file < 0)
        file = ::open(path.constData(), O_RDONLY | flags);
    return file;
}

bool setLock(int file, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = FileClaim::kClaimByte;
    lock.l_len = 1;
    int result = -1;
    do
        result = ::fcntl(file, F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

}   // namespace

FileClaim::~FileClaim() { letGo(); }

void FileClaim::letGo()
{
    for (const int file : mEarlier)
        ::close(file);
    mEarlier.clear();
    if (mFile >= 0)
        ::close(mFile);
    mFile = -1;
    mLocked = false;
    mHolder = {};
}

FileClaim::Hold FileClaim::take(const QString& path)
{
    mHolder = {};
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return Hold::NoFile;
    if (mFile < 0 || status.st_dev != mDevice || status.st_ino != mInode) {
        bool writable = false;
        const int file = openFile(name, &writable);
        if (file < 0)
            return Hold::NoFile;
        if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(file);
            return Hold::NoFile;
        }
        if (mFile >= 0) {
            if (mLocked)
                setLock(mFile, F_UNLCK);
            mEarlier.append(mFile);
        }
        mFile = file;
        mDevice = status.st_dev;
        mInode = status.st_ino;
        mWritable = writable;
        mLocked = false;
    }
    if (mLocked)
        return Hold::Held;

    if (mWritable) {
        switch (lock(F_WRLCK)) {
        case Locked::Yes: return Hold::Held;
        case Locked::Unsupported: return Hold::NoFile;
        case Locked::Busy: break;
        }
    }
    // Held by a process of this user's, or kept out by another account's
    // read lock (where it can be written).
    if (findHolder())
        return Hold::Another;
    // The holder let go meanwhile.
    if (mWritable && lock(F_WRLCK) == Locked::Yes)
        return Hold::Held;
    switch (lock(F_RDLCK)) {
    case Locked::Yes: return Hold::Held;
    case Locked::Unsupported: return Hold::NoFile;
    case Locked::Busy: break;
    }
    // A write lock: a process of this user's that took it meanwhile, or
    // one of an account that may write the file.
    return findHolder() ? Hold::Another : Hold::Foreign;
}

FileClaim::Locked FileClaim::lock(short type)
{
    if (setLock(mFile, type)) {
        mLocked = true;
        return Locked::Yes;
    }
    return errno == EAGAIN || errno == EACCES ? Locked::Busy : Locked::Unsupported;
}

bool FileClaim::findHolder()
{
    mHolder = ClaimHolder::holderOfByte(mDevice, mInode, kClaimByte);
    return mHolder.process != 0;
}

ClaimHolder::FileHolder FileClaim::holderOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return ClaimHolder::holderOfByte(status.st_dev, status.st_ino, kClaimByte);
}
