/*
 * Builds the sixteen settings' rows at compile time with four helpers, one per stored form, and
 * drives every use of ProgramSettings from them. Each function walks the rows in order, switches
 * on the row's kind and reaches the member through the row's member pointer. setStart fills start
 * values, read replaces a fresh ProgramSettings row by row from the store, writes turns each
 * member into its key and stored text, and defaultButton overwrites the rows marked Set. Since the
 * ProgramSettings constructor runs setStart, any ProgramSettings begins at start values.
 */
#include "app/SettingsTable.h"

#include "app/PrefText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace SettingsTable {

namespace {

using PS = ProgramSettings;
using Symbols = SymbolRule::Symbols;

// A flag's start and reset are kept as 0 or 1 in the row's double fields, and readers turn them
// back into bool by comparing with 0.
constexpr Setting flag(const char* key, bool PS::*member, bool start, bool reset, Default onDefault = Default::Set)
{
    Setting s{key, Kind::Flag};
    s.flag = member;
    s.start = start;
    s.reset = reset;
    s.onDefault = onDefault;
    return s;
}

// `atLeast` may lie above `min`: FlDecimalPlaces accepts -9 from the store but reads it as 0.
constexpr Setting whole(const char* key, int PS::*member, int start, int min, int max, int atLeast, int reset)
{
    Setting s{key, Kind::Whole};
    s.whole = member;
    s.start = start;
    s.min = min;
    s.max = max;
    s.atLeast = atLeast;
    s.reset = reset;
    return s;
}

// A rate's `atLeast` is its `min`, so no value in its range is raised.
constexpr Setting rate(const char* key, double PS::*member, double start, double min, double max, double reset)
{
    Setting s{key, Kind::Rate};
    s.rate = member;
    s.start = start;
    s.min = min;
    s.max = max;
    s.atLeast = min;
    s.reset = reset;
    return s;
}

// Only the start text is set: the Default button gives a symbol the locale's, so its `reset` stays
// 0.
constexpr Setting symbol(const char* key, QString Symbols::*member, const char* start)
{
    Setting s{key, Kind::Symbol};
    s.symbol = member;
    s.startSymbol = start;
    return s;
}

constexpr Setting olderKey(Setting s, const char* older)
{
    s.olderKey = older;
    return s;
}

// The ranges the settings window's fields can hold: three digits of arc,
// two characters of places ("-9" to "99"; fewer than no places are none),
// and a tax rate of up to a thousand percent either way.  A stored value
// outside them is damage.
// clang-format off
constexpr std::array<Setting, 16> kSettings{{
    whole("ArcCorners", &PS::arc, 6, 0, 999, 0, 6),
    rate("TaxRate", &PS::taxRate, 0, -1000, 1000, 0),
    symbol("DecimalSymbol", &Symbols::decimal, "."),
    symbol("ThousandSymbol", &Symbols::thousands, ","),
    symbol("CurrencySymbol", &Symbols::currency, "$"),
    flag("BoldButtonText", &PS::bold, false, false),
    flag("ShowItemCount", &PS::showItems, true, true, Default::Kept),
    whole("FlDecimalPlaces", &PS::flDecimalPlaces, 16, -9, 99, 0, 16),
    flag("PrintLoanSchedule", &PS::printSchedule, true, true),
    flag("PrintLoanPieChart", &PS::printCharts, true, true),
    flag("RubberViews", &PS::rubberViews, true, true),
    // A stored "CheckForUpdate" row, the key's older spelling, decides.
    olderKey(flag("CheckForUpdates", &PS::checkForUpdates, true, true), "CheckForUpdate"),
    flag("NumberBarDec", &PS::barDec, true, true),
    flag("NumberBarHex", &PS::barHex, true, true),
    flag("NumberBarBin", &PS::barBin, true, true),
    // Octal starts off, but Default turns it on like the other three.
    flag("NumberBarOct", &PS::barOct, false, true),
}};
// clang-format on

QString localeSymbol(QString Symbols::*member, const QLocale& locale)
{
    if (member == &Symbols::decimal)
        return locale.decimalPoint();
    if (member == &Symbols::thousands)
        return locale.groupSeparator();
    // Any member other than decimal and thousands is taken as the currency symbol.
    return locale.currencySymbol();
}

}   // namespace

std::span<const Setting> settings() { return kSettings; }

void setStart(ProgramSettings& s)
{
    for (const Setting& row : kSettings) {
        switch (row.kind) {
        case Kind::Flag: s.*row.flag = row.start != 0; break;
        case Kind::Whole: s.*row.whole = int(row.start); break;
        case Kind::Rate: s.*row.rate = row.start; break;
        // The start text, not the locale's: only read and defaultButton turn to the locale.
        case Kind::Symbol: s.symbols.*row.symbol = QString::fromUtf8(row.startSymbol); break;
        }
    }
}

ProgramSettings read(PrefReader& prefs, const QLocale& locale)
{
    ProgramSettings s;
    for (const Setting& row : kSettings) {
        const QString key = QString::fromLatin1(row.key);
        switch (row.kind) {
        case Kind::Flag:
            s.*row.flag = prefs.boolean(key, row.start != 0);
            // The older key is read with the value just read as its fallback, so a stored older
            // row wins and a missing one changes nothing: CheckForUpdates "True" with
            // CheckForUpdate "False" reads false.
            if (row.olderKey)
                s.*row.flag = prefs.boolean(QString::fromLatin1(row.olderKey), s.*row.flag);
            break;
        case Kind::Whole:
            // The start value is what a missing or out-of-range value reads as; a value in range
            // below atLeast then counts as atLeast: FlDecimalPlaces stored as "-3" lies within
            // -9..99 and becomes max(0, -3) = 0.
            s.*row.whole = int(std::max<std::int64_t>(
                std::int64_t(row.atLeast),
                prefs.wholeInRange(key, std::int64_t(row.min), std::int64_t(row.max), std::int64_t(row.start))));
            break;
        case Kind::Rate: s.*row.rate = prefs.number(key, row.min, row.max, row.start); break;
        // A missing symbol takes the locale's, not startSymbol.
        case Kind::Symbol: s.symbols.*row.symbol = prefs.text(key, localeSymbol(row.symbol, locale)); break;
        }
    }
    // A stored symbol that breaks the symbol rule takes the locale's.
    s.symbols = SymbolRule::repaired(s.symbols, QLocale());
    return s;
}

QList<QPair<QString, QString>> writes(const ProgramSettings& s)
{
    QList<QPair<QString, QString>> out;
    out.reserve(qsizetype(kSettings.size()));
    for (const Setting& row : kSettings) {
        QString text;
        switch (row.kind) {
        // The stored forms Kind describes: "True" or "False", and number text with "." as the
        // point.
        case Kind::Flag: text = PrefText::boolText(s.*row.flag); break;
        case Kind::Whole: text = QString::number(s.*row.whole); break;
        case Kind::Rate: text = PrefText::numberText(s.*row.rate); break;
        // Symbols are written as they are held; the symbol rule is applied only when they are read
        // at start-up.
        case Kind::Symbol: text = s.symbols.*row.symbol; break;
        }
        out.append({QString::fromLatin1(row.key), text});
    }
    return out;
}

ProgramSettings defaultButton(const ProgramSettings& shown, const QLocale& locale)
{
    ProgramSettings s = shown;
    for (const Setting& row : kSettings) {
        // Kept rows (ShowItemCount) keep what `shown` holds.
        if (row.onDefault == Default::Kept)
            continue;
        switch (row.kind) {
        case Kind::Flag: s.*row.flag = row.reset != 0; break;
        case Kind::Whole: s.*row.whole = int(row.reset); break;
        case Kind::Rate: s.*row.rate = row.reset; break;
        // Symbols take the given locale's, whatever the row's start text.
        case Kind::Symbol: s.symbols.*row.symbol = localeSymbol(row.symbol, locale); break;
        }
    }
    return s;
}

}   // namespace SettingsTable

// read builds on this: it starts from the start values, then replaces every member.
ProgramSettings::ProgramSettings() { SettingsTable::setStart(*this); }
