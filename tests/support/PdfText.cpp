/*
 * Wraps poppler's command-line tools. Each reader builds an argument list, runs the tool through
 * run, and turns what the tool wrote to standard output into text, a count, boxes or images. Tools
 * that write files (pdftoppm, pdfimages, pdftohtml's pictures) are pointed into a QTemporaryDir
 * that lives only for the call, and their files are read back before it is removed. When a run
 * fails, the parsers get the bracketed failure text in place of the tool's output.
 */
#include "PdfText.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace PdfText {

namespace {

// The tool's output, or a text naming the failure (which no test expects).
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // A tool that cannot start, runs past 60 s or exits nonzero gives the bracketed failure text,
    // with whatever it wrote to standard error.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}   // namespace

bool toolsAvailable()
{
    // Any one of these four missing from the search path makes the whole answer false.
    for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm", "pdfimages"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

QString text(const QString& pdfPath)
{
    // The output file "-" sends the text to standard output, where run captures it.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
}

QString pageText(const QString& pdfPath, int page)
{
    const QString n = QString::number(page);
    // The first and last page are both n, so only that page is read: page 3 gives -f 3 -l 3.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"),
                                             n, pdfPath, QStringLiteral("-")});
}

int pageCount(const QString& pdfPath)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdfPath});
    // pdfinfo prints a line such as "Pages:          12", which gives 12; with no such line (as
    // after a failed run) the count is 0.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QStringList images(const QString& pdfPath)
{
    // Empty lines are dropped, then mid(2) drops the two heading lines of pdfimages -list (the
    // column names and the rule under them).
    return run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .mid(2);
}

PageWords words(const QString& pdfPath, int page)
{
    const QString n = QString::number(page);
    // With -bbox, the output is an XHTML document with a page element carrying width and height,
    // and a word element for each word carrying xMin, yMin, xMax and yMax.
    const QString xhtml = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                                            QStringLiteral("-l"), n, pdfPath, QStringLiteral("-")});
    PageWords out;
    QXmlStreamReader xml(xhtml);
    auto number = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
    while (!xml.atEnd()) {
        // Only start elements matter; readElementText on a word reads up to its end element, so
        // the word's text is taken whole.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            out.size = QSizeF(number("width"), number("height"));
        } else if (xml.name() == QLatin1String("word")) {
            // The box is built from its two corners, in points with y growing downward as
            // pdftotext gives them.
            const QRectF box(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
            out.words.append(Word{xml.readElementText(), box});
        }
    }
    return out;
}

QList<QRectF> imageBoxes(const QString& pdfPath, int page)
{
    // pdftohtml writes the pictures beside its output; they are not needed.
    QTemporaryDir dir;
    const QString n = QString::number(page);
    // -zoom 1 keeps coordinates in points, and -stdout sends the XML to standard output, while the
    // pictures go to files in the temporary folder.
    const QString xml =
        run(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-stdout"), QStringLiteral("-q"),
                                          QStringLiteral("-zoom"), QStringLiteral("1"), QStringLiteral("-f"), n,
                                          QStringLiteral("-l"), n, pdfPath, dir.filePath(QStringLiteral("page"))});
    QList<QRectF> boxes;
    // The pattern expects the attributes in the order top, left, width, height; an image element
    // written in another order is not counted.
    const QRegularExpression image(QStringLiteral("<image top=\"([-\\d.]+)\" left=\"([-\\d.]+)\" "
                                                  "width=\"([-\\d.]+)\" height=\"([-\\d.]+)\""));
    for (auto it = image.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        // QRectF takes left, top, width, height, so the captures are reordered: top="100"
        // left="50" width="200" height="80" gives QRectF(50, 100, 200, 80).
        boxes.append(QRectF(m.captured(2).toDouble(), m.captured(1).toDouble(), m.captured(3).toDouble(),
                            m.captured(4).toDouble()));
    }
    return boxes;
}

QList<QImage> pictures(const QString& pdfPath, int page)
{
    QTemporaryDir dir;
    const QString n = QString::number(page);
    // The output is ignored; after a failed run the folder is empty and the list comes back empty.
    run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdfPath,
                                      dir.filePath(QStringLiteral("picture"))});
    QList<QImage> out;
    // pdfimages numbers its files in the order it extracts the pictures, so sorting by name keeps
    // that order.
    for (const QString& file : QDir(dir.path()).entryList(QDir::Files, QDir::Name))
        out.append(QImage(dir.filePath(file)));
    return out;
}

QImage page(const QString& pdfPath, int pageNumber)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString n = QString::number(pageNumber);
    // -r 72 renders one pixel per point, and -singlefile writes <prefix>.png with no page number,
    // which is the file read back below.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), n,
         QStringLiteral("-l"), n, QStringLiteral("-singlefile"), pdfPath, prefix});
    // A null QImage comes back when no file was written.
    return QImage(prefix + QStringLiteral(".png"));
}

void savePages(const QString& pdfPath, int first, int last, int dpi, const QString& prefix)
{
    // Without -singlefile, each page gets its own numbered file; these files stay after the call,
    // and a failed run is not reported.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(first), QStringLiteral("-l"), QString::number(last), pdfPath, prefix});
}

}   // namespace PdfText
