#pragma once

// Reading a PDF the program printed, through poppler's command-line tools.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace PdfText {

bool toolsAvailable();
// The text of the whole document (pdftotext -layout), pages split by "\f".
QString text(const QString& pdfPath);
// The text of page `page` (from 1) alone.
QString pageText(const QString& pdfPath, int page);
int pageCount(const QString& pdfPath);
// One line per picture in the document (pdfimages -list without its
// heading), the page number first.
QStringList images(const QString& pdfPath);
// The words of page `page` (from 1) with their boxes in points from the
// page's top left corner (pdftotext -bbox), in the order of the page's
// text, and the page's size.
struct Word {
    QString text;
    QRectF box;
};
struct PageWords {
    QSizeF size;
    QList<Word> words;
};
PageWords words(const QString& pdfPath, int page);
// Where the pictures of page `page` (from 1) are drawn, in points from the
// page's top left corner (pdftohtml -xml).
QList<QRectF> imageBoxes(const QString& pdfPath, int page);
// The pictures of page `page` (from 1) as the PDF holds them, in the
// order of imageBoxes (pdfimages).
QList<QImage> pictures(const QString& pdfPath, int page);
// Page `page` (from 1) rendered at 72 dpi.
QImage page(const QString& pdfPath, int page);
// Pages `first` to `last` rendered at `dpi` to <prefix>-<n>.png, for a
// person to look at.
void savePages(const QString& pdfPath, int first, int last, int dpi, const QString& prefix);

}   // namespace PdfText
