#include "mainwindow/shell/ShellPrefs.h"

#include "app/App.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A symbol that holds a digit or the minus sign, or is made only of the
// letters A to F (the digits of a hexadecimal number), would be stripped out
// of numbers read.
bool holdsDigit(const QString& symbol)
{
    if (symbol.contains(QLatin1Char('-')))
        return true;
    const QList<uint> codePoints = symbol.toUcs4();
    if (std::any_of(codePoints.begin(), codePoints.end(), [](uint c) { return QChar::isDigit(char32_t(c)); }))
        return true;
    return !codePoints.isEmpty() && std::all_of(codePoints.begin(), codePoints.end(), [](uint c) {
        return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

}  // namespace

bool ShellPrefs::boolean(const QString& key, bool current)
{
    return mApp.GetPrefs(key, boolText(current)) == QLatin1String("True");
}

std::int64_t ShellPrefs::whole(const QString& key, std::int64_t current)
{
    return leadingWhole(mApp.GetPrefs(key, QString::number(current)));
}

QString ShellPrefs::boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

double ShellPrefs::leadingNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(m.captured(1), &ok);
    return ok && std::isfinite(v) ? v : 0;
}

std::int64_t ShellPrefs::leadingWhole(const QString& text)
{
    const double v = std::trunc(leadingNumber(text));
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
    return 8;
}

void ShellPrefs::repairSymbols(QString& decimal, QString& thousands, const QLocale& locale)
{
    const QString localeDecimal = locale.decimalPoint();
    QString localeGroup = locale.groupSeparator();
    if (localeGroup == localeDecimal || localeGroup.isEmpty())
        localeGroup = localeDecimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    // A digit as a symbol is as damaged as an empty one.
    if (holdsDigit(decimal))
        decimal.clear();
    if (holdsDigit(thousands))
        thousands.clear();
    if (decimal == thousands) {
        decimal = localeDecimal;
        thousands = localeGroup;
        return;
    }
    if (decimal.isEmpty())
        decimal = localeDecimal;
    if (thousands.isEmpty())
        thousands = localeGroup;
    if (decimal == thousands) {
        decimal = localeDecimal;
        thousands = localeGroup;
    }
}

void ShellPrefs::repairCurrency(QString& currency, const QString& decimal, const QString& thousands,
                                const QLocale& locale)
{
    auto clashes = [&](const QString& symbol) {
        if (symbol.isEmpty())
            return false;
        return symbol == decimal || symbol == thousands || holdsDigit(symbol);
    };
    if (!clashes(currency))
        return;
    currency = locale.currencySymbol();
    if (clashes(currency))
        currency.clear();
}
