#include "mainwindow/tape/TapeFile.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TapeFile {

QString header(const QDateTime& when, const QLocale& locale)
{
    return QStringLiteral("Tape Report (%1 at %2)")
        .arg(locale.toString(when.date(), QLocale::ShortFormat), locale.toString(when.time(), QLocale::ShortFormat));
}

QByteArray encode(const QString& header, const QStringList& rows)
{
    QString text;
    qsizetype size = header.size() + 1;
    for (const QString& row : rows)
        size += row.size() + 1;
    text.reserve(size);
    text += header;
    text += QLatin1Char('\n');
    for (const QString& row : rows) {
        text += row;
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

namespace {

QStringList rowsOf(const QString& text)
{
    QStringList rows;
    const qsizetype n = text.size();
    qsizetype start = 0;
    auto takeLine = [&](qsizetype end) {
        QStringView line = QStringView(text).mid(start, end - start);
        if (!line.isEmpty() && line.front() == QChar(0xFEFF))
            line = line.mid(1);
        if (!line.startsWith(QLatin1String("Tape Report"), Qt::CaseInsensitive))
            rows.append(line.toString());
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            takeLine(i);
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        takeLine(n);   // the last line had no line end
    return rows;
}

// Opens `path` for reading only when it is a regular file: a pipe is opened
// without waiting for a writer, then refused.
bool openRegularFile(const QString& path, QFile& file, qint64* size, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("it is not a regular file");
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

}  // namespace

QStringList decode(const QByteArray& data)
{
    return rowsOf(QString::fromUtf8(data));
}

bool save(const QString& path, const QString& header, const QStringList& rows, QString* error)
{
    return SafeFile::write(path, encode(header, rows), error);
}

bool load(const QString& path, QStringList* rows, QString* error)
{
    QString why;
    QFile file;
    qint64 size = 0;
    if (!openRegularFile(path, file, &size, &why)) {
        if (error)
            *error = why;
        return false;
    }
    const QString tooLarge = QStringLiteral("it is larger than %1 MB").arg(kMaxFileBytes / (1024 * 1024));
    if (size > kMaxFileBytes) {
        if (error)
            *error = tooLarge;
        return false;
    }
    // Read in pieces up to one byte past the limit, which tells a file that
    // grew meanwhile.
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    while (bytes.size() <= kMaxFileBytes) {
        const QByteArray piece = file.read(qMin<qint64>(4 * 1024 * 1024, kMaxFileBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        if (error)
            *error = tooLarge;
        return false;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || text.contains(QChar(0))) {
        if (error)
            *error = QStringLiteral("it is not UTF-8 text");
        return false;
    }
    *rows = rowsOf(text);
    return true;
}

}  // namespace TapeFile
