#pragma once

// Another program at work on a file while a test runs: a child process
// that runs `start` once, says whether it went well, then runs `step` over
// and over until the test ends it (or a step fails, which it says).
//
//   OtherProgram writer([&] { return db.open(path, false); }, [&] { return db.exec("INSERT ..."); });
//   ASSERT_TRUE(writer.started()) << writer.said().toStdString();
//   ... the test's own work, while the writer writes ...
//   EXPECT_TRUE(writer.stop()) << writer.said().toStdString();   // still at work when stopped

#include <QByteArray>
#include <QString>

#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

class OtherProgram {
public:
    OtherProgram(const std::function<bool()>& start, const std::function<QString()>& step)
    {
        int channel[2];
        if (::pipe(channel) != 0)
            return;
        mChild = ::fork();
        if (mChild == 0) {
            ::close(channel[0]);
            if (!start()) {
                tell(channel[1], "the start failed");
                ::_exit(2);
            }
            tell(channel[1], "+");
            for (;;) {
                const QString failure = step();
                if (!failure.isEmpty()) {
                    tell(channel[1], failure.toUtf8());
                    ::_exit(3);
                }
            }
        }
        ::close(channel[1]);
        mChannel = channel[0];
        char first = 0;
        mStarted = mChild > 0 && ::read(mChannel, &first, 1) == 1 && first == '+';
    }
    ~OtherProgram() { stop(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool started() const { return mStarted; }

    // Ends the program (SIGKILL); true when it was still at work.
    bool stop()
    {
        if (mChild <= 0)
            return false;
        const bool running = ::waitpid(mChild, &mStatus, WNOHANG) == 0;
        if (running) {
            ::kill(mChild, SIGKILL);
            ::waitpid(mChild, &mStatus, 0);
        }
        mChild = 0;
        char buffer[4096];
        for (ssize_t n; (n = ::read(mChannel, buffer, sizeof buffer)) > 0;)
            mSaid += QString::fromUtf8(buffer, int(n));
        ::close(mChannel);
        return running;
    }

    // What it said of a failure.
    QString said() const { return mSaid; }

private:
    static void tell(int fd, const QByteArray& text)
    {
        for (qsizetype at = 0; at < text.size();) {
            const ssize_t n = ::write(fd, text.constData() + at, size_t(text.size() - at));
            if (n <= 0)
                return;
            at += n;
        }
    }

    pid_t mChild = -1;
    int mChannel = -1;
    bool mStarted = false;
    int mStatus = 0;
    QString mSaid;
};
