#pragma once

// One print job of a window's report: a printer set up before its dialog,
// the moment the job was asked for (the report's "printed on" time), and
// the print dialog through the DialogService.
//
//   PrintJob job(72);                    // at most 72 dots per inch
//   if (!job.choose(this))
//       return;                          // cancelled: nothing printed
//   TapeReport::print(job.printer(), rows, job.when());

#include <QDateTime>
#include <QPrinter>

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

    QPrinter& printer() { return mPrinter; }
    QDateTime when() const { return mWhen; }

private:
    QPrinter mPrinter{QPrinter::HighResolution};
    QDateTime mWhen;
};
