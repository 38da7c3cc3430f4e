#pragma once

// The printed loan report as pages of placed texts and pictures, in the
// printer's device units (dots), apart from any painting.  Page 1 is the
// loan analysis, with the pie and line charts at its right side when they
// are printed; the amortization schedule follows from page 2 when it is
// printed; every page ends with the footer "Page n" and "Printed by Abacor
// on <date> at <time>".
//
// The page's geometry, title and footer are the reports' PageLayout;
// every column of the report is the left margin plus whole column units.
//
// Every text is printed whole, on the page, clear of the others and of the
// charts.  The analysis lines and the schedule keep their own columns and
// the body size while their texts fit there (ReportColumns.h); a wider
// figure moves the columns after it, and a block that then runs past the
// print width is set in a smaller size, on the same lines.  A schedule whose
// columns would need less than kSmallestSchedulePoints prints each figure
// of a row on a line of its own, one under another, under the three heads
// stacked likewise.  The charts stand beside the analysis lines while every
// text of those ends a blank short of what the charts draw at its height
// (a text that passes over a chart's bare background or lies above or
// below what it draws leaves them there), else below the last line, made
// smaller where the room above the footer needs it.

#include "controls/PageLayout.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

// What the report prints: the loan window's texts as it shows them.
struct LoanReportData {
    QString loanName;   // the current profile's name, empty without one

    // The numbers behind the home and vehicle prices decide the blocks: the
    // home block when the home price is above 0, else the vehicle block
    // when the vehicle price is not 0.
    double homePriceValue = 0;
    double vehiclePriceValue = 0;

    QString homePrice, homeDown, homePropertyTax, homeInsurance, homePMI;
    QString grossPaymentCaption;   // "Gross Monthly payment" for monthly payments
    QString grossPayment;
    QString vehiclePrice, tradeInAmount, downPayment, owedOnTrade;
    QString salesTaxRate;   // as shown, e.g. "7.2500%"
    QString salesTax;
    QString amountFinanced, annualInterest, duration, durationUnit, compounded, frequency, firstPaymentDate;
    QString paymentCaption;   // "Monthly Payment" for monthly payments
    QString payment, totalPayments, yearlyPrincipalInterest, principal, financeCharges, totalCost;
    QString lastPayment;   // empty unless the last payment differs from the payment

    // The amortization rows as the list holds them, five cells each: the
    // payment number (empty on a year row), the month ("03/2024") or the
    // year, the principal, the interest and the balance.
    QList<QStringList> schedule;

    bool printCharts = true;
    bool printSchedule = true;
    QDateTime printedAt;   // taken once, when the print was asked for
};

namespace LoanReportLayout {

enum class Style { Body, Bold, Footer };   // Footer: 8 points, italic

struct Text {
    QString text;
    double x = 0;
    double y = 0;   // the baseline
    Style style = Style::Body;
    double points = PageLayout::kBodyPoints;   // the size (the footer's line: 8)
};
enum class Chart { Pie, Line };
struct Picture {
    Chart chart = Chart::Pie;
    QRectF rect;
};
struct Page {
    QList<Text> texts;
    QList<Picture> pictures;
};

struct Metrics {
    int dpiX = 72, dpiY = 72;
    int pageWidth = 612, pageHeight = 792;
    double bodyHeight = 12;   // the body font's height
    // How far the body font reaches above and below the baseline, in either
    // style, at the body size; at another size in proportion.
    double bodyAscent = 9, bodyDescent = 3;
    // A text's advance in a style at a size in points.
    std::function<double(const QString&, Style, double points)> width;
};

using Geometry = PageLayout;
Geometry geometry(const Metrics& m);

// The smallest size the schedule's columns are set in; below it each
// figure of a row takes a line of its own.
constexpr double kSmallestSchedulePoints = 5;

// A chart's picture: its size in pixels (empty: the chart is not drawn)
// and what the chart draws in it, row by row from the top, the rows spread
// evenly over the height: each row's span from the left edge of its
// leftmost drawn pixel to the right edge of its rightmost, in the same
// pixels, an empty span for a bare row.  Without rows the chart counts as
// drawn over the whole picture.
struct Span {
    double left = 0, right = 0;
    bool isEmpty() const { return right <= left; }
};
struct ChartPicture {
    QSizeF size;
    QList<Span> rows;
};

// The report's pages.  Both charts are drawn to the pie's scale, two
// fifths of the print width wide.
QList<Page> pages(const LoanReportData& data, const Metrics& metrics, const ChartPicture& pie, const ChartPicture& line,
                  const QLocale& locale = QLocale());

}   // namespace LoanReportLayout
