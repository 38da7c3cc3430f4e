#pragma once

// Files that an import must refuse without reading them: a named pipe with
// no writer, and a file far larger than any loan file.  A writer comes to
// the pipe after a while, so that code which opens it and waits for a
// writer fails its test (or shows in its benchmark) instead of hanging.
//
//   ASSERT_TRUE(RefusedFiles::make(pipe, huge, header));
//   const RefusedFiles::PipeRescue rescue(pipe);
//   ...import each of them...

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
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

// While it lives: after `afterMs`, and every 100 ms from then on, opens the
// pipe for writing and closes it again.
class PipeRescue {
public:
    explicit PipeRescue(const QString& pipe, int afterMs = 5000)
        : mThread([this, path = QFile::encodeName(pipe), afterMs] {
              for (int waited = 0; !mDone; waited += 100) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  if (waited < afterMs)
                      continue;
                  const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0)
                      ::close(fd);
              }
          })
    {
    }
    ~PipeRescue()
    {
        mDone = true;
        mThread.join();
    }
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;

private:
    std::atomic<bool> mDone{false};
    std::thread mThread;
};

}   // namespace RefusedFiles
