/*
 * `PrefReader` parses stored preference text through an injected reader function. The getters that
 * take a current value pass it as text for a missing key, and that text parses back to the current
 * value. The range getters pass an empty fallback, which fails `numberInRange`'s match and yields
 * `fallback`.
 */
#include "app/PrefReader.h"

#include "app/PrefText.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool PrefReader::boolean(const QString& key, bool current)
{
    return mRead(key, PrefText::boolText(current)) == QLatin1String("True");
}

std::int64_t PrefReader::whole(const QString& key, std::int64_t current)
{
    return leadingWhole(mRead(key, QString::number(current)));
}

double PrefReader::number(const QString& key, double min, double max, double fallback)
{
    return PrefText::numberInRange(mRead(key, QString()), min, max).value_or(fallback);
}

std::int64_t PrefReader::wholeInRange(const QString& key, std::int64_t min, std::int64_t max, std::int64_t fallback)
{
    // The range is widened by one on each side so that a fraction can pass before truncation. With
    // max 5, "5.7" passes, truncates to 5 and is kept.
    const std::optional<double> v = PrefText::numberInRange(mRead(key, QString()), double(min) - 1, double(max) + 1);
    if (!v)
        return fallback;
    const auto whole = std::int64_t(std::trunc(*v));
    return whole >= min && whole <= max ? whole : fallback;
}

std::int64_t PrefReader::leadingWhole(const QString& text)
{
    const double v = std::trunc(PrefText::leadingNumber(text));
    // 9.2e18 lies below the int64 maximum, about 9.223e18, so casting any value within ±kMax stays
    // in range.
    constexpr double kMax = 9.2e18;
    if (v > kMax)
        return std::numeric_limits<std::int64_t>::max();
    if (v < -kMax)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

int PrefReader::normalisedBase(const QString& text)
{
    const std::int64_t base = leadingWhole(text);
    if (base == 10 || base == 16 || base == 2)
        return int(base);
    return 8;
}
