/*
 * Checks StopwatchText::format, which turns microseconds into hours:minutes:seconds:hundredths
 * with two digits per field and more for hours past 99.
 */
#include "mainwindow/stopwatch/StopwatchText.h"

#include <gtest/gtest.h>

TEST(StopwatchText, FormatsHoursMinutesSecondsHundredths)
{
    const struct {
        std::int64_t micros;
        const char* text;
    } cases[] = {
        {0, "00:00:00:00"},
        {10'000, "00:00:00:01"},
        {65'400'000, "00:01:05:40"},
        {3'600'000'000LL, "01:00:00:00"},
        {59'996'000, "00:00:59:00"},   // hundredths rounded, seconds cut
        {59'994'000, "00:00:59:99"},
        {3'599'990'000LL, "00:59:59:99"},
        {360'000'000'000LL, "100:00:00:00"},
        {-5, "00:00:00:00"},
    };
    // At 59,996,000 µs the seconds are cut to 59, while 99.6 hundredths round to 100 and show as
    // "00". Negative input shows as zero.
    for (const auto& c : cases)
        EXPECT_EQ(StopwatchText::format(c.micros), QString::fromLatin1(c.text)) << c.micros;
}
