#pragma once

// Files that an import must refuse without opening them: a named pipe with
// no writer, and a file far larger than any loan file.  A PipeWatch sees
// every open of the pipe, so that code which opens it fails its test (or
// its benchmark) even where the open would not have waited, and gives a
// writer at once to an open that waits for one, so that such code goes on
// to fail instead of hanging.
//
//   ASSERT_TRUE(RefusedFiles::make(pipe, huge, header));
//   RefusedFiles::PipeWatch watch(pipe);
//   ASSERT_TRUE(watch.isWatching());
//   ...import each of them...
//   EXPECT_FALSE(watch.opened());

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RefusedFiles {

// A named pipe at `pipe`, and a 64 MB file at `large` that begins with the
// line `firstLine`; false when either cannot be made.
inline bool make(const QString& pipe, const QString& large, const QByteArray& firstLine)
{
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        return false;
    QFile f(large);
    return f.open(QIODevice::WriteOnly) && f.write(firstLine + '\n') >= 0 && f.resize(64LL * 1024 * 1024);
}

// While it lives, every open of the pipe at `pipe` is seen: the kernel
// queues an event on an inotify watch for each open as it completes, so
// opened() knows of every one made before it is asked, however the open
// was made and however fast.  A thread waits in an open of the pipe for
// writing, which returns as soon as anyone opens it for reading; an open
// that waits for a writer thereby gets one and completes (and so is seen),
// and the code that made it reads an empty pipe rather than hanging.
class PipeWatch {
public:
    explicit PipeWatch(const QString& pipe)
        : mPath(::open(QFile::encodeName(pipe).constData(), O_PATH | O_CLOEXEC)),
          mNotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Through the descriptor, the pipe is reached even should its name
        // go.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(mPath);
        mWatching = mPath >= 0 && mNotify >= 0 && ::inotify_add_watch(mNotify, self.constData(), IN_OPEN) >= 0;
        if (!mWatching)
            return;
        mWriter = std::thread([this, self] {
            while (!mDone) {
                const int fd = ::open(self.constData(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
                else if (errno != EINTR)
                    return;
                // A reader that keeps the pipe open would have every open
                // return at once: give it a moment between writers.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~PipeWatch()
    {
        if (mWriter.joinable()) {
            mDone = true;
            // A reader of our own, held until the thread is gone, ends the
            // thread's wait for one.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(mPath);
            const int reader = ::open(self.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            mWriter.join();
            if (reader >= 0)
                ::close(reader);
        }
        if (mNotify >= 0)
            ::close(mNotify);
        if (mPath >= 0)
            ::close(mPath);
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // Whether every open is seen (a test that cannot watch is not run).
    bool isWatching() const { return mWatching; }

    // Whether the pipe was opened, by anyone, since the watch began.
    bool opened()
    {
        alignas(inotify_event) char events[4096];
        while (mWatching && ::read(mNotify, events, sizeof events) > 0)
            mOpened = true;
        return mOpened;
    }

private:
    int mPath;
    int mNotify;
    bool mWatching = false;
    bool mOpened = false;
    std::atomic<bool> mDone{false};
    std::thread mWriter;
};

}   // namespace RefusedFiles
