// The settings table: what is written reads back as it was, a missing or
// damaged value takes its start value, and the Default button's values.

#include "app/PrefReader.h"
#include "app/SettingsTable.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace {

using Store = QHash<QString, QString>;

// Reads settings from a plain hash through the same PrefReader path the program uses. A missing
// key returns the fallback that SettingsTable::read passes, which is how start values are reached.
// QLocale::c() is the default so the symbols of an empty store do not depend on the machine's
// locale.
ProgramSettings readFrom(const Store& store, const QLocale& locale = QLocale::c())
{
    PrefReader prefs([&](const QString& key, const QString& fallback) { return store.value(key, fallback); });
    return SettingsTable::read(prefs, locale);
}

// Gathers the pairs SettingsTable::writes yields into a hash. A key written twice keeps only its
// last value, so a repeat shows up as a smaller store.
Store storeOf(const ProgramSettings& s)
{
    Store store;
    for (const auto& [key, value] : SettingsTable::writes(s))
        store.insert(key, value);
    return store;
}

TEST(SettingsTable, EveryRowHoldsOneSettingUnderItsOwnKey)
{
    QSet<QString> keys;
    for (const SettingsTable::Setting& row : SettingsTable::settings()) {
        // Each row must point at exactly one ProgramSettings member. The bool comparisons add up
        // as 0 or 1, so the sum counts the non-null pointers.
        const int members =
            (row.flag != nullptr) + (row.whole != nullptr) + (row.rate != nullptr) + (row.symbol != nullptr);
        EXPECT_EQ(members, 1) << row.key;
        // Keys are upper-cased before they go into the set. Two rows that differ only in case then
        // count once, and the set comes out smaller than the table.
        keys.insert(QString::fromLatin1(row.key).toUpper());
    }
    EXPECT_EQ(keys.size(), qsizetype(SettingsTable::settings().size()));
}

TEST(SettingsTable, SixteenKeysInOrderWithTheirTexts)
{
    ProgramSettings s;
    s.arc = 6;
    s.taxRate = 6.875;
    s.symbols = {",", " ", QString::fromUtf8("\u20AC")};
    s.bold = true;
    s.flDecimalPlaces = -1;
    s.barOct = false;
    // The order of the sixteen pairs is fixed. Numbers are written as plain decimal text (6.875
    // stays 6.875) and flags as True or False. Flags not set above are written at their start
    // values, which is why ShowItemCount and the other bars read True.
    const QList<QPair<QString, QString>> expected = {
        {"ArcCorners", "6"},
        {"TaxRate", "6.875"},
        {"DecimalSymbol", ","},
        {"ThousandSymbol", " "},
        {"CurrencySymbol", QString::fromUtf8("\u20AC")},
        {"BoldButtonText", "True"},
        {"ShowItemCount", "True"},
        {"FlDecimalPlaces", "-1"},
        {"PrintLoanSchedule", "True"},
        {"PrintLoanPieChart", "True"},
        {"RubberViews", "True"},
        {"CheckForUpdates", "True"},
        {"NumberBarDec", "True"},
        {"NumberBarHex", "True"},
        {"NumberBarBin", "True"},
        {"NumberBarOct", "False"},
    };
    EXPECT_EQ(SettingsTable::writes(s), expected);
}

TEST(SettingsTable, WhatIsWrittenReadsBackAsItWas)
{
    ProgramSettings a;
    ProgramSettings b;
    // b moves arc, tax rate and places to one end of their ranges and flips every flag from its
    // start; c then moves the same three to the other end. Each value must survive a write and
    // read at its limits.
    b.arc = 0;
    b.taxRate = -6.875;
    b.symbols = {QStringLiteral(","), QStringLiteral(" "), QString::fromUtf8("\u20AC")};
    b.flDecimalPlaces = 99;
    b.bold = true;
    b.showItems = b.printSchedule = b.printCharts = b.rubberViews = b.checkForUpdates = false;
    b.barDec = b.barHex = b.barBin = false;
    b.barOct = true;
    ProgramSettings c = b;
    c.arc = 999;
    c.taxRate = 1000;
    c.flDecimalPlaces = 0;
    for (const ProgramSettings& s : {a, b, c}) {
        const Store store = storeOf(s);
        // Sixteen entries show that no two settings share a key in the round trip.
        EXPECT_EQ(store.size(), 16);
        EXPECT_EQ(readFrom(store), s);
    }
}

TEST(SettingsTable, MissingOrDamagedValuesTakeTheirStartValues)
{
    const ProgramSettings start;
    EXPECT_EQ(start.arc, 6);
    EXPECT_EQ(start.taxRate, 0);
    EXPECT_EQ(start.flDecimalPlaces, 16);
    EXPECT_TRUE(start.showItems && start.barDec && start.barHex && start.barBin && start.checkForUpdates);
    EXPECT_FALSE(start.barOct || start.bold);

    // An empty store: the start values, the symbols the locale's.
    const QLocale german(QLocale::German, QLocale::Germany);
    // With nothing stored, the three symbols come from the locale passed in (German here), not
    // from QLocale::c().
    ProgramSettings fresh = start;
    fresh.symbols = {german.decimalPoint(), german.groupSeparator(), german.currencySymbol()};
    EXPECT_EQ(readFrom({}, german), fresh);

    // clang-format off
    const struct { const char* key; const char* text; int arc; double rate; int places; } rows[] = {
        {"ArcCorners", "1000", 6, 0, 16},
        {"ArcCorners", "-1", 6, 0, 16},
        {"ArcCorners", "12abc", 6, 0, 16},
        {"ArcCorners", "12.9", 12, 0, 16},
        {"TaxRate", "1e999", 6, 0, 16},
        {"TaxRate", "-1000.5", 6, 0, 16},
        {"TaxRate", "7.25", 6, 7.25, 16},
        {"FlDecimalPlaces", "100", 6, 0, 16},
        {"FlDecimalPlaces", "-10", 6, 0, 16},
        {"FlDecimalPlaces", "-3", 6, 0, 0},   // fewer than no places are none
        {"FlDecimalPlaces", "4", 6, 0, 4},
    };
    // clang-format on
    for (const auto& r : rows) {
        // Each row stores one key alone. Text out of range or not wholly numeric falls back to the
        // start value. "12.9" for ArcCorners reads as 12, and "-3" places reads as 0.
        const ProgramSettings s = readFrom({{QString::fromLatin1(r.key), QString::fromLatin1(r.text)}});
        EXPECT_EQ(s.arc, r.arc) << r.key << " " << r.text;
        EXPECT_EQ(s.taxRate, r.rate) << r.key << " " << r.text;
        EXPECT_EQ(s.flDecimalPlaces, r.places) << r.key << " " << r.text;
    }

    // Symbols that break the symbol rule are repaired.
    const ProgramSettings same = readFrom({{QStringLiteral("DecimalSymbol"), QStringLiteral(",")},
                                           {QStringLiteral("ThousandSymbol"), QStringLiteral(",")}});
    // Decimal and thousands both set to "," break the symbol rule, so the read changes one of
    // them.
    EXPECT_NE(same.symbols.decimal, same.symbols.thousands);
}

TEST(SettingsTable, TheOlderUpdateKeyDecides)
{
    const QString now = QStringLiteral("CheckForUpdates");
    const QString older = QStringLiteral("CheckForUpdate");
    // When both keys are present, the older CheckForUpdate key wins in either direction. With only
    // the newer key, its own False is used.
    EXPECT_FALSE(readFrom({{now, QStringLiteral("True")}, {older, QStringLiteral("False")}}).checkForUpdates);
    EXPECT_TRUE(readFrom({{now, QStringLiteral("False")}, {older, QStringLiteral("True")}}).checkForUpdates);
    EXPECT_FALSE(readFrom({{now, QStringLiteral("False")}}).checkForUpdates);
}

TEST(SettingsTable, TheDefaultButtonSetsAllButTheItemCount)
{
    ProgramSettings shown;
    shown.arc = 12;
    shown.taxRate = 8.25;
    shown.symbols = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    shown.flDecimalPlaces = 3;
    shown.bold = true;
    shown.rubberViews = shown.printSchedule = shown.printCharts = shown.checkForUpdates = false;
    shown.barDec = shown.barHex = shown.barBin = shown.barOct = false;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // For both states of the item count, the button keeps that flag as shown. Every other field
    // goes to its start value, with the locale's symbols and octal turned on.
    for (bool items : {true, false}) {
        shown.showItems = items;
        ProgramSettings want;
        want.symbols = {us.decimalPoint(), us.groupSeparator(), us.currencySymbol()};
        want.barOct = true;   // Default turns octal on, which starts off
        want.showItems = items;
        EXPECT_EQ(SettingsTable::defaultButton(shown, us), want) << items;
    }
}

}   // namespace
