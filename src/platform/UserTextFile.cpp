#include "platform/UserTextFile.h"

#include "platform/Utf8Text.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserTextFile {

QString tooLargeReason(qint64 maxBytes)
{
    if (maxBytes % (1024 * 1024) == 0)
        return QStringLiteral("it is larger than %1 MB").arg(maxBytes / (1024 * 1024));
    return QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
}

QString tooManyLinesReason(qint64 maxLines) { return QStringLiteral("it holds more than %1 lines").arg(maxLines); }

QString notRegularReason() { return QStringLiteral("it is not a regular file"); }

QString notTextReason() { return QStringLiteral("it is not UTF-8 text"); }

qint64 lineCount(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qint64 lines = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\n')
            ++lines;
        else if (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n'))
            ++lines;
    }
    if (n > 0 && p[n - 1] != '\n' && p[n - 1] != '\r')
        ++lines;   // the last line had no line end
    return lines;
}

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// Opens `path` for reading only when it is a regular file.  The path's
// type is looked at before it is opened, since opening a device can do
// something (rewind a tape, take a serial line, wake a pipe's writer).
// O_NONBLOCK makes opening a pipe that took the path's place meanwhile
// return at once instead of waiting for a writer; the type is checked
// again on the open descriptor, so the file cannot be swapped between the
// check and the read.
bool openRegularFile(const QString& path, QFile& file, qint64* size, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = notRegularReason();
        return false;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = notRegularReason();
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = file.errorString();
        return false;
    }
    *size = info.st_size;
    return true;
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Text as the readers take it: UTF-8 without NUL.
bool isText(QByteArrayView bytes)
{
    return std::memchr(bytes.data(), '\0', size_t(bytes.size())) == nullptr && Utf8Text::isValid(bytes);
}

// Hands each line of p[0..n) to `take` until it returns false; returns
// whether every line was taken.  The last line needs no line end.
template <class Take>
bool eachLine(const char* p, qsizetype n, Take&& take)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c != '\n' && c != '\r')
            continue;
        if (!take(QByteArrayView(p + start, i - start)))
            return false;
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return start == n || take(QByteArrayView(p + start, n - start));
}

// Where the lines of p[0..n) that are surely whole end: just after the last
// line end at or after `from`, or 0.  A CR as the last byte does not count
// until the next byte is known (it may begin a CR LF).
qsizetype wholeLinesEnd(const char* p, qsizetype n, qsizetype from)
{
    for (qsizetype j = n - 1; j >= from; --j) {
        if (p[j] == '\n' || (p[j] == '\r' && j + 1 < n))
            return j + 1;
    }
    return 0;
}

}   // namespace

void splitLines(QByteArrayView bytes, const LineSink& take)
{
    eachLine(bytes.data(), bytes.size(), [&](QByteArrayView line) {
        take(line);
        return true;
    });
}

bool decode(QByteArrayView bytes, const Limits& limits, QString* text, QString* error)
{
    if (limits.maxLines > 0 && lineCount(bytes) > limits.maxLines)
        return fail(error, tooManyLinesReason(limits.maxLines));
    if (!isText(bytes))
        return fail(error, notTextReason());
    *text = Utf8Text::decodeFile(bytes);
    return true;
}

namespace {

// Opens a regular file no larger than `maxBytes`, or says why not.
bool openWithinLimit(const QString& path, qint64 maxBytes, QFile& file, qint64* size, QString* error)
{
    QString why;
    if (!openRegularFile(path, file, size, &why))
        return fail(error, why);
    if (*size > maxBytes)
        return fail(error, tooLargeReason(maxBytes));
    return true;
}

}   // namespace

bool read(const QString& path, const Limits& limits, QString* text, QString* error)
{
    QFile file;
    qint64 size = 0;
    if (!openWithinLimit(path, limits.maxBytes, file, &size, error))
        return false;
    // Read in pieces up to one byte past the limit, which tells a file that
    // grew meanwhile.
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    while (bytes.size() <= limits.maxBytes) {
        const QByteArray piece = file.read(qMin<qint64>(4 * 1024 * 1024, limits.maxBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return fail(error, file.errorString());
    if (bytes.size() > limits.maxBytes)
        return fail(error, tooLargeReason(limits.maxBytes));
    return decode(bytes, limits, text, error);
}

bool readLines(const QString& path, const Limits& limits, const LineSink& take, QString* error,
               const std::function<void(qint64 bytes)>& sized)
{
    constexpr qsizetype kPiece = 1024 * 1024;
    QFile file;
    qint64 size = 0;
    if (!openWithinLimit(path, limits.maxBytes, file, &size, error))
        return false;
    if (sized)
        sized(size);

    // `pending` holds what is read and not yet handed over: the start of a
    // line whose end is not read yet.
    QByteArray pending;
    qsizetype scanFrom = 0;   // where pending may hold a line end not yet seen
    qint64 total = 0;
    qint64 lines = 0;
    bool atStart = true;
    bool atEnd = false;
    while (!atEnd) {
        // Up to one byte past the limit, which tells a file that grew
        // meanwhile.
        const qsizetype kept = pending.size();
        const qint64 want = qMin<qint64>(kPiece, limits.maxBytes + 1 - total);
        pending.resize(kept + qsizetype(want));
        const qint64 got = file.read(pending.data() + kept, want);
        if (got < 0)
            return fail(error, file.errorString());
        pending.resize(kept + qsizetype(got));
        total += got;
        if (total > limits.maxBytes)
            return fail(error, tooLargeReason(limits.maxBytes));
        atEnd = got == 0;
        if (atStart) {
            if (pending.size() < 3 && !atEnd)
                continue;
            if (pending.startsWith(kBom))
                pending.remove(0, 3);
            atStart = false;
        }

        const qsizetype whole = atEnd ? pending.size() : wholeLinesEnd(pending.constData(), pending.size(), scanFrom);
        scanFrom = qMax<qsizetype>(0, pending.size() - whole - 1);   // a CR at the end is looked at again
        if (whole == 0)
            continue;
        const QByteArrayView block(pending.constData(), whole);
        if (!isText(block))
            return fail(error, notTextReason());
        const bool taken = eachLine(block.data(), block.size(), [&](QByteArrayView line) {
            if (limits.maxLines > 0 && ++lines > limits.maxLines)
                return false;
            take(line);
            return true;
        });
        if (!taken)
            return fail(error, tooManyLinesReason(limits.maxLines));
        pending.remove(0, whole);
    }
    return true;
}

}   // namespace UserTextFile
