#pragma once

// A write that the kernel really refuses: while a FileSizeLimit lives, no
// file of this process may grow beyond `bytes`.  A write past the limit
// fails with EFBIG ("File too large"), as one on a full disk fails with
// ENOSPC, in a process that catches or ignores SIGXFSZ, as the program does
// from its start (AbacorApplication, which the main of the widget tests
// makes too; the main of the logic tests ignores it); where the signal is at
// its default the kernel ends the process instead, and the test with it.  The whole process is limited, so a test
// starts one only around the write it means to fail.
//
//   const FileSizeLimit limit(64);
//   EXPECT_FALSE(SafeFile::write(path, QByteArray(100, 'x'), &error));

#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        mSet = ::getrlimit(RLIMIT_FSIZE, &mOld) == 0;
        if (mSet) {
            rlimit limited = mOld;
            limited.rlim_cur = bytes;
            mSet = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (mSet)
            ::setrlimit(RLIMIT_FSIZE, &mOld);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit holds (a test that cannot set it is not run).
    bool isSet() const { return mSet; }

private:
    rlimit mOld{};
    bool mSet = false;
};
