// The stored first payment date, with its full year, and the century of a
// two-digit year in older texts.

#include "loans/profiles/LoanDate.h"

#include <gtest/gtest.h>

TEST(LoanDate, StoredTextsReadBackAsTheirDates)
{
    const struct {
        const char* text;
        int reference;
        QDate date;
    } rows[] = {
        {"3/1/24", 2024, QDate(2024, 3, 1)},
        {"12/31/99", 2024, QDate(1999, 12, 31)},
        {"9/30/21", 2021, QDate(2021, 9, 30)},
        {"1/15/43", 2024, QDate(2043, 1, 15)},   // 19 years ahead
        {"1/15/44", 2024, QDate(1944, 1, 15)},   // 80 years back
        {"1/15/44", 2025, QDate(2044, 1, 15)},   // the window moves with the year
        {"6/1/00", 2024, QDate(2000, 6, 1)},
        {"06/01/2054", 2024, QDate(2054, 6, 1)},   // four digits stand as written
        {" 2/29/24 ", 2024, QDate(2024, 2, 29)},
        {"12/14/2050", 2026, QDate(2050, 12, 14)},
        {"12/14/50", 2026, QDate(1950, 12, 14)},   // an older profile: the century rule
        {"6/1/1990", 2026, QDate(1990, 6, 1)},
        {"1/1/1601", 2026, QDate(1601, 1, 1)},
        {"12/31/9999", 2026, QDate(9999, 12, 31)},
    };
    for (const auto& r : rows)
        EXPECT_EQ(LoanDate::parse(QString::fromLatin1(r.text), r.reference), r.date) << r.text;
}

TEST(LoanDate, OtherTextsAreNoDate)
{
    for (const char* text : {"", "x", "2/30/24", "13/1/24", "0/1/24", "3/1/024", "3-1-24", "3/1", "3/1/24 extra",
                             "2024-03-01", "3/1/2", "12/31/1600", "1/1/0050", "1/1/10000"})
        EXPECT_FALSE(LoanDate::parse(QString::fromLatin1(text), 2024).isValid()) << text;
}

TEST(LoanDate, AProfileKeepsTheFullYearAndReadsItBack)
{
    const struct {
        QDate date;
        const char* text;
    } rows[] = {
        {QDate(2050, 12, 14), "12/14/2050"}, {QDate(1990, 6, 1), "6/1/1990"},     {QDate(2024, 3, 1), "3/1/2024"},
        {QDate(1601, 1, 1), "1/1/1601"},     {QDate(9999, 12, 31), "12/31/9999"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(LoanDate::storedText(r.date), QString::fromLatin1(r.text));
        // Whatever the year it is read in.
        for (int reference : {1990, 2026, 2090})
            EXPECT_EQ(LoanDate::parse(LoanDate::storedText(r.date), reference), r.date)
                << r.text << " in " << reference;
    }
}
