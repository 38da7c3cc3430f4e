// Stored preference text turned into the main window's settings.

#include "app/PrefText.h"
#include "mainwindow/shell/ShellPrefs.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellPrefs, LeadingNumberReadsThePrefixLikeTheStoreWrites)
{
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
    EXPECT_EQ(ShellPrefs::leadingWhole(QStringLiteral("1e300")), std::numeric_limits<std::int64_t>::max());
}

TEST(ShellPrefs, OnlyTwoTenAndSixteenAreKeptAsBases)
{
    const struct { const char* text; int base; } rows[] = {
        {"10", 10}, {"16", 16}, {"2", 2}, {"8", 8}, {"7", 8}, {"", 8}, {"hex", 8}, {"-16", 8}, {"16.0", 16},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ShellPrefs::normalisedBase(QString::fromLatin1(r.text)), r.base) << r.text;
}

TEST(ShellPrefs, EmptyEqualOrDigitSymbolsFallBackToTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);   // "," and "."
    const struct { const char* dec; const char* thou; const char* wantDec; const char* wantThou; } rows[] = {
        {".", ",", ".", ","},
        {"'", " ", "'", " "},
        {"", ",", ",", "."},   // the locale's decimal would equal the grouping
        {".", "", ",", "."},
        {".", ".", ",", "."},
        {"", "", ",", "."},
        {"", "'", ",", "'"},
        {"5", ",", ",", "."},  // a digit would be stripped out of every number read
        {".", "0", ",", "."},
        {"E", ",", ",", "."},  // a hexadecimal digit as well
        {".", "b", ",", "."},
        {".", "-", ",", "."},  // the minus sign would be stripped out of negative numbers
    };
    for (const auto& r : rows) {
        QString dec = QString::fromLatin1(r.dec);
        QString thou = QString::fromLatin1(r.thou);
        ShellPrefs::repairSymbols(dec, thou, german);
        EXPECT_EQ(dec, QString::fromLatin1(r.wantDec)) << r.dec << "|" << r.thou;
        EXPECT_EQ(thou, QString::fromLatin1(r.wantThou)) << r.dec << "|" << r.thou;
    }
}

// A stored currency symbol that equals the decimal or grouping symbol, or
// holds a digit, would be stripped out of every number read ("2.5" as 25).
TEST(ShellPrefs, ACurrencyClashingWithTheNumberSymbolsFallsBackToTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);   // "," "." and the euro sign
    const QString euro = german.currencySymbol();
    const struct { const char* currency; const char* dec; const char* thou; QString want; } rows[] = {
        {"$", ".", ",", QStringLiteral("$")},
        {"", ".", ",", QString()},
        {".", ".", ",", euro},
        {",", ".", ",", euro},
        {"5", ".", ",", euro},
        {"F", ".", ",", euro},
        {"CHF", ".", ",", QStringLiteral("CHF")},   // never part of a number
        {"-", ".", ",", euro},
        {"\xe2\x82\xac", "\xe2\x82\xac", ",", QString()},   // the locale's own clashes as well
    };
    for (const auto& r : rows) {
        QString currency = QString::fromUtf8(r.currency);
        ShellPrefs::repairCurrency(currency, QString::fromUtf8(r.dec), QString::fromUtf8(r.thou), german);
        EXPECT_EQ(currency, r.want) << r.currency << "|" << r.dec << "|" << r.thou;
    }
}

}  // namespace
