#include "settings/OptionsLogic.h"

#include "app/Globals.h"
#include "app/PrefText.h"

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

}  // namespace

int readInteger(const QString& text)
{
    const double whole = std::trunc(PrefText::leadingNumber(text));
    if (whole >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(whole);
}

QString numberText(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

int characterCount(const QString& text)
{
    return int(text.toUcs4().size());
}

QString takeSymbol(const QString& fieldText, const QString& current)
{
    return characterCount(fieldText) == 1 ? fieldText : current;
}

SymbolCheck checkSymbols(const Symbols& symbols)
{
    auto name = [](SymbolRule::Field field) {
        switch (field) {
        case SymbolRule::Field::Decimal: return kDecimalName;
        case SymbolRule::Field::Thousands: return kThousandsName;
        case SymbolRule::Field::Currency: break;
        }
        return kCurrencyName;
    };
    const SymbolRule::Finding finding = SymbolRule::check(symbols);
    if (finding.ok())
        return {};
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
                              "Please choose another symbol.").arg(check.first);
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
                              "Please choose a different one.").arg(check.first, check.second);
    case SymbolProblem::None:
        break;
    }
    return {};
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
    f.taxRate = numberText(s.taxRate);
    f.arc = QString::number(s.arc);
    f.thousands = s.symbols.thousands;
    f.decimal = s.symbols.decimal;
    f.currency = s.symbols.currency;
    f.places = QString::number(s.flDecimalPlaces);
    for (const auto& [mark, setting] : kMarks)
        f.*mark = s.*setting;
    return f;
}

void applyDefaults(Fields& f, const QLocale& locale)
{
    f.thousands = locale.groupSeparator();
    f.decimal = locale.decimalPoint();
    f.currency = locale.currencySymbol();
    f.taxRate.clear();
    f.arc = QStringLiteral("6");
    f.places = QStringLiteral("16");
    f.dec = f.hex = f.bin = f.oct = true;
    f.rubberViews = true;
    f.bold = false;
    f.printSchedule = f.printCharts = true;
    f.updates = true;
}

Settings settingsFrom(const Fields& f, const Settings& current)
{
    Settings s;
    s.arc = readInteger(f.arc);
    s.taxRate = PrefText::leadingNumber(f.taxRate);
    s.symbols.decimal = takeSymbol(f.decimal, current.symbols.decimal);
    s.symbols.thousands = takeSymbol(f.thousands, current.symbols.thousands);
    s.symbols.currency = takeSymbol(f.currency, current.symbols.currency);
    s.flDecimalPlaces = readInteger(f.places);
    for (const auto& [mark, setting] : kMarks)
        s.*setting = f.*mark;
    return s;
}

QList<QPair<QString, QString>> preferenceWrites(const Settings& s)
{
    return {
        {QStringLiteral("ArcCorners"), QString::number(s.arc)},
        {QStringLiteral("TaxRate"), numberText(s.taxRate)},
        {QStringLiteral("DecimalSymbol"), s.symbols.decimal},
        {QStringLiteral("ThousandSymbol"), s.symbols.thousands},
        {QStringLiteral("CurrencySymbol"), s.symbols.currency},
        {QStringLiteral("BoldButtonText"), PrefText::boolText(s.bold)},
        {QStringLiteral("ShowItemCount"), PrefText::boolText(s.showItems)},
        {QStringLiteral("FlDecimalPlaces"), QString::number(s.flDecimalPlaces)},
        {QStringLiteral("PrintLoanSchedule"), PrefText::boolText(s.printSchedule)},
        {QStringLiteral("PrintLoanPieChart"), PrefText::boolText(s.printCharts)},
        {QStringLiteral("RubberViews"), PrefText::boolText(s.rubberViews)},
        {QStringLiteral("CheckForUpdates"), PrefText::boolText(s.checkForUpdates)},
        {QStringLiteral("NumberBarDec"), PrefText::boolText(s.barDec)},
        {QStringLiteral("NumberBarHex"), PrefText::boolText(s.barHex)},
        {QStringLiteral("NumberBarBin"), PrefText::boolText(s.barBin)},
        {QStringLiteral("NumberBarOct"), PrefText::boolText(s.barOct)},
    };
}

}  // namespace OptionsLogic
