#pragma once

// How the main window turns stored preference text into its settings.
// The conversions are pure (QtCore only); ShellPrefs reads through App.

#include <QLocale>
#include <QString>

#include <cstdint>

class App;

class ShellPrefs {
public:
    explicit ShellPrefs(App& app) : mApp(app) {}

    // "True" is true, anything else false; a missing key gives `current`.
    bool boolean(const QString& key, bool current);
    // The leading number of the stored text, truncated toward zero; a missing
    // key gives `current`.
    std::int64_t whole(const QString& key, std::int64_t current);

    // PrefText::leadingNumber truncated toward zero (and held within 64 bits).
    static std::int64_t leadingWhole(const QString& text);

    // A stored number base: 2, 10 and 16 as they are; anything else
    // (8 included, and damaged values) is octal, 8.
    static int normalisedBase(const QString& text);

    // Decimal and grouping symbols: an empty one, or one holding a digit or
    // the minus sign (or made of the hexadecimal letters A to F), falls back to the
    // locale's; two equal symbols both fall back to the locale's.
    static void repairSymbols(QString& decimal, QString& thousands, const QLocale& locale);

    // Currency symbol: one that equals the decimal or grouping symbol or
    // holds a digit (as above) falls back to the locale's, or to none when that one
    // clashes too (numbers are read with the currency symbol stripped).
    static void repairCurrency(QString& currency, const QString& decimal, const QString& thousands,
                               const QLocale& locale);

private:
    App& mApp;
};
