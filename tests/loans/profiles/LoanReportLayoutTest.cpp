// The pages of the printed loan report, measured with a fixed-pitch font
// of known size: at 72 dpi on a 612 x 792 sheet, a 12-unit font and 6
// units a character give line height 14, 51 lines a page, column unit 18.

#include "LoanSamples.h"

#include "loans/profiles/LoanReportLayout.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include <algorithm>

using namespace LoanReportLayout;

namespace {

Metrics fixedPitch()
{
    Metrics m;
    m.dpiX = m.dpiY = 72;
    m.pageWidth = 612;
    m.pageHeight = 792;
    m.bodyHeight = 12;
    m.width = [](const QString& s, Style, double points) { return s.size() * 0.6 * points; };
    return m;
}

LoanReportData monthlyLoan()
{
    LoanReportData d = LoanSamples::referenceReport();
    d.printCharts = false;
    d.printSchedule = false;
    return d;
}

// Label -> text line of every bold label at the left margin of page 1.
QList<QPair<QString, int>> labelLines(const Page& page, const Geometry& g)
{
    QList<QPair<QString, int>> out;
    for (const Text& t : page.texts)
        if (t.style == Style::Bold && t.x == g.left && t.y > g.top)
            out.append({t.text, int((t.y - g.top) / g.lineHeight)});
    return out;
}

const Text* find(const Page& page, const QString& text)
{
    for (const Text& t : page.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

QList<QStringList> scheduleRows(int payments)
{
    QList<QStringList> rows;
    for (int i = 1; i <= payments; ++i)
        rows.append({QString::number(i), QStringLiteral("03/2024"), QStringLiteral("$1.00"), QStringLiteral("$2.00"),
                     QStringLiteral("$3.00")});
    return rows;
}

// A money text of `digits` whole digits, grouped: "$1,234.00" for 4.
QString money(int digits)
{
    QString whole(digits, QLatin1Char('9'));
    for (int at = digits - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return QStringLiteral("$") + whole + QStringLiteral(".00");
}

double widthOf(const Text& t) { return fixedPitch().width(t.text, t.style, t.points); }

// The charts at their designed sizes, drawn all over.
const ChartPicture kPie{QSizeF(356, 214), {}};
const ChartPicture kLine{QSizeF(360, 199), {}};

// The pie chart's picture drawing only on `drawn`, in its pixels.
ChartPicture pieDrawingOn(const QRectF& drawn)
{
    ChartPicture pie = kPie;
    for (int y = 0; y < 214; ++y)
        pie.rows.append(y >= drawn.top() && y < drawn.bottom() ? Span{drawn.left(), drawn.right()} : Span{});
    return pie;
}

// The payment rows and a year row of a loan whose figures have `digits`
// whole digits, laid out.
QList<Page> scheduleOf(int digits)
{
    LoanReportData d = monthlyLoan();
    d.printSchedule = true;
    d.schedule = {{"1", "03/2024", money(digits - 1), money(digits - 1), money(digits)},
                  {"2", "04/2024", money(digits - 1), money(digits - 1), money(digits)},
                  {"", "2024", money(digits), money(digits), money(digits)}};
    return LoanReportLayout::pages(d, fixedPitch(), {}, {});
}

// The texts of a page by baseline, left to right.
QMap<double, QList<Text>> lines(const Page& page)
{
    QMap<double, QList<Text>> out;
    for (const Text& t : page.texts)
        out[t.y].append(t);
    for (QList<Text>& line : out)
        std::sort(line.begin(), line.end(), [](const Text& a, const Text& b) { return a.x < b.x; });
    return out;
}

TEST(LoanReportLayout, GeometryFollowsTheResolution)
{
    const Geometry g = geometry(fixedPitch());
    EXPECT_EQ(g.top, 36);
    EXPECT_EQ(g.left, 36);
    EXPECT_EQ(g.bottom, 756);
    EXPECT_EQ(g.right, 576);
    EXPECT_EQ(g.lineHeight, 14);
    EXPECT_EQ(g.linesPerPage, 51);
    EXPECT_EQ(g.printWidth, 540);
    EXPECT_EQ(g.columnUnit, 18);

    Metrics m = fixedPitch();
    m.dpiX = 300;
    m.dpiY = 300;
    m.pageWidth = 2550;
    m.pageHeight = 3300;
    m.bodyHeight = 50;
    const Geometry hi = geometry(m);
    EXPECT_DOUBLE_EQ(hi.scale, 300 / 72.0);
    EXPECT_EQ(hi.top, 150);
    EXPECT_EQ(hi.bottom, 3150);
    EXPECT_EQ(hi.lineHeight, 58);   // 50 + 2 points of 4.1667 units, truncated
}

TEST(LoanReportLayout, TheAnalysisLinesFollowTheLoansKind)
{
    LoanReportData home = monthlyLoan();
    home.homePriceValue = 250000;
    home.vehiclePriceValue = 30000;   // the home block wins
    LoanReportData vehicle = monthlyLoan();
    vehicle.vehiclePriceValue = -1;   // a negative vehicle price still prints its block
    vehicle.salesTaxRate = QStringLiteral("7.2500%");
    LoanReportData neither = monthlyLoan();
    neither.homePriceValue = -5;   // a negative home price is no home loan

    // clang-format off
    const struct {
        const char* what;
        LoanReportData data;
        QList<QPair<QString, int>> expected;
    } cases[] = {
        {"home", home,
         {{"Loan Name:  ", 3}, {"Home Price:", 5}, {"Down Payment:", 6}, {"Annual Property Tax:", 7},
          {"Annual Insurance Premium:", 8}, {"Annual PMI Premium:", 9}, {"Gross Monthly payment:", 10},
          {"Amount Financed:", 12}, {"Annual Interest:", 13}, {"Duration:", 14}, {"Compounded:", 15},
          {"Frequency:", 16}, {"First Payment Date:", 17}, {"Monthly Payment:", 19},
          {"Total Numer of Payments:", 20}, {"Yearly Principal + Interest:", 21}, {"Principal Amount:", 23},
          {"Finance Charges:", 24}, {"Total Cost:", 25}}},
        {"vehicle", vehicle,
         {{"Loan Name:  ", 3}, {"Vehicle Price:", 5}, {"Trade In Amount:", 6}, {"Down Payment:", 7},
          {"Owed on Trade:", 8}, {"7.2500% Sales Tax:", 9}, {"Amount Financed:", 11}, {"Annual Interest:", 12},
          {"Duration:", 13}, {"Compounded:", 14}, {"Frequency:", 15}, {"First Payment Date:", 16},
          {"Monthly Payment:", 18}, {"Total Numer of Payments:", 19}, {"Yearly Principal + Interest:", 20},
          {"Principal Amount:", 22}, {"Finance Charges:", 23}, {"Total Cost:", 24}}},
        {"neither", neither,
         {{"Loan Name:  ", 3}, {"Amount Financed:", 5}, {"Annual Interest:", 6}, {"Duration:", 7},
          {"Compounded:", 8}, {"Frequency:", 9}, {"First Payment Date:", 10}, {"Monthly Payment:", 12},
          {"Total Numer of Payments:", 13}, {"Yearly Principal + Interest:", 14}, {"Principal Amount:", 16},
          {"Finance Charges:", 17}, {"Total Cost:", 18}}},
    };
    // clang-format on
    const Geometry g = geometry(fixedPitch());
    for (const auto& c : cases) {
        const QList<Page> pages = LoanReportLayout::pages(c.data, fixedPitch(), {}, {});
        ASSERT_EQ(pages.size(), 1) << c.what;
        EXPECT_EQ(labelLines(pages.first(), g), c.expected) << c.what;
    }

    const Page page = LoanReportLayout::pages(neither, fixedPitch(), {}, {}).first();
    const Text* title = find(page, QStringLiteral("Loan Analysis..."));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->style, Style::Bold);
    EXPECT_DOUBLE_EQ(title->x, (612 - 16 * 6) / 2.0);   // centred on the sheet
    EXPECT_DOUBLE_EQ(title->y, 36);
    const Text* duration = find(page, QStringLiteral("360 Months"));
    ASSERT_TRUE(duration);
    EXPECT_DOUBLE_EQ(duration->x, 36 + 10 * 18);   // thirty characters in
    EXPECT_EQ(duration->style, Style::Body);
    EXPECT_DOUBLE_EQ(duration->y, 36 + 7 * 14);
}

TEST(LoanReportLayout, EveryPageEndsWithItsFooter)
{
    LoanReportData d = monthlyLoan();
    d.printSchedule = true;
    d.schedule = scheduleRows(60);
    const QList<Page> pages =
        LoanReportLayout::pages(d, fixedPitch(), {}, {}, QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        const QString label = QStringLiteral("Page %1").arg(p + 1);
        const Text* number = find(pages.at(p), label);
        ASSERT_TRUE(number) << p;
        EXPECT_DOUBLE_EQ(number->x, (540 - label.size() * 6) / 2.0);   // half an inch left of the centre
        EXPECT_DOUBLE_EQ(number->y, 756);
        const Text* printedBy = find(pages.at(p), QStringLiteral("Printed by Abacor on 3/1/24 at 2:05\u202fPM"));
        const Text* printedByPlain = find(pages.at(p), QStringLiteral("Printed by Abacor on 3/1/24 at 2:05 PM"));
        const Text* line = printedBy ? printedBy : printedByPlain;
        ASSERT_TRUE(line) << p;
        EXPECT_EQ(line->style, Style::Footer);
        EXPECT_DOUBLE_EQ(line->x, 18);
        EXPECT_DOUBLE_EQ(line->y, 756);
    }
}

TEST(LoanReportLayout, TheChartsStandAtTheRightToThePiesScale)
{
    LoanReportData d = monthlyLoan();
    d.printCharts = true;
    const QList<Page> pages = LoanReportLayout::pages(d, fixedPitch(), kPie, kLine);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages.first().pictures.size(), 2);
    const double f = 216.0 / 356;
    const Picture pie = pages.first().pictures.at(0);
    const Picture line = pages.first().pictures.at(1);
    EXPECT_EQ(pie.chart, Chart::Pie);
    EXPECT_EQ(pie.rect, QRectF(360, 64, 216, 214 * f));
    EXPECT_EQ(line.chart, Chart::Line);
    EXPECT_EQ(line.rect, QRectF(360, 64 + 214 * f, 360 * f, 199 * f));
    EXPECT_EQ(line.rect.top(), pie.rect.bottom());

    d.printCharts = false;
    EXPECT_TRUE(LoanReportLayout::pages(d, fixedPitch(), kPie, kLine).first().pictures.isEmpty());
}

TEST(LoanReportLayout, ScheduleRowsFillLinesFourToTheLastButOne)
{
    const struct {
        int rows;
        int pages;
        int rowsOnLastPage;
    } cases[] = {
        {0, 2, 0},                 // heading and footer only
        {46, 2, 46}, {47, 3, 0},   // a full page is followed by one holding only the heading
        {48, 3, 1},  {94, 4, 0},
    };
    for (const auto& c : cases) {
        LoanReportData d = monthlyLoan();
        d.printSchedule = true;
        d.schedule = scheduleRows(c.rows);
        const QList<Page> pages = LoanReportLayout::pages(d, fixedPitch(), {}, {});
        ASSERT_EQ(pages.size(), c.pages) << c.rows;
        for (int p = 1; p < pages.size(); ++p) {
            const Page& page = pages.at(p);
            ASSERT_TRUE(find(page, QStringLiteral("Amortization Schedule..."))) << c.rows << " page " << p;
            int rows = 0;
            for (const Text& t : page.texts) {
                if (t.x != 36 || t.style != Style::Body || t.y == 756)
                    continue;
                const int line = int((t.y - 36) / 14);
                EXPECT_GE(line, 4);
                EXPECT_LE(line, 50);
                ++rows;
            }
            if (p == pages.size() - 1)
                EXPECT_EQ(rows, c.rowsOnLastPage) << c.rows;
            else
                EXPECT_EQ(rows, 47) << c.rows;
        }
    }
}

TEST(LoanReportLayout, ScheduleColumnsPaddingAndYearRows)
{
    LoanReportData d = monthlyLoan();
    d.printSchedule = true;
    d.schedule = {{"7", "09/2024", "$10.00", "$20.00", "$30.00"},
                  {"", "2024", "$100.00", "$200.00", "$300.00"},
                  {"42", "10/2024", "a", "b", "c"},
                  {"360", "02/2054", "d", "e", "f"},
                  {"1000", "x", "g", "h", "i"}};
    const Page page = LoanReportLayout::pages(d, fixedPitch(), {}, {}).at(1);
    auto at = [&](const QString& text) {
        const Text* t = find(page, text);
        return t ? QString::asprintf("%g,%g,%d", t->x, (t->y - 36) / 14, int(t->style)) : QStringLiteral("missing");
    };
    const int body = int(Style::Body), bold = int(Style::Bold);
    // Heads and their underlines on line 3, bold.
    EXPECT_EQ(at(" #"), QString::asprintf("36,3,%d", bold));
    EXPECT_EQ(at("___"), QString::asprintf("36,3,%d", bold));
    EXPECT_EQ(at("Date"), QString::asprintf("72,3,%d", bold));
    EXPECT_EQ(at("___________"), QString::asprintf("72,3,%d", bold));
    EXPECT_EQ(at("Principal"), QString::asprintf("162,3,%d", bold));
    EXPECT_EQ(at("Interest"), QString::asprintf("270,3,%d", bold));
    EXPECT_EQ(at("Balance"), QString::asprintf("378,3,%d", bold));
    // Rows from line 4.
    EXPECT_EQ(at("  7"), QString::asprintf("36,4,%d", body));
    EXPECT_EQ(at("09/2024"), QString::asprintf("72,4,%d", body));
    EXPECT_EQ(at("$30.00"), QString::asprintf("378,4,%d", body));
    EXPECT_EQ(at("2024"), QString::asprintf("108,5,%d", bold));   // the year four units in, bold
    EXPECT_EQ(at("$100.00"), QString::asprintf("162,5,%d", bold));
    EXPECT_EQ(at(" 42"), QString::asprintf("36,6,%d", body));
    EXPECT_EQ(at("360"), QString::asprintf("36,7,%d", body));
    EXPECT_EQ(at("1000"), QString::asprintf("36,8,%d", body));
    int numberCells = 0;
    for (const Text& t : page.texts)
        numberCells += t.x == 36 && (t.y - 36) / 14 == 5;
    EXPECT_EQ(numberCells, 0);   // a year row has no payment number
}

// Figures that fit keep the columns where they are; from 18 characters
// (a loan of about 1.2 x 10^13) a figure would reach the next column, which
// moves right by whole column units, the body size kept; a row too wide for
// the page is set smaller, at least kSmallestSchedulePoints; wider still,
// each figure of a row stands on a line of its own.  Whatever the width,
// every text ends a blank short of the next and within the print width.
TEST(LoanReportLayout, ScheduleFiguresOfAnyWidthStandWholeInTheirColumns)
{
    const struct {
        int digits;   // of the widest figure
        double points;
        bool stacked;
        QList<double> figureX;   // principal, interest, balance where checked
    } cases[] = {
        {9, 10, false, {162, 270, 378}},    // $999,999,999.00: 15 characters
        {10, 10, false, {162, 270, 378}},   // 17 characters: a blank to spare
        {11, 10, false, {162, 288, 414}},   // 18: the next columns move
        {21, 7.25, false, {}},              // 31: set smaller
        {32, 5.5, false, {}},               // 46: a loan of 2.5 x 10^31
        {36, 5, false, {}},                 // 51: the smallest size
        {40, 10, true, {}},                 // 57: too wide for columns at 5 points
        {66, 8, true, {}},                  // 91: the largest amount a loan reaches
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        const QList<Page> pages = scheduleOf(c.digits);
        ASSERT_EQ(pages.size(), 2);
        const QMap<double, QList<Text>> byLine = lines(pages.at(1));
        QList<double> figureX;
        for (const Text& t : pages.at(1).texts) {
            if (t.y == 36 || t.y == 756)
                continue;   // the title and the footer
            EXPECT_DOUBLE_EQ(t.points, c.points) << t.text.toStdString();
            EXPECT_GE(t.x, 36);
            EXPECT_LE(t.x + widthOf(t), 576) << t.text.toStdString();
            if (t.text.startsWith(QLatin1Char('$')) && !figureX.contains(t.x))
                figureX.append(t.x);
        }
        std::sort(figureX.begin(), figureX.end());
        if (!c.figureX.isEmpty()) {
            EXPECT_EQ(figureX, c.figureX);
        }
        EXPECT_EQ(figureX.size(), c.stacked ? 1 : 3);
        for (const QList<Text>& line : byLine) {
            for (qsizetype i = 1; i < line.size(); ++i) {
                const Text& before = line.at(i - 1);
                const Text& after = line.at(i);
                if (before.x == after.x)
                    continue;   // a head and its underline
                EXPECT_LE(before.x + widthOf(before) + 0.6 * c.points, after.x)
                    << before.text.toStdString() << " | " << after.text.toStdString();
            }
        }
        // Stacked, a payment row takes three lines: principal, interest and
        // balance one under another, the number and the date on the first.
        const QList<Text>& firstRow = byLine.value(36 + (c.stacked ? 6 : 4) * 14);
        ASSERT_EQ(firstRow.size(), c.stacked ? 3 : 5);
        EXPECT_EQ(firstRow.first().text, QStringLiteral("  1"));
        if (c.stacked) {
            EXPECT_EQ(byLine.value(36 + 7 * 14).size(), 1);
            EXPECT_EQ(byLine.value(36 + 8 * 14).size(), 1);
            EXPECT_EQ(byLine.value(36 + 8 * 14).first().text, money(c.digits));
            EXPECT_EQ(byLine.value(36 + 9 * 14).first().text, QStringLiteral("  2"));
        }
    }
}

// Stacked, the heads of the three figures stand one under another on lines
// 3 to 5, the last with the number's and the date's, each underlined; the
// rows fill the page three lines each and the page breaks between rows.
TEST(LoanReportLayout, StackedScheduleHeadsAndPages)
{
    LoanReportData d = monthlyLoan();
    d.printSchedule = true;
    for (int i = 1; i <= 16; ++i)
        d.schedule.append({QString::number(i), QStringLiteral("03/2024"), money(66), money(66), money(66)});
    const QList<Page> pages = LoanReportLayout::pages(d, fixedPitch(), {}, {});
    ASSERT_EQ(pages.size(), 3);
    const QMap<double, QList<Text>> byLine = lines(pages.at(1));
    auto texts = [&](int line) {
        QStringList out;
        for (const Text& t : byLine.value(36 + line * 14))
            out << t.text;
        return out;
    };
    EXPECT_EQ(texts(3), QStringList{"Principal"});
    EXPECT_EQ(texts(4), QStringList{"Interest"});
    EXPECT_EQ(texts(5).size(), 6);
    for (const char* head : {" #", "___", "Date", "___________", "Balance", "_______________"})
        EXPECT_TRUE(texts(5).contains(QString::fromLatin1(head))) << head;
    // Lines 6 to 50 hold 15 rows; the 16th goes to the next page.
    EXPECT_EQ(texts(6).first(), QStringLiteral("  1"));
    EXPECT_EQ(texts(48).first(), QStringLiteral(" 15"));
    EXPECT_EQ(texts(50).size(), 1);
    EXPECT_EQ(lines(pages.at(2)).value(36 + 6 * 14).first().text, QStringLiteral(" 16"));
}

// The analysis keeps its lines; its values stand ten column units in and
// at the body size unless a label or a figure is too wide for that.  The
// charts stand beside the lines while every text ends a blank short of what
// they draw on its height, else from the line after the last, made smaller
// where the page needs it.
TEST(LoanReportLayout, WideAnalysisTextsMoveTheValuesTheSizeOrTheCharts)
{
    LoanReportData ordinary = monthlyLoan();   // "Total Cost:" on line 18
    ordinary.printCharts = true;
    LoanReportData wide = ordinary;
    wide.totalCost = money(32);   // a loan of 2.5 x 10^31: 46 characters
    LoanReportData largest = ordinary;
    largest.totalCost = QStringLiteral("$-") + money(66).mid(1);   // 92 characters
    LoanReportData taxed = ordinary;
    taxed.vehiclePriceValue = 1;                                                     // "Total Cost:" on line 24
    taxed.salesTaxRate = QString(37, QLatin1Char('9')) + QStringLiteral(".0000%");   // a label of 54 characters
    LoanReportData named = taxed;
    named.salesTaxRate = QStringLiteral("7.2500%");
    named.loanName = QString(40, QLatin1Char('n'));   // decides no size, but keeps clear of the charts
    LoanReportData wideHome = wide;
    wideHome.homePriceValue = 1;   // "Total Cost:" on line 25, below the charts
    LoanReportData name40 = ordinary;
    name40.loanName = QString(40, QLatin1Char('n'));   // ends at 456, on the pie's height
    LoanReportData name44 = ordinary;
    name44.loanName = QString(44, QLatin1Char('n'));   // ends at 480
    Metrics shortPage = fixedPitch();
    shortPage.pageHeight = 600;   // the footer at 564

    const double f = 216.0 / 356;
    const QRectF whole(0, 0, 356, 214);
    const QRectF bareTop(0, 40, 356, 174);     // drawn from 88 down: the name's line is 69 to 81
    const QRectF bareLeft(200, 0, 156, 214);   // drawn from 481 across
    const struct {
        const char* what;
        LoanReportData data;
        Metrics metrics;
        double points;
        double valueX;
        QRectF pie;
        QRectF drawn;   // what the pie draws, in its pixels
    } cases[] = {
        {"ordinary", ordinary, fixedPitch(), 10, 216, QRectF(360, 64, 216, 214 * f), whole},
        {"a figure reaching the charts", wide, fixedPitch(), 10, 216, QRectF(360, 302, 216, 214 * f), whole},
        {"too wide for the page", largest, fixedPitch(), 7.25, 166, QRectF(360, 302, 216, 214 * f), whole},
        {"a wide label", taxed, fixedPitch(), 10, 378, QRectF(360, 386, 216, 214 * f), whole},
        {"a long name", named, fixedPitch(), 10, 216, QRectF(360, 386, 216, 214 * f), whole},
        {"a wide figure below the charts", wideHome, fixedPitch(), 10, 216, QRectF(360, 64, 216, 214 * f), whole},
        {"a name over the pie's bare top", name40, fixedPitch(), 10, 216, QRectF(360, 64, 216, 214 * f), bareTop},
        {"a name a blank short of the pie", name40, fixedPitch(), 10, 216, QRectF(360, 64, 216, 214 * f), bareLeft},
        {"a name reaching the pie", name44, fixedPitch(), 10, 216, QRectF(360, 302, 216, 214 * f), bareLeft},
        // 248 units between the last line's next and the footer's line.
        {"little room below", wide, shortPage, 10, 216,
         QRectF(576 - 356 * f * 248 / (413 * f), 302, 356 * f * 248 / (413 * f), 214 * 248 / 413.0), whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<Page> pages = LoanReportLayout::pages(c.data, c.metrics, pieDrawingOn(c.drawn), kLine);
        ASSERT_EQ(pages.size(), 1);
        const Page& page = pages.first();
        const Geometry g = geometry(c.metrics);
        const Text* label = find(page, QStringLiteral("Total Cost:"));
        const Text* value = find(page, c.data.totalCost);
        ASSERT_TRUE(label && value);
        EXPECT_EQ(label->points, c.points);
        EXPECT_EQ(value->points, c.points);
        EXPECT_EQ(label->x, 36);
        EXPECT_EQ(value->x, c.valueX);
        EXPECT_EQ(value->y, label->y);
        ASSERT_EQ(page.pictures.size(), 2);
        const QRectF pie = page.pictures.at(0).rect;
        const QRectF line = page.pictures.at(1).rect;
        EXPECT_EQ(pie, c.pie);
        EXPECT_DOUBLE_EQ(line.top(), pie.bottom());
        EXPECT_DOUBLE_EQ(line.left(), pie.left());
        EXPECT_DOUBLE_EQ(line.width() / pie.width(), 360 / 356.0);
        EXPECT_LE(line.bottom(), g.bottom - g.lineHeight + 1e-9);
        const double scale = pie.width() / 356;
        const QRectF pieDrawn(pie.left() + c.drawn.left() * scale, pie.top() + c.drawn.top() * scale,
                              c.drawn.width() * scale, c.drawn.height() * scale);
        for (const Text& t : page.texts) {
            EXPECT_LE(t.x + widthOf(t), 576) << t.text.toStdString();
            const QRectF box(t.x, t.y - t.points, widthOf(t) + 0.6 * t.points, t.points * 1.3);
            EXPECT_FALSE(box.intersects(pieDrawn) || box.intersects(line)) << t.text.toStdString();
        }
    }
}

}   // namespace
