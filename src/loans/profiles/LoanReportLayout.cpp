#include "loans/profiles/LoanReportLayout.h"

#include <algorithm>

namespace LoanReportLayout {

Geometry geometry(const Metrics& m)
{
    return PageLayout::compute(m.dpiX, m.dpiY, m.pageWidth, m.pageHeight, m.bodyHeight,
                               m.width(QStringLiteral("000"), Style::Body));
}

namespace {

// One report being laid out: the pages so far and the text line of the
// current one.
class Builder {
public:
    Builder(const Metrics& m, const QString& printedBy) : mMetrics(m), mGeometry(geometry(m)), mPrintedBy(printedBy) {}

    const Geometry& g() const { return mGeometry; }
    QList<Page> pages;
    int row = 1;

    Page& page() { return pages.last(); }
    void newPage()
    {
        pages.append(Page{});
        row = 1;
    }
    double lineY() const { return mGeometry.lineY(row); }
    double column(int units) const { return mGeometry.left + double(units) * mGeometry.columnUnit; }
    void text(const QString& s, double x, double y, Style style) { page().texts.append(Text{s, x, y, style}); }
    void text(const QString& s, QPointF at, Style style) { text(s, at.x(), at.y(), style); }

    // A title centred on the page on the top margin.
    void title(const QString& s) { text(s, mGeometry.titleAt(mMetrics.width(s, Style::Bold)), Style::Bold); }

    // The page number and the printed-by line.
    void footer()
    {
        const QString label = PageLayout::pageLabel(int(pages.size()));
        text(label, mGeometry.pageLabelAt(mMetrics.width(label, Style::Body)), Style::Body);
        text(mPrintedBy, mGeometry.printedByAt(), Style::Footer);
    }

private:
    const Metrics& mMetrics;
    Geometry mGeometry;
    QString mPrintedBy;
};

struct Line {
    QString label;
    QString value;
    int step;
};

QList<Line> analysisLines(const LoanReportData& d)
{
    QList<Line> lines{{QStringLiteral("Loan Name:  "), d.loanName, 2}};
    const bool home = d.homePriceValue > 0;
    if (home) {
        lines += {{QStringLiteral("Home Price:"), d.homePrice, 1},
                  {QStringLiteral("Down Payment:"), d.homeDown, 1},
                  {QStringLiteral("Annual Property Tax:"), d.homePropertyTax, 1},
                  {QStringLiteral("Annual Insurance Premium:"), d.homeInsurance, 1},
                  {QStringLiteral("Annual PMI Premium:"), d.homePMI, 1},
                  {d.grossPaymentCaption + QLatin1Char(':'), d.grossPayment, 2}};
    } else if (d.vehiclePriceValue != 0) {
        lines += {{QStringLiteral("Vehicle Price:"), d.vehiclePrice, 1},
                  {QStringLiteral("Trade In Amount:"), d.tradeInAmount, 1},
                  {QStringLiteral("Down Payment:"), d.downPayment, 1},
                  {QStringLiteral("Owed on Trade:"), d.owedOnTrade, 1},
                  {d.salesTaxRate + QStringLiteral(" Sales Tax:"), d.salesTax, 2}};
    }
    lines += {{QStringLiteral("Amount Financed:"), d.amountFinanced, 1},
              {QStringLiteral("Annual Interest:"), d.annualInterest, 1},
              {QStringLiteral("Duration:"), d.duration + QLatin1Char(' ') + d.durationUnit, 1},
              {QStringLiteral("Compounded:"), d.compounded, 1},
              {QStringLiteral("Frequency:"), d.frequency, 1},
              {QStringLiteral("First Payment Date:"), d.firstPaymentDate, 2},
              {d.paymentCaption + QLatin1Char(':'), d.payment, 1}};
    if (!d.lastPayment.isEmpty())
        lines += Line{QStringLiteral("Last Payment:"), d.lastPayment, 1};
    lines += {{QStringLiteral("Total Numer of Payments:"), d.totalPayments, 1},
              {QStringLiteral("Yearly Principal + Interest:"), d.yearlyPrincipalInterest, 2},
              {QStringLiteral("Principal Amount:"), d.principal, 1},
              {QStringLiteral("Finance Charges:"), d.financeCharges, 1},
              {QStringLiteral("Total Cost:"), d.totalCost, 1}};
    return lines;
}

void analysisPage(Builder& b, const LoanReportData& d)
{
    b.newPage();
    b.title(QStringLiteral("Loan Analysis..."));
    b.row += 2;
    for (const Line& line : analysisLines(d)) {
        b.text(line.label, b.column(0), b.lineY(), Style::Bold);
        b.text(line.value, b.column(10), b.lineY(), Style::Body);
        b.row += line.step;
    }
    b.footer();
}

void charts(Builder& b, const QSizeF& pie, const QSizeF& line)
{
    if (pie.isEmpty())
        return;
    const Geometry& g = b.g();
    const double width = g.printWidth / 2.5;
    const double f = width / pie.width();
    const double x = g.right - width;
    const double y = g.top + 2.0 * g.lineHeight;
    Page& first = b.pages.first();
    first.pictures.append(Picture{Chart::Pie, QRectF(x, y, pie.width() * f, pie.height() * f)});
    if (!line.isEmpty())
        first.pictures.append(
            Picture{Chart::Line, QRectF(x, y + pie.height() * f, line.width() * f, line.height() * f)});
}

// Payment numbers of one or two digits get blanks in front up to three
// characters, so the numbers line up on the right.
QString paddedNumber(const QString& s) { return s.size() < 3 ? s.rightJustified(3, QLatin1Char(' ')) : s; }

void scheduleHeading(Builder& b)
{
    b.title(QStringLiteral("Amortization Schedule..."));
    b.row += 2;
    const struct {
        const char* head;
        int underscores;
        int units;
    } columns[] = {{" #", 3, 0}, {"Date", 11, 2}, {"Principal", 15, 7}, {"Interest", 15, 13}, {"Balance", 15, 19}};
    for (const auto& c : columns) {
        b.text(QString::fromLatin1(c.head), b.column(c.units), b.lineY(), Style::Bold);
        b.text(QString(c.underscores, QLatin1Char('_')), b.column(c.units), b.lineY(), Style::Bold);
    }
    b.row += 1;
}

void schedulePages(Builder& b, const QList<QStringList>& rows)
{
    b.newPage();
    scheduleHeading(b);
    for (const QStringList& row : rows) {
        auto cell = [&](int c) { return c < row.size() ? row.at(c) : QString(); };
        const bool yearRow = cell(0).isEmpty();
        const Style style = yearRow ? Style::Bold : Style::Body;
        if (yearRow) {
            b.text(cell(1), b.column(4), b.lineY(), style);
        } else {
            b.text(paddedNumber(cell(0)), b.column(0), b.lineY(), style);
            b.text(cell(1), b.column(2), b.lineY(), style);
        }
        b.text(cell(2), b.column(7), b.lineY(), style);
        b.text(cell(3), b.column(13), b.lineY(), style);
        b.text(cell(4), b.column(19), b.lineY(), style);
        b.row += 1;
        // A full page is closed at once, even after the last row: the
        // schedule then ends on a page holding only its heading.
        if (b.row >= b.g().linesPerPage) {
            b.footer();
            b.newPage();
            scheduleHeading(b);
        }
    }
    b.footer();
}

}   // namespace

QList<Page> pages(const LoanReportData& data, const Metrics& metrics, const QSizeF& pieSize, const QSizeF& lineSize,
                  const QLocale& locale)
{
    Builder b(metrics, PageLayout::printedByLine(data.printedAt, locale));
    analysisPage(b, data);
    if (data.printCharts)
        charts(b, pieSize, lineSize);
    if (data.printSchedule)
        schedulePages(b, data.schedule);
    return b.pages;
}

}   // namespace LoanReportLayout
