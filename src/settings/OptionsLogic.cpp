/*
 * Converts between the settings in force and the dialog's six field texts and ten check marks, and
 * reads and checks what was typed. fieldsFrom and settingsFrom run opposite ways over the same
 * fields and the kMarks table; applyDefaults goes through both, with the settings table's Default
 * values in between. A tax rate may use the decimal symbol in force or the one just chosen, so
 * symbols are read first.
 */
#include "settings/OptionsLogic.h"

#include "app/PrefText.h"
#include "app/SettingsTable.h"

#include <QChar>
#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace OptionsLogic {

namespace {

const QString kDecimalName = QStringLiteral("Decimal Separator");
const QString kThousandsName = QStringLiteral("Thousands Separator");
const QString kCurrencyName = QStringLiteral("Currency Symbol");

}   // namespace

int readInteger(const QString& text)
{
    // Cut toward zero, then clamped: a leading number of 3e9 gives INT_MAX, -2.9 gives -2.
    const double whole = std::trunc(PrefText::leadingNumber(text));
    if (whole >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(whole);
}

// toUcs4 joins a surrogate pair into one code point, so a symbol outside the basic plane counts 1,
// not 2.
int characterCount(const QString& text) { return int(text.toUcs4().size()); }

QString takeSymbol(const QString& fieldText, const QString& current)
{
    // An empty field or one of two or more characters keeps the symbol in force rather than being
    // refused here.
    return characterCount(fieldText) == 1 ? fieldText : current;
}

SymbolCheck checkSymbols(const Symbols& symbols)
{
    auto name = [](SymbolRule::Field field) {
        switch (field) {
        case SymbolRule::Field::Decimal: return kDecimalName;
        case SymbolRule::Field::Thousands: return kThousandsName;
        // Breaks to the return below, which also names any value outside the three cases.
        case SymbolRule::Field::Currency: break;
        }
        return kCurrencyName;
    };
    const SymbolRule::Finding finding = SymbolRule::check(symbols);
    if (finding.ok())
        return {};
    // `second` stays empty except for Equal, whose finding names the other field of the clash.
    SymbolCheck check{finding.problem, name(finding.field), {}};
    if (finding.problem == SymbolProblem::Equal)
        check.second = name(finding.other);
    return check;
}

QString symbolMessage(const SymbolCheck& check)
{
    switch (check.problem) {
    case SymbolProblem::NumberCharacter:
        return QStringLiteral("The %1 cannot be or contain a character that numbers are written with: a digit "
                              "(0 to 9, or A to F, which are digits in hexadecimal), -, +, * or ^.  "
                              "Please choose another symbol.")
            .arg(check.first);
    case SymbolProblem::BlankDecimal:
        return QStringLiteral("The %1 cannot be a blank.  Please enter a symbol.").arg(check.first);
    case SymbolProblem::TooLong:
        return QStringLiteral("The %1 is too long.  Please choose a shorter symbol.").arg(check.first);
    case SymbolProblem::CurrencyInNumbers:
        return QStringLiteral("The %1 must hold at least one character that numbers are not written with "
                              "(such as $, \u20AC or a letter other than A to F).  Please choose another symbol.")
            .arg(check.first);
    case SymbolProblem::EmptyDecimal:
        return QStringLiteral("The %1 cannot be empty.  Please enter a symbol.").arg(check.first);
    case SymbolProblem::Equal:
        return QStringLiteral("The %1 and the %2 cannot be the same symbol.  "
                              "Please choose a different one.")
            .arg(check.first, check.second);
    // None has no notice and gives an empty string.
    case SymbolProblem::None: break;
    }
    return {};
}

QString taxRateText(double rate, const QString& decimal)
{
    QString text = PrefText::numberText(rate);
    // Every '.' becomes the user's symbol, so 7.5 with "," shows "7,5"; an empty symbol leaves
    // '.'.
    if (!decimal.isEmpty())
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

std::optional<double> readTaxRate(const QString& text, const Symbols& inForce, const Symbols& chosen)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    QStringList points;
    // Tried in this order; the first point matching at the current position is taken.
    for (const QString& p : {inForce.decimal, chosen.decimal})
        if (!p.isEmpty())
            points.append(p);
    // A rate is never grouped, so a "." in it is a point whatever the
    // grouping symbol is.
    points.append(QStringLiteral("."));

    // Sign, digits, at most one point, digits; nothing else.
    QString sign;
    QString whole;
    QString fraction;
    qsizetype i = 0;
    // Example: "-7,5" with "," in force gives sign "-", whole "7", fraction "5", read below as
    // "-7.5"; "1.2.3" fails at its second point, "+" alone has no digits, ".5" reads as "0.5".
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))
        sign = t.at(i++);
    bool point = false;
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (point ? fraction : whole) += c;
            ++i;
            continue;
        }
        const auto found = std::find_if(points.cbegin(), points.cend(),
                                        [&](const QString& p) { return QStringView(t).mid(i).startsWith(p); });
        // A blank, an "e", a grouping symbol or a second point makes the text no rate.
        if (point || found == points.cend())
            return std::nullopt;
        point = true;
        i += found->size();
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Missing parts become 0 and the point ".", so the C locale reads the text whatever the user's
    // locale.
    const QString plain = sign + (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') +
                          (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    const double rate = QLocale::c().toDouble(plain, &ok);
    // Digits enough to overflow a double are refused here.
    if (!ok || !std::isfinite(rate))
        return std::nullopt;
    return rate;
}

QString taxRateMessage(const QString& decimal)
{
    // The example uses the user's symbol, such as "7,5" with ",".
    return QStringLiteral("The Tax Rate must be a number, such as 7") + decimal +
           QStringLiteral("5.  Please correct it.");
}

// The ten check marks and the settings they show.
constexpr std::pair<bool Fields::*, bool Settings::*> kMarks[] = {
    {&Fields::dec, &Settings::barDec},
    {&Fields::hex, &Settings::barHex},
    {&Fields::bin, &Settings::barBin},
    {&Fields::oct, &Settings::barOct},
    {&Fields::rubberViews, &Settings::rubberViews},
    {&Fields::bold, &Settings::bold},
    {&Fields::showItems, &Settings::showItems},
    {&Fields::printSchedule, &Settings::printSchedule},
    {&Fields::printCharts, &Settings::printCharts},
    {&Fields::updates, &Settings::checkForUpdates},
};

Fields fieldsFrom(const Settings& s)
{
    Fields f;
    f.taxRate = taxRateText(s.taxRate, s.symbols.decimal);
    f.arc = QString::number(s.arc);
    f.thousands = s.symbols.thousands;
    f.decimal = s.symbols.decimal;
    f.currency = s.symbols.currency;
    f.places = QString::number(s.flDecimalPlaces);
    // fieldsFrom and settingsFrom both walk kMarks, so a mark listed there is copied both ways.
    for (const auto& [mark, setting] : kMarks)
        f.*mark = s.*setting;
    return f;
}

void applyDefaults(Fields& f, const QLocale& locale)
{
    // The marks Default leaves alone are read from the fields as they are.
    const Settings shown = settingsFrom(f, Settings());
    // Read over a default-constructed Settings, so a symbol field not holding one character falls
    // back to that default; defaultButton decides which of these values it keeps.
    f = fieldsFrom(SettingsTable::defaultButton(shown, locale));
    // The rate's field is emptied rather than showing 0, which OK reads as
    // the same rate.
    f.taxRate.clear();
}

Settings settingsFrom(const Fields& f, const Settings& current)
{
    // A member of Settings not assigned below keeps its default, not current's value.
    Settings s;
    s.arc = readInteger(f.arc);
    s.symbols.decimal = takeSymbol(f.decimal, current.symbols.decimal);
    s.symbols.thousands = takeSymbol(f.thousands, current.symbols.thousands);
    s.symbols.currency = takeSymbol(f.currency, current.symbols.currency);
    // Read after the symbols so the chosen decimal symbol is known; a text such as "7,5x" keeps
    // current's rate.
    s.taxRate = readTaxRate(f.taxRate, current.symbols, s.symbols).value_or(current.taxRate);
    s.flDecimalPlaces = readInteger(f.places);
    for (const auto& [mark, setting] : kMarks)
        s.*setting = f.*mark;
    return s;
}

}   // namespace OptionsLogic
