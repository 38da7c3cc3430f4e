#pragma once

// The page layout of the printed tape report (PageLayout), with the place
// of each row.  The job asks for 72 dpi; whatever resolution is granted,
// sizes in points are multiplied by the layout's scale.
//
// Every page: the bold title "Tape Report..." centred at the top margin,
// the rows from line position 3 on, and the page's footer on the bottom
// margin.

#include "controls/PageLayout.h"

#include <QList>

struct ReportLayout : PageLayout {
    static ReportLayout compute(int horizontalDpi, int verticalDpi, int pageWidth, int pageHeight, double textHeight,
                                double width000)
    {
        return {PageLayout::compute(horizontalDpi, verticalDpi, pageWidth, pageHeight, textHeight, width000)};
    }

    // Where each of `rowCount` printed rows goes.
    struct Placement {
        int page = 1;   // from 1
        int line = 3;   // line position on its page (baseline lineY(line))
    };
    QList<Placement> place(int rowCount) const;
    // Where row `row` goes (what place() gives for it), without the list.
    Placement placeOf(qsizetype row) const;
    // How many rows one page holds (at least one).
    int rowsPerPage() const;
};
