#pragma once

// The printed tape report: the rows of the tape (from the second row on),
// right-aligned at the right margin in their tape colours with their bold
// pieces, under the bold title "Tape Report..." on every page, above a
// footer with "Page n" and "Printed by Abacor on <date> at <time>".

#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QStringList>

#include "mainwindow/tape/ReportLayout.h"
#include "mainwindow/tape/TapeRows.h"

class QPagedPaintDevice;
class QPrinter;

namespace TapeReport {

// The report is drawn at 72 dots per inch, on the whole sheet (it keeps
// its own margins).
constexpr int kDotsPerInch = 72;
// Sets up a printer for the report before its print dialog (what a
// PrintJob of kDotsPerInch does).
void preparePrinter(QPrinter& printer);

// The report's body font: "Consolas" or "Menlo" when installed, else the
// system's fixed-width font.
QFont bodyFont();

// The page layout of the report on `printer` as set up now.
ReportLayout layoutFor(QPagedPaintDevice& printer);

// Draws the report of `rows` on `printer` (already through its dialog, or a
// PDF writer),
// reading one row at a time.  Nothing is drawn for no rows.  Returns the
// number of pages drawn.
int print(QPagedPaintDevice& printer, TapeRows::Slice rows, const QDateTime& when, const QLocale& locale = QLocale());

}   // namespace TapeReport
