// Columns of a printed table placed from the widest text each holds, and
// the largest size at which a table fits.

#include "loans/profiles/ReportColumns.h"

#include <gtest/gtest.h>

using namespace ReportColumns;

namespace {

TEST(ReportColumns, AColumnMovesOnlyWhenTheTextBeforeItWouldReachIt)
{
    // A unit of 18 and a gap of 6, as three characters and one of a font
    // 6 wide.
    const struct {
        const char* what;
        QList<Column> columns;
        QList<double> x;
        double extent;
    } cases[] = {
        {"every text fits: the own places", {{0, 30}, {7, 90}, {13, 90}}, {0, 126, 234}, 324},
        {"a text ending a gap short of the next column", {{0, 30}, {7, 102}, {13, 90}}, {0, 126, 234}, 324},
        {"one character more: the next whole unit", {{0, 30}, {7, 108}, {13, 90}}, {0, 126, 252}, 342},
        {"a wide first column moves every one after it", {{0, 300}, {7, 10}, {13, 10}}, {0, 306, 324}, 334},
        {"an empty column keeps its place", {{0, 0}, {2, 0}}, {0, 36}, 36},
    };
    for (const auto& c : cases) {
        const Placement p = place(c.columns, 18, 6);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(p.extent, c.extent) << c.what;
    }
}

TEST(ReportColumns, TheLargestSizeThatFitsInQuarterPoints)
{
    auto widerThan = [](double limit) { return [limit](double points) { return points * 10 <= limit; }; };
    EXPECT_EQ(largestSize(10, 5, widerThan(200)), 10.0);
    EXPECT_EQ(largestSize(10, 5, widerThan(73)), 7.25);
    EXPECT_EQ(largestSize(10, 5, widerThan(50)), 5.0);
    EXPECT_EQ(largestSize(10, 5, widerThan(49.9)), std::nullopt);
    EXPECT_EQ(largestSize(10, 1, widerThan(49.9)), 4.75);
}

}   // namespace
