#pragma once

// The stopwatch's time text: hours, minutes, seconds and hundredths joined
// by ":", each of at least two digits ("00:01:05:40").  The hundredths are
// the elapsed seconds rounded to two places while the seconds are cut, so
// 59.996 s reads "00:00:59:00".

#include <QString>

#include <cstdint>

namespace StopwatchText {

QString format(std::int64_t elapsedMicroseconds);

}   // namespace StopwatchText
