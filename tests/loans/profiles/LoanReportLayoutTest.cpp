// The pages of the printed loan report, measured with a fixed-pitch font
// of known size: at 72 dpi on a 612 x 792 sheet, a 12-unit font and 6
// units a character give line height 14, 51 lines a page, column unit 18.

#include "LoanSamples.h"

#include "loans/profiles/LoanReportLayout.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace LoanReportLayout;

namespace {

Metrics fixedPitch()
{
    Metrics m;
    m.dpiX = m.dpiY = 72;
    m.pageWidth = 612;
    m.pageHeight = 792;
    m.bodyHeight = 12;
    m.width = [](const QString& s, Style style) { return s.size() * (style == Style::Footer ? 4.8 : 6.0); };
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
    const QList<Page> pages = LoanReportLayout::pages(d, fixedPitch(), QSizeF(356, 214), QSizeF(360, 199));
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
    EXPECT_TRUE(
        LoanReportLayout::pages(d, fixedPitch(), QSizeF(356, 214), QSizeF(360, 199)).first().pictures.isEmpty());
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

}   // namespace
