/*
 * Sets up a printer capped at a given resolution, runs the print dialog, and hands out the surface
 * the report is drawn on. When the dialog picks a PDF file, drawing goes into an in-memory PDF
 * writer, and finish writes the bytes to that file in one piece. Calls run in order: construct,
 * choose, device, draw, then finish. mPdf, mPdfBytes and mPdfPath carry the PDF case from choose
 * to finish.
 */
#include "controls/PrintJob.h"

#include "app/App.h"
#include "controls/Window_Acknowledge.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/SafeFile.h"

#include <QDir>

#include <algorithm>

PrintJob::PrintJob(int maxDotsPerInch) : mWhen(Clock::instance().now()) { prepare(mPrinter, maxDotsPerInch); }

void PrintJob::prepare(QPrinter& printer, int maxDotsPerInch)
{
    // std::min only ever lowers the resolution: a 1200 dpi printer with a cap of 72 draws at 72,
    // and a 300 dpi one with a cap of 600 stays at 300.
    printer.setResolution(std::min(printer.resolution(), maxDotsPerInch));
    printer.setFullPage(true);
}

bool PrintJob::choose(QWidget* parent)
{
    if (!DialogService::instance().printDialog(mPrinter, parent))
        return false;
    // Drops any PDF state from an earlier choose, so that finish cannot write an old file after a
    // printer is picked.
    mPdf.reset();
    mPdfPath.clear();
    // Paper printers and PDF output without a file name draw straight on mPrinter, because
    // device() returns it while mPdf is null.
    if (mPrinter.outputFormat() != QPrinter::PdfFormat || mPrinter.outputFileName().isEmpty())
        return true;
    const QString output = mPrinter.outputFileName();
    if (App::instance().isDatabaseFile(output)) {
        notPrinted(output, App::databaseFileReason(), parent);
        return false;
    }
    mPdfPath = output;
    mPdfBytes.setData(QByteArray());
    mPdfBytes.open(QIODevice::WriteOnly);
    mPdf = std::make_unique<QPdfWriter>(&mPdfBytes);
    mPdf->setPdfVersion(mPrinter.pdfVersion());
    mPdf->setCreator(mPrinter.creator());
    mPdf->setTitle(mPrinter.docName());
    // The writer copies the printer's resolution and page layout, so device units measured on the
    // printer match the PDF.
    mPdf->setResolution(mPrinter.resolution());
    mPdf->setPageLayout(mPrinter.pageLayout());
    return true;
}

QPagedPaintDevice& PrintJob::device()
{
    if (mPdf)
        return *mPdf;
    return mPrinter;
}

bool PrintJob::finish(QWidget* parent)
{
    if (!mPdf)
        return true;
    // Destroying the writer completes its document in mPdfBytes, which must happen before the
    // buffer's data is read below.
    mPdf.reset();   // the writer's document is complete once its painter has ended
    mPdfBytes.close();
    QString error;
    const bool written = SafeFile::write(mPdfPath, mPdfBytes.data(), &error);
    mPdfBytes.setData(QByteArray());
    if (!written)
        notPrinted(mPdfPath, error, parent);
    return written;
}

void PrintJob::notPrinted(const QString& path, const QString& reason, QWidget* parent)
{
    Window_Acknowledge::Show(QStringLiteral("Not Printed"),
                             QStringLiteral("Abacor could not print to ") + QDir::toNativeSeparators(path) +
                                 QStringLiteral(": ") + reason,
                             parent);
}
