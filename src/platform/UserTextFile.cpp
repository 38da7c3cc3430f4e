#include "platform/UserTextFile.h"

#include <QFile>
#include <QStringDecoder>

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

qint64 lineCount(const QByteArray& bytes)
{
    const char* p = bytes.constData();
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

// Opens `path` for reading only when it is a regular file.  O_NONBLOCK
// makes opening a pipe return at once instead of waiting for a writer; the
// type is then checked on the open descriptor, so the file cannot be
// swapped between the check and the read.
bool openRegularFile(const QString& path, QFile& file, qint64* size, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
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

}  // namespace

bool decode(const QByteArray& bytes, const Limits& limits, QString* text, QString* error)
{
    if (limits.maxLines > 0 && lineCount(bytes) > limits.maxLines)
        return fail(error, tooManyLinesReason(limits.maxLines));
    if (bytes.contains('\0'))
        return fail(error, notTextReason());
    // Decoded without the decoder's own byte-order mark handling, so that a
    // mark is dropped only at the very start of the file.
    const qsizetype skip = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString decoded = utf8.decode(QByteArrayView(bytes.constData() + skip, bytes.size() - skip));
    if (utf8.hasError())
        return fail(error, notTextReason());
    *text = std::move(decoded);
    return true;
}

bool read(const QString& path, const Limits& limits, QString* text, QString* error)
{
    QString why;
    QFile file;
    qint64 size = 0;
    if (!openRegularFile(path, file, &size, &why))
        return fail(error, why);
    if (size > limits.maxBytes)
        return fail(error, tooLargeReason(limits.maxBytes));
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

}  // namespace UserTextFile
