// Stored preference text turned into the main window's settings.

#include "app/PrefText.h"
#include "mainwindow/shell/ShellPrefs.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellPrefs, LeadingNumberReadsThePrefixLikeTheStoreWrites)
{
    // leadingNumber reads the number at the start of the text after any spaces and ignores what
    // follows, so "  12abc" gives 12; text with no leading decimal number, and "inf", "nan" or
    // hex, gives 0.
    const struct { const char* text; double value; } rows[] = {
        {"6.875", 6.875}, {"8.25", 8.25}, {"4.9", 4.9}, {"  12abc", 12}, {"-3", -3},
        {"abc", 0}, {"", 0}, {".5", 0.5}, {"1e2", 100}, {"inf", 0}, {"nan", 0}, {"0x1F", 0},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(PrefText::leadingNumber(QString::fromLatin1(r.text)), r.value) << r.text;
}

TEST(ShellPrefs, WholeNumbersAreTruncatedTowardZero)
{
    EXPECT_EQ(ShellPrefs::leadingWhole(QStringLiteral("4.9")), 4);
    EXPECT_EQ(ShellPrefs::leadingWhole(QStringLiteral("-4.9")), -4);
    // A value past the range of a 64-bit integer comes back as its largest value rather than
    // overflowing.
    EXPECT_EQ(ShellPrefs::leadingWhole(QStringLiteral("1e300")), std::numeric_limits<std::int64_t>::max());
}

TEST(ShellPrefs, OnlyTwoTenAndSixteenAreKeptAsBases)
{
    // Every text other than 2, 10 or 16 falls back to 8; "16.0" still counts as 16, but "-16" does
    // not.
    const struct { const char* text; int base; } rows[] = {
        {"10", 10}, {"16", 16}, {"2", 2}, {"8", 8}, {"7", 8}, {"", 8}, {"hex", 8}, {"-16", 8}, {"16.0", 16},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ShellPrefs::normalisedBase(QString::fromLatin1(r.text)), r.base) << r.text;
}

TEST(ShellPrefs, StoredNumbersAreUsedOnlyWhenWhollyNumbersInTheirRange)
{
    // Unlike leadingNumber, trailing text, infinity and nan are refused here, and so is any value
    // outside min to max, such as "1000" against 999.
    const struct { const char* text; double min; double max; std::optional<double> want; } rows[] = {
        {"6", 0, 999, 6},
        {" 6.875 ", -1000, 1000, 6.875},
        {"-1", -9, 99, -1},
        {"1e2", 0, 999, 100},
        {"1000", 0, 999, std::nullopt},
        {"1e18", -9, 99, std::nullopt},
        {"-0.5", 0, 999, std::nullopt},
        {"12abc", 0, 999, std::nullopt},
        {"abc", 0, 999, std::nullopt},
        {"", 0, 999, std::nullopt},
        {"1e999", -1000, 1000, std::nullopt},
        {"nan", -1000, 1000, std::nullopt},
        {"0x1F", 0, 999, std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PrefText::numberInRange(QString::fromLatin1(r.text), r.min, r.max), r.want) << r.text;
    // A run of a hundred digits is refused even though its value, about 1.1e99, lies below 1e300.
    EXPECT_EQ(PrefText::numberInRange(QString(100, QLatin1Char('1')), 0, 1e300), std::nullopt);
}

}  // namespace
