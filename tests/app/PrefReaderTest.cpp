// Stored preference text turned into the main window's settings.

#include "app/PrefText.h"
#include "app/PrefReader.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// Reads a decimal prefix after leading spaces, exponent included ("1e2" is 100), and gives 0 for
// text without one, including "inf", "nan" and "0x1F".
TEST(PrefReader, LeadingNumberReadsThePrefixLikeTheStoreWrites)
{
    // clang-format off
    const struct { const char* text; double value; } rows[] = {
        {"6.875", 6.875}, {"8.25", 8.25}, {"4.9", 4.9}, {"  12abc", 12}, {"-3", -3},
        {"abc", 0}, {"", 0}, {".5", 0.5}, {"1e2", 100}, {"inf", 0}, {"nan", 0}, {"0x1F", 0},
    };
    // clang-format on
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(PrefText::leadingNumber(QString::fromLatin1(r.text)), r.value) << r.text;
}

// Truncates toward zero, and a value past the int64 range becomes the largest int64.
TEST(PrefReader, WholeNumbersAreTruncatedTowardZero)
{
    EXPECT_EQ(PrefReader::leadingWhole(QStringLiteral("4.9")), 4);
    EXPECT_EQ(PrefReader::leadingWhole(QStringLiteral("-4.9")), -4);
    EXPECT_EQ(PrefReader::leadingWhole(QStringLiteral("1e300")), std::numeric_limits<std::int64_t>::max());
}

// Keeps 2, 10 and 16, reading "16.0" as 16; everything else, including 8, empty text, words and
// negative values, becomes 8.
TEST(PrefReader, OnlyTwoTenAndSixteenAreKeptAsBases)
{
    // clang-format off
    const struct { const char* text; int base; } rows[] = {
        {"10", 10}, {"16", 16}, {"2", 2}, {"8", 8}, {"7", 8}, {"", 8}, {"hex", 8}, {"-16", 8}, {"16.0", 16},
    };
    // clang-format on
    for (const auto& r : rows)
        EXPECT_EQ(PrefReader::normalisedBase(QString::fromLatin1(r.text)), r.base) << r.text;
}

// Gives the value only when the whole text, apart from surrounding spaces, is one number between
// min and max; trailing text, overflow, nan and hex all give nullopt.
TEST(PrefReader, StoredNumbersAreUsedOnlyWhenWhollyNumbersInTheirRange)
{
    // clang-format off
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
    // clang-format on
    for (const auto& r : rows)
        EXPECT_EQ(PrefText::numberInRange(QString::fromLatin1(r.text), r.min, r.max), r.want) << r.text;
    // A hundred-digit text is refused even though its value is below max.
    EXPECT_EQ(PrefText::numberInRange(QString(100, QLatin1Char('1')), 0, 1e300), std::nullopt);
}

// The reader stands in for the preference store: a missing key gives the
// fallback the reader is asked with.
TEST(PrefReader, ReadsThroughTheReaderItIsGiven)
{
    const QHash<QString, QString> stored = {
        {QStringLiteral("On"), QStringLiteral("True")},  {QStringLiteral("Off"), QStringLiteral("False")},
        {QStringLiteral("One"), QStringLiteral("1")},    {QStringLiteral("Places"), QStringLiteral("4.9abc")},
        {QStringLiteral("Arc"), QStringLiteral("12")},   {QStringLiteral("Huge"), QStringLiteral("1000")},
        {QStringLiteral("Half"), QStringLiteral("2.5")}, {QStringLiteral("Damaged"), QStringLiteral("7 kg")},
    };
    QStringList asked;
    // Records each key asked for and hands back the stored text, or the fallback it is passed.
    PrefReader prefs([&](const QString& key, const QString& fallback) {
        asked << key;
        return stored.value(key, fallback);
    });

    EXPECT_TRUE(prefs.boolean(QStringLiteral("On"), false));
    EXPECT_FALSE(prefs.boolean(QStringLiteral("Off"), true));
    EXPECT_FALSE(prefs.boolean(QStringLiteral("One"), true));   // only "True" is true
    EXPECT_TRUE(prefs.boolean(QStringLiteral("Missing"), true));
    EXPECT_FALSE(prefs.boolean(QStringLiteral("Missing"), false));

    // whole reads the leading number of "4.9abc" and truncates it to 4, ignoring the trailing
    // text.
    EXPECT_EQ(prefs.whole(QStringLiteral("Places"), 2), 4);
    EXPECT_EQ(prefs.whole(QStringLiteral("Missing"), 2), 2);

    // wholeInRange falls back to 6 for a value out of range or for text that is not wholly a
    // number, as with "7 kg", and truncates "2.5" to 2.
    EXPECT_EQ(prefs.wholeInRange(QStringLiteral("Arc"), 0, 99, 6), 12);
    EXPECT_EQ(prefs.wholeInRange(QStringLiteral("Huge"), 0, 99, 6), 6);
    EXPECT_EQ(prefs.wholeInRange(QStringLiteral("Half"), 0, 99, 6), 2);
    EXPECT_EQ(prefs.wholeInRange(QStringLiteral("Damaged"), 0, 99, 6), 6);
    EXPECT_EQ(prefs.wholeInRange(QStringLiteral("Missing"), 0, 99, 6), 6);

    // number gives the stored value when it is in range, and the fallback otherwise.
    EXPECT_DOUBLE_EQ(prefs.number(QStringLiteral("Half"), 0, 10, 1), 2.5);
    EXPECT_DOUBLE_EQ(prefs.number(QStringLiteral("Huge"), 0, 10, 1), 1);
    EXPECT_DOUBLE_EQ(prefs.number(QStringLiteral("Missing"), 0, 10, 1), 1);

    // A missing key still reaches the reader, so the default comes back through its fallback.
    EXPECT_TRUE(asked.contains(QStringLiteral("Missing")));
}

}   // namespace
