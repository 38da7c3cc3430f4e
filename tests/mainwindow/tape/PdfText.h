#pragma once

// Reading a PDF the program printed, through poppler's command-line tools.

#include <QImage>
#include <QString>

namespace PdfText {

bool toolsAvailable();
// The text of the whole document (pdftotext -layout), pages split by "\f".
QString text(const QString& pdfPath);
int pageCount(const QString& pdfPath);
// Page `page` (from 1) rendered at 72 dpi.
QImage page(const QString& pdfPath, int page);

}  // namespace PdfText
