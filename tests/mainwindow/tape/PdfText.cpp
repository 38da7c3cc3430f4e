/*
 * Runs poppler's pdftotext, pdfinfo and pdftoppm as child processes and reads their output to give
 * a PDF's text, its page count and one rendered page.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace PdfText {

namespace {

// Waits up to 30 s and returns whatever reached standard output by then; this is empty if the
// program could not start.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

}  // namespace

bool toolsAvailable()
{
    // All three tools must be found on the search path.
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QString text(const QString& pdfPath)
{
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}));
}

int pageCount(const QString& pdfPath)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdfPath}));
    // Takes the number from pdfinfo's "Pages:" line; with no such line the count is 0.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QImage page(const QString& pdfPath, int pageNumber)
{
    // The directory is removed when the function returns, after the QImage has loaded the file.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString n = QString::number(pageNumber);
    // With -singlefile, pdftoppm writes prefix.png with no page-number suffix, which is the name
    // read below.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                      QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-singlefile"),
                                      pdfPath, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

}  // namespace PdfText
