/*
 * Reads preferences through App, passing the current value as text as the default, and parses the
 * result. The static helpers turn damaged text into usable values: a leading number truncated and
 * held within 64 bits, a base limited to four values, and decimal, grouping and currency symbols
 * repaired against the locale.
 */
#include "mainwindow/shell/ShellPrefs.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/PrefText.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool ShellPrefs::boolean(const QString& key, bool current)
{
    // The comparison is exact and case-sensitive, so "true" or "1" reads false.
    return mApp.GetPrefs(key, PrefText::boolText(current)) == QLatin1String("True");
}

std::int64_t ShellPrefs::whole(const QString& key, std::int64_t current)
{
    return leadingWhole(mApp.GetPrefs(key, QString::number(current)));
}

std::int64_t ShellPrefs::leadingWhole(const QString& text)
{
    const double v = std::trunc(PrefText::leadingNumber(text));
    // 9.2e18 is just below the int64 maximum, so larger magnitudes are held at the limits rather
    // than cast out of range.
    constexpr double kMax = 9.2e18;
    if (v > kMax)
        return std::numeric_limits<std::int64_t>::max();
    if (v < -kMax)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

int ShellPrefs::normalisedBase(const QString& text)
{
    const std::int64_t base = leadingWhole(text);
    if (base == 10 || base == 16 || base == 2)
        return int(base);
    // Every other value, 3 or a damaged one as much as 8, gives 8.
    return 8;
}

void ShellPrefs::repairSymbols(QString& decimal, QString& thousands, const QLocale& locale)
{
    const QString localeDecimal = locale.decimalPoint();
    QString localeGroup = locale.groupSeparator();
    if (localeGroup == localeDecimal || localeGroup.isEmpty())
        localeGroup = localeDecimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    // A symbol that breaks numbers is as damaged as an empty one.
    if (Globals::symbolBreaksNumbers(decimal))
        decimal.clear();
    if (Globals::symbolBreaksNumbers(thousands))
        thousands.clear();
    // Two equal symbols, both empty included, reset both to the locale's.
    if (decimal == thousands) {
        decimal = localeDecimal;
        thousands = localeGroup;
        return;
    }
    if (decimal.isEmpty())
        decimal = localeDecimal;
    if (thousands.isEmpty())
        thousands = localeGroup;
    // Filling one in can itself make them equal (decimal "," kept, empty grouping filled with
    // ","), so both are reset.
    if (decimal == thousands) {
        decimal = localeDecimal;
        thousands = localeGroup;
    }
}

void ShellPrefs::repairCurrency(QString& currency, const QString& decimal, const QString& thousands,
                                const QLocale& locale)
{
    auto clashes = [&](const QString& symbol) {
        // An empty currency never clashes, so having no symbol is kept as it is.
        if (symbol.isEmpty())
            return false;
        return symbol == decimal || symbol == thousands || Globals::symbolBreaksNumbers(symbol);
    };
    if (!clashes(currency))
        return;
    currency = locale.currencySymbol();
    // When the locale's own symbol clashes as well, the currency is left empty.
    if (clashes(currency))
        currency.clear();
}
