/*
 * Prints a slice of tape rows onto a paged device. layoutFor builds a ReportLayout from the
 * device's resolution, its size and the body font's metrics. print asks that layout for each row's
 * page and line, draws the title when a row starts a new page, draws the footer before turning the
 * page and after the last row, and draws each row right-aligned as regular and bold pieces in its
 * tag colour, black for an ordinary row.
 */
#include "mainwindow/tape/TapeReport.h"

#include "controls/PageFonts.h"
#include "controls/PrintJob.h"
#include "mainwindow/tape/ReportLayout.h"
#include "mainwindow/tape/TapeList.h"
#include "mainwindow/tape/TapeMarkup.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace TapeReport {

void preparePrinter(QPrinter& printer) { PrintJob::prepare(printer, kDotsPerInch); }

QFont bodyFont()
{
    return TapeList::tapeFont();   // the tape's own font on paper too
}

ReportLayout layoutFor(QPagedPaintDevice& printer)
{
    // The scale is the device's vertical dots per point, so it is 1 at 72 dpi.
    const PageFonts fonts(bodyFont(), printer.logicalDpiY() / 72.0);
    const QFontMetricsF metrics(fonts.body, &printer);
    return ReportLayout::compute(printer.logicalDpiX(), printer.logicalDpiY(), printer.width(), printer.height(),
                                 metrics.height(), metrics.horizontalAdvance(QStringLiteral("000")));
}

int print(QPagedPaintDevice& printer, TapeRows::Slice rows, const QDateTime& when, const QLocale& locale)
{
    QPainter painter;
    // When the painter cannot start, nothing is drawn and 0 pages are reported.
    if (!painter.begin(&printer))
        return 0;
    // With no rows the painter is ended at once, so no title or footer is drawn.
    if (rows.isEmpty()) {
        painter.end();
        return 0;
    }

    const ReportLayout layout = layoutFor(printer);
    const PageFonts fonts(bodyFont(), layout.scale);
    const QFont& body = fonts.body;
    const QFont& bold = fonts.bold;
    const QFont& footer = fonts.footer;
    const QFontMetricsF bodyMetrics(body, &printer);
    const QFontMetricsF boldMetrics(bold, &printer);
    const QString title = QStringLiteral("Tape Report...");
    const QString printedBy = PageLayout::printedByLine(when, locale);

    auto drawFooter = [&](int page) {
        painter.setPen(Qt::black);
        painter.setFont(body);
        const QString label = PageLayout::pageLabel(page);
        painter.drawText(layout.pageLabelAt(bodyMetrics.horizontalAdvance(label)), label);
        painter.setFont(footer);
        painter.drawText(layout.printedByAt(), printedBy);
    };

    // Rows are placed one at a time, as they are read.
    int page = 0;
    // page holds the page of the last row drawn, and print returns it as the page count.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const ReportLayout::Placement place = layout.placeOf(r);
        // The first row never turns a page: the painter's begin already opened the first one.
        if (r > 0 && place.page != page) {
            drawFooter(page);
            printer.newPage();
        }
        // The title is drawn once, for the first row on each page.
        if (place.page != page) {
            painter.setPen(Qt::black);
            painter.setFont(bold);
            painter.drawText(layout.titleAt(boldMetrics.horizontalAdvance(title)), title);
            page = place.page;
        }
        const TapeMarkup::Row row = TapeMarkup::parse(rows.at(r));
        painter.setPen(QColor::fromRgb(TapeMarkup::rgb(row.colour, 0x000000)));
        const double y = layout.lineY(place.line);
        // The start is measured on the whole plain line in the regular weight and cut to a whole
        // device pixel, so bold pieces push the end slightly past the right margin; for example,
        // right 540 minus an advance of 100.4 gives x 439.
        double x = int(layout.right - bodyMetrics.horizontalAdvance(row.plain));
        for (int i = 0; i < row.pieces.size(); ++i) {
            const bool isBold = row.isBold(i);
            const QString& piece = row.pieces.at(i);
            painter.setFont(isBold ? bold : body);
            // An empty piece draws nothing, but its index still decides whether the next piece is
            // bold.
            if (!piece.isEmpty())
                painter.drawText(QPointF(x, y), piece);
            x = int(x + (isBold ? boldMetrics : bodyMetrics).horizontalAdvance(piece));
        }
    }
    // The last page gets its footer here, since no later row will turn it.
    drawFooter(page);
    painter.end();
    return page;
}

}   // namespace TapeReport
