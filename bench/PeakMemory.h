#pragma once

// The peak resident memory of the process while a piece of work runs, for
// benchmarks that report what opening a file costs in memory.  Linux:
// writing "5" to /proc/self/clear_refs resets the peak (VmHWM), which is
// then read back from /proc/self/status; where the reset is not allowed the
// growth of getrusage's ru_maxrss is given instead (0 when the work stayed
// below an earlier peak).  Memory freed before the work is handed back to
// the system first (glibc keeps freed heap resident), so the start is what
// is live.

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

class PeakMemory {
public:
    PeakMemory()
    {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        mExact = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        reset.close();
        mStartKb = mExact ? 0 : maxRssKb();
        mResidentKb = statusKb("VmRSS:");
    }
    // The peak since construction, in MB.
    double megabytes() const { return double((mExact ? statusKb("VmHWM:") : maxRssKb()) - mStartKb) / 1024; }
    // The resident memory when it was constructed, in MB: what the peak
    // grew from.
    double startMegabytes() const { return double(mResidentKb) / 1024; }
    bool exact() const { return mExact; }

private:
    static long maxRssKb()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }
    static long statusKb(const char* field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLong();
        return 0;
    }
    bool mExact = false;
    long mStartKb = 0;
    long mResidentKb = 0;
};
