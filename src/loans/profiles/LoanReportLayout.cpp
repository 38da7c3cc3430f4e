#include "loans/profiles/LoanReportLayout.h"

#include "loans/profiles/ReportColumns.h"

#include <algorithm>

namespace LoanReportLayout {

Geometry geometry(const Metrics& m)
{
    return PageLayout::compute(m.dpiX, m.dpiY, m.pageWidth, m.pageHeight, m.bodyHeight,
                               m.width(QStringLiteral("000"), Style::Body, PageLayout::kBodyPoints));
}

namespace {

constexpr double kBody = PageLayout::kBodyPoints;

// A size that no text of a report goes below, whatever it holds: the size
// at which even the widest block is printed whole.
constexpr double kLastResortPoints = 1;

// The column unit (the width of "000", truncated) and the gap that keeps
// two columns apart (one blank) at a size.
double unitAt(const Metrics& m, double points) { return int(m.width(QStringLiteral("000"), Style::Body, points)); }
double gapAt(const Metrics& m, double points) { return m.width(QStringLiteral(" "), Style::Body, points); }

// The widest texts of a column, in each style, as measured at the body
// size; at another size those are measured again (the report's font has
// one advance for every character, so the widest stays the widest).
class Widest {
public:
    void add(const Metrics& m, const QString& text, Style style)
    {
        Entry& e = style == Style::Bold ? mBold : mBody;
        const double w = m.width(text, style, kBody);
        if (w > e.width) {
            e.width = w;
            e.text = text;
        }
    }
    double at(const Metrics& m, double points) const
    {
        double w = 0;
        if (mBody.width >= 0)
            w = std::max(w, m.width(mBody.text, Style::Body, points));
        if (mBold.width >= 0)
            w = std::max(w, m.width(mBold.text, Style::Bold, points));
        return w;
    }

private:
    struct Entry {
        QString text;
        double width = -1;
    };
    Entry mBody, mBold;
};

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
    void text(const QString& s, double x, double y, Style style, double points = kBody)
    {
        page().texts.append(Text{s, x, y, style, points});
    }
    void text(const QString& s, QPointF at, Style style, double points = kBody)
    {
        text(s, at.x(), at.y(), style, points);
    }

    // A title centred on the page on the top margin.
    void title(const QString& s) { text(s, mGeometry.titleAt(mMetrics.width(s, Style::Bold, kBody)), Style::Bold); }

    // The page number and the printed-by line.
    void footer()
    {
        const QString label = PageLayout::pageLabel(int(pages.size()));
        text(label, mGeometry.pageLabelAt(mMetrics.width(label, Style::Body, kBody)), Style::Body);
        text(mPrintedBy, mGeometry.printedByAt(), Style::Footer, PageLayout::kFooterPoints);
    }

    const Metrics& metrics() const { return mMetrics; }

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

// How the analysis lines are set: the body size with the values ten
// column units in, unless a label or a figure is too wide for that.  The
// loan's name, the user's own text of any length, decides neither.
struct AnalysisShape {
    double points = kBody;
    double valueX = 0;   // from the left margin
};

AnalysisShape analysisShape(const Metrics& m, const Geometry& g, const QList<Line>& lines)
{
    Widest labels, values;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        labels.add(m, lines.at(i).label, Style::Bold);
        if (i > 0)   // the first line is the loan's name
            values.add(m, lines.at(i).value, Style::Body);
    }
    auto placed = [&](double points) {
        return ReportColumns::place({{0, labels.at(m, points)}, {10, values.at(m, points)}}, unitAt(m, points),
                                    gapAt(m, points));
    };
    const double points = ReportColumns::largestSize(kBody, kLastResortPoints, [&](double p) {
                              return placed(p).extent <= g.printWidth;
                          }).value_or(kLastResortPoints);
    return {points, placed(points).x.at(1)};
}

// Where the analysis lines stand: the box of every text (from its left
// end to its right, from the font's top to its bottom) and the baseline of
// the last line.
struct AnalysisExtent {
    QList<QRectF> boxes;
    double lastBaseline = 0;
};

AnalysisExtent analysisPage(Builder& b, const LoanReportData& d)
{
    b.newPage();
    b.title(QStringLiteral("Loan Analysis..."));
    b.row += 2;
    const QList<Line> lines = analysisLines(d);
    const AnalysisShape shape = analysisShape(b.metrics(), b.g(), lines);
    const double size = shape.points / kBody;
    const double ascent = b.metrics().bodyAscent * size;
    const double height = (b.metrics().bodyAscent + b.metrics().bodyDescent) * size;
    AnalysisExtent extent;
    auto place = [&](const QString& text, double x, Style style) {
        b.text(text, x, b.lineY(), style, shape.points);
        if (!text.isEmpty())
            extent.boxes.append(QRectF(x, b.lineY() - ascent, b.metrics().width(text, style, shape.points), height));
    };
    for (const Line& line : lines) {
        place(line.label, b.column(0), Style::Bold);
        place(line.value, b.g().left + shape.valueX, Style::Body);
        extent.lastBaseline = b.lineY();
        b.row += line.step;
    }
    b.footer();
    return extent;
}

// Whether a text's box comes within `gap` to either side of what `chart`
// draws placed `at`, on the text's height.
bool reaches(const QRectF& text, const ChartPicture& chart, const QRectF& at, double gap)
{
    if (text.bottom() <= at.top() || text.top() >= at.bottom())
        return false;
    double left = at.left();
    double right = at.right();
    if (!chart.rows.isEmpty()) {
        const qsizetype count = chart.rows.size();
        const double rowHeight = at.height() / double(count);
        const qsizetype first = std::max<qsizetype>(0, qsizetype((text.top() - at.top()) / rowHeight));
        const qsizetype last = std::min<qsizetype>(count - 1, qsizetype((text.bottom() - at.top()) / rowHeight));
        const double f = at.width() / chart.size.width();
        left = at.right();
        right = at.left();
        for (qsizetype r = first; r <= last; ++r) {
            const Span& span = chart.rows.at(r);
            if (span.isEmpty())
                continue;
            left = std::min(left, at.left() + span.left * f);
            right = std::max(right, at.left() + span.right * f);
        }
        if (right <= left)
            return false;
    }
    return text.right() + gap > left && text.left() - gap < right;
}

// Beside the analysis lines, two fifths of the print width wide, while every
// text of them ends a blank short of what the charts draw at its height;
// else from the line after the last one, made smaller where the room above
// the footer needs it.
void charts(Builder& b, const ChartPicture& pie, const ChartPicture& line, const AnalysisExtent& text)
{
    if (pie.size.isEmpty())
        return;
    const Geometry& g = b.g();
    double width = g.printWidth / 2.5;
    double f = width / pie.size.width();
    double y = g.top + 2.0 * g.lineHeight;
    auto pieAt = [&] { return QRectF(g.right - width, y, pie.size.width() * f, pie.size.height() * f); };
    auto lineAt = [&] {
        return QRectF(g.right - width, y + pie.size.height() * f, line.size.width() * f, line.size.height() * f);
    };
    const double gap = gapAt(b.metrics(), kBody);
    const bool clear = std::none_of(text.boxes.begin(), text.boxes.end(), [&](const QRectF& box) {
        return reaches(box, pie, pieAt(), gap) || (!line.size.isEmpty() && reaches(box, line, lineAt(), gap));
    });
    if (!clear) {
        y = text.lastBaseline + g.lineHeight;
        const double room = g.bottom - g.lineHeight - y;
        if (room <= 0)
            return;   // no room left on the page for them
        const double height = (pie.size.height() + (line.size.isEmpty() ? 0.0 : line.size.height())) * f;
        if (height > room) {
            f *= room / height;
            width = pie.size.width() * f;
        }
    }
    Page& first = b.pages.first();
    first.pictures.append(Picture{Chart::Pie, pieAt()});
    if (!line.size.isEmpty())
        first.pictures.append(Picture{Chart::Line, lineAt()});
}

// Payment numbers of one or two digits get blanks in front up to three
// characters, so the numbers line up on the right.
QString paddedNumber(const QString& s) { return s.size() < 3 ? s.rightJustified(3, QLatin1Char(' ')) : s; }

// The schedule's columns: head, underline and own place in column units.
struct Head {
    const char* head;
    int underscores;
    int units;
};
constexpr Head kHeads[] = {{" #", 3, 0},
                           {"Date", 11, 2},
                           {"Principal", 15, 7},
                           {"Interest", 15, 13},
                           {"Balance", 15, 19}};
constexpr int kYearUnits = 2;   // a year row's year, from the date column

QString headText(int column) { return QString::fromLatin1(kHeads[column].head); }
QString underline(int column) { return QString(kHeads[column].underscores, QLatin1Char('_')); }

// How the schedule is set: its size, its columns' places (from the left
// margin: payment number, date, principal, interest and balance, the
// year of a year row) and whether a row's three figures stand one under
// another, each on a line of its own.
struct ScheduleShape {
    double points = kBody;
    bool stacked = false;
    double x[5] = {};
    double yearX = 0;
    int linesPerRow() const { return stacked ? 3 : 1; }
};

ScheduleShape scheduleShape(const Metrics& m, const Geometry& g, const QList<QStringList>& rows)
{
    Widest widest[5], years;
    for (int c = 0; c < 5; ++c) {
        widest[c].add(m, headText(c), Style::Bold);
        widest[c].add(m, underline(c), Style::Bold);
    }
    for (const QStringList& row : rows) {
        auto cell = [&](int c) { return c < row.size() ? row.at(c) : QString(); };
        const bool yearRow = cell(0).isEmpty();
        const Style style = yearRow ? Style::Bold : Style::Body;
        if (yearRow) {
            years.add(m, cell(1), style);
        } else {
            widest[0].add(m, paddedNumber(cell(0)), style);
            widest[1].add(m, cell(1), style);
        }
        for (int c = 2; c < 5; ++c)
            widest[c].add(m, cell(c), style);
    }

    auto columns = [&](double points, bool stacked) {
        const double unit = unitAt(m, points);
        QList<ReportColumns::Column> out{
            {kHeads[0].units, widest[0].at(m, points)},
            {kHeads[1].units, std::max(widest[1].at(m, points), kYearUnits * unit + years.at(m, points))}};
        if (stacked) {
            double figures = 0;
            for (int c = 2; c < 5; ++c)
                figures = std::max(figures, widest[c].at(m, points));
            out.append({kHeads[2].units, figures});
        } else {
            for (int c = 2; c < 5; ++c)
                out.append({kHeads[c].units, widest[c].at(m, points)});
        }
        return ReportColumns::place(out, unit, gapAt(m, points));
    };
    auto fits = [&](bool stacked) {
        return [&, stacked](double points) { return columns(points, stacked).extent <= g.printWidth; };
    };

    ScheduleShape shape;
    if (const std::optional<double> points = ReportColumns::largestSize(kBody, kSmallestSchedulePoints, fits(false))) {
        shape.points = *points;
    } else {
        shape.stacked = true;
        shape.points = ReportColumns::largestSize(kBody, kLastResortPoints, fits(true)).value_or(kLastResortPoints);
    }
    const ReportColumns::Placement placed = columns(shape.points, shape.stacked);
    for (int c = 0; c < 5; ++c)
        shape.x[c] = placed.x.at(std::min<qsizetype>(c, placed.x.size() - 1));
    shape.yearX = shape.x[1] + kYearUnits * unitAt(m, shape.points);
    return shape;
}

// The title, then the heads with their underlines on the same baseline;
// stacked, the three figure heads stand one under another, the last of
// them on the line of the other heads.
void scheduleHeading(Builder& b, const ScheduleShape& shape)
{
    b.title(QStringLiteral("Amortization Schedule..."));
    b.row += 2;
    const double p = shape.points;
    if (shape.stacked) {
        for (int c = 2; c < 4; ++c) {
            b.text(headText(c), b.g().left + shape.x[c], b.lineY(), Style::Bold, p);
            b.row += 1;
        }
    }
    for (int c = 0; c < 5; ++c) {
        if (shape.stacked && (c == 2 || c == 3))
            continue;
        b.text(headText(c), b.g().left + shape.x[c], b.lineY(), Style::Bold, p);
        b.text(underline(c), b.g().left + shape.x[c], b.lineY(), Style::Bold, p);
    }
    b.row += 1;
}

void schedulePages(Builder& b, const QList<QStringList>& rows)
{
    const ScheduleShape shape = scheduleShape(b.metrics(), b.g(), rows);
    const double p = shape.points;
    const double left = b.g().left;
    b.newPage();
    scheduleHeading(b, shape);
    for (const QStringList& row : rows) {
        auto cell = [&](int c) { return c < row.size() ? row.at(c) : QString(); };
        const bool yearRow = cell(0).isEmpty();
        const Style style = yearRow ? Style::Bold : Style::Body;
        if (yearRow) {
            b.text(cell(1), left + shape.yearX, b.lineY(), style, p);
        } else {
            b.text(paddedNumber(cell(0)), left + shape.x[0], b.lineY(), style, p);
            b.text(cell(1), left + shape.x[1], b.lineY(), style, p);
        }
        for (int c = 2; c < 5; ++c) {
            const int line = shape.stacked ? b.row + (c - 2) : b.row;
            b.text(cell(c), left + shape.x[c], b.g().lineY(line), style, p);
        }
        b.row += shape.linesPerRow();
        // A full page is closed at once, even after the last row: the
        // schedule then ends on a page holding only its heading.
        if (b.row + shape.linesPerRow() - 1 >= b.g().linesPerPage) {
            b.footer();
            b.newPage();
            scheduleHeading(b, shape);
        }
    }
    b.footer();
}

}   // namespace

QList<Page> pages(const LoanReportData& data, const Metrics& metrics, const ChartPicture& pie, const ChartPicture& line,
                  const QLocale& locale)
{
    Builder b(metrics, PageLayout::printedByLine(data.printedAt, locale));
    const AnalysisExtent analysis = analysisPage(b, data);
    if (data.printCharts)
        charts(b, pie, line, analysis);
    if (data.printSchedule)
        schedulePages(b, data.schedule);
    return b.pages;
}

}   // namespace LoanReportLayout
