#pragma once

// The page layout of the printed tape report, in the printer's device units
// (dots).  The job asks for 72 dpi; whatever resolution is granted, sizes in
// points are multiplied by scale = vertical dpi / 72.
//
// Every page: the bold title "Tape Report..." centred at the top margin T,
// the rows from line position 3 on (row baselines T + line x H), and on the
// bottom margin B the page label "Page n" and the printed-by line.

#include <QList>

struct ReportLayout {
    double scale = 1;
    int top = 0;            // T: title baseline, half an inch down
    int left = 0;           // L: half an inch in
    int bottom = 0;         // B: footer baseline, half an inch up
    int right = 0;          // R: every row ends here
    int lineHeight = 1;     // H
    int linesPerPage = 0;   // N, title lines included
    int printableWidth = 0; // W = R - L
    int footerIndent = 0;   // D

    static constexpr double kBodyPoints = 10;
    static constexpr double kFooterPoints = 8;

    // `textHeight` is the body font's height at the body size, `width000` the
    // width of "000" in it; both are measured by the caller on the printer.
    static ReportLayout compute(int horizontalDpi, int verticalDpi, int pageWidth, int pageHeight,
                                double textHeight, double width000);

    // Where each of `rowCount` printed rows goes.
    struct Placement {
        int page = 1;   // from 1
        int line = 3;   // line position on its page (baseline T + line x H)
    };
    QList<Placement> place(int rowCount) const;
    // Where row `row` goes (what place() gives for it), without the list.
    Placement placeOf(qsizetype row) const;
    // How many rows one page holds (at least one).
    int rowsPerPage() const;
};
