#pragma once

// One print job of a window's report: a printer set up before its dialog,
// the moment the job was asked for (the report's "printed on" time), and
// the print dialog through the DialogService.
//
//   PrintJob job(72);                    // at most 72 dots per inch
//   if (!job.choose(this))
//       return;                          // cancelled: nothing printed
//   TapeReport::print(job.device(), rows, job.when());
//   job.finish(this);                    // a PDF file is written now
//
// A PDF file chosen in the dialog is drawn in memory and written through
// SafeFile once the report is whole: the print engine would empty an old
// file first and say nothing when the disk refused its writes.

#include <QBuffer>
#include <QDateTime>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>

#include <memory>

class QWidget;

class PrintJob {
public:
    // A printer that draws at no more than `maxDotsPerInch` in either
    // direction, on the whole sheet (reports keep their own margins); the
    // time is read from the program's clock now.
    explicit PrintJob(int maxDotsPerInch);

    // The same set-up on a printer of the caller's.
    static void prepare(QPrinter& printer, int maxDotsPerInch);

    // Shows the print dialog over the window of `parent`, the window whose
    // report is printed (so that it is not hidden behind it when that window
    // stays on top); false when the user cancels, or when the output file
    // chosen there is the program's own database file (which printing would
    // overwrite): that choice is refused with a notice.
    bool choose(QWidget* parent);

    // Where the report is drawn after `choose`: the printer, or for a PDF
    // file a PDF writer with the printer's page layout, resolution and
    // title, into memory.
    QPagedPaintDevice& device();

    // Ends the job once the report is drawn.  A PDF file is written now, as
    // a whole (SafeFile); when the system refuses the write the "Not
    // Printed" notice gives the reason over `parent`'s window, an old file is
    // left as it was, and the result is false.
    bool finish(QWidget* parent);

    QPrinter& printer() { return mPrinter; }
    QDateTime when() const { return mWhen; }

private:
    static void notPrinted(const QString& path, const QString& reason, QWidget* parent);

    QPrinter mPrinter{QPrinter::HighResolution};
    QDateTime mWhen;
    QString mPdfPath;   // the PDF file chosen, or empty
    QBuffer mPdfBytes;
    std::unique_ptr<QPdfWriter> mPdf;
};
