#pragma once

// Printing the loan report (its layout: LoanReportLayout.h).  The window
// hands over its texts as shown, the amortization rows, the two print
// settings and the chart pictures.  The charts are drawn at the scale of
// the pie chart's size in device-independent pixels (its designed size is
// 356 x 214, the line chart's 360 x 199); a picture made with a device
// pixel ratio above 1 prints sharper at the same size.  A picture's
// background is the colour of its top left pixel: where the charts stand
// beside the analysis, a text may pass over it, never over what the chart
// draws.
//
//     LoanReportData data;  ...texts of the window, data.printedAt = now...
//     LoanReport::print(data, pieImage, lineImage, this);

#include "loans/profiles/LoanReportLayout.h"

#include <QFont>
#include <QImage>

class QPagedPaintDevice;
class QWidget;

namespace LoanReport {

// Asks for a printer through the dialog service and prints.  False when
// the user cancelled (nothing was printed) or when the PDF file chosen could
// not be written (the "Not Printed" notice said why).
bool print(const LoanReportData& data, const QImage& pie, const QImage& line, QWidget* parent);

// Prints on a printer already through its dialog (or a PDF writer); the
// number of pages.
int render(QPagedPaintDevice& printer, const LoanReportData& data, const QImage& pie, const QImage& line);

// "Consolas" or "Menlo" when installed, else the system's fixed-width font.
QFont bodyFont();

}   // namespace LoanReport
