#include "mainwindow/tape/TapeFile.h"

#include "platform/SafeFile.h"
#include "platform/UserTextFile.h"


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
    qsizetype lines = 1;
    for (qsizetype i = 0; i < n; ++i)
        lines += text.at(i) == QLatin1Char('\n') || (text.at(i) == QLatin1Char('\r') && (i + 1 == n || text.at(i + 1) != QLatin1Char('\n')));
    rows.reserve(lines);   // one allocation, however many rows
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
    QString text;
    if (!UserTextFile::read(path, {kMaxFileBytes, kMaxRows}, &text, error))
        return false;
    *rows = rowsOf(text);
    return true;
}

}  // namespace TapeFile
