/*
 * Turns elapsed microseconds into the stopwatch text, with negative input read as zero. Hours do
 * not wrap, so 90000 s gives "25:00:00:00"; the hundredths are the last two digits of the rounded
 * seconds, so 1.234567 s gives "23".
 */
#include "mainwindow/stopwatch/StopwatchText.h"

namespace StopwatchText {

QString format(std::int64_t elapsedMicroseconds)
{
    const std::int64_t micros = elapsedMicroseconds < 0 ? 0 : elapsedMicroseconds;
    const double seconds = double(micros) / 1'000'000.0;
    const QString hundredths = QString::number(seconds, 'f', 2).right(2);
    const std::int64_t whole = micros / 1'000'000;
    const std::int64_t h = whole / 3600;
    const std::int64_t m = (whole / 60) % 60;
    const std::int64_t s = whole % 60;
    auto two = [](std::int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s) + QLatin1Char(':') + hundredths;
}

}   // namespace StopwatchText
