#pragma once

// The fonts of a printed report on a PageLayout: the body at 10 points, its
// bold, and the footer at 8 points italic, at the printer's scale (device
// units per point).

#include "controls/PageLayout.h"

#include <QFont>

struct PageFonts {
    QFont body, bold, footer;

    PageFonts(const QFont& family, double scale) : body(family)
    {
        body.setPixelSize(qMax(1, qRound(PageLayout::kBodyPoints * scale)));
        bold = body;
        bold.setBold(true);
        footer = body;
        footer.setPixelSize(qMax(1, qRound(PageLayout::kFooterPoints * scale)));
        footer.setItalic(true);
    }
};
