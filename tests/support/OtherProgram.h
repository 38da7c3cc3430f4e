#pragma once

// Another program at work on a file while a test runs: a child process
// that runs `start` once, says whether it went well, then runs `step` over
// and over until the test ends it (or a step fails, which it says).
//
//   OtherProgram writer([&] { return db.open(path, false); }, [&] { return db.exec("INSERT ..."); });
//   ASSERT_TRUE(writer.started()) << writer.said().toStdString();
//   ... the test's own work, while the writer writes ...
//   EXPECT_TRUE(writer.stop()) << writer.said().toStdString();   // still at work when stopped
//
// holdingProgram() starts one that does one thing and then nothing, holding
// what it took; writingProgram() one that writes a database over and over.

#include "platform/Database.h"

#include "TestEnv.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <functional>
#include <memory>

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
    // The program's process.
    pid_t process() const { return mChild; }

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

// Another program that runs `start` and then does nothing, keeping what it
// holds (a file open, a lock) until it is stopped.
inline std::unique_ptr<OtherProgram> holdingProgram(const std::function<bool()>& start)
{
    return std::make_unique<OtherProgram>(start, [] {
        ::pause();
        return QString();
    });
}

// Another program that writes the table Loans (ID, Locked, LoanName,
// AmountFinanced, InterestRate) of the database at `path`, round after
// round: rows added, changed and taken away, so that pages are written,
// freed and used again, with a moment of other work (10 ms) between rounds:
// a writer that never lets go of the file's locks would keep every reader
// out.  It writes through one connection it keeps open, or, as a script
// run again and again, through a connection it opens for each round and
// closes after; it waits for another's lock as a script with a busy
// timeout does.
inline std::unique_ptr<OtherProgram> writingProgram(const QString& path, bool keepsItOpen)
{
    auto db = std::make_shared<Database>();
    auto round = std::make_shared<int>(0);
    const auto write = [db, round] {
        ++*round;
        if (!db->exec(QStringLiteral("BEGIN;"
                                     "INSERT INTO Loans (Locked, LoanName, AmountFinanced) WITH RECURSIVE n(i) AS "
                                     "  (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                                     "  SELECT 0, 'Script ' || i || printf('%0500d', i), i FROM n;"
                                     "UPDATE Loans SET InterestRate = %1 WHERE ID % 7 = %2;"
                                     "DELETE FROM Loans WHERE ID IN (SELECT ID FROM Loans ORDER BY ID LIMIT 15);"
                                     "COMMIT;")
                          .arg(*round)
                          .arg(*round % 7)))
            return QStringLiteral("write: ") + db->lastError();
        return QString();
    };
    return std::make_unique<OtherProgram>([=] { return !keepsItOpen || db->open(path, false, TestEnv::kPatienceMs); },
                                          [=] {
                                              if (!keepsItOpen && !db->open(path, false, TestEnv::kPatienceMs))
                                                  return QStringLiteral("open: ") + db->lastError();
                                              db->setBusyTimeout(TestEnv::kPatienceMs);
                                              const QString failure = write();
                                              if (!keepsItOpen)
                                                  db->close();
                                              ::usleep(10'000);
                                              return failure;
                                          });
}
