#pragma once

// How stored preference text becomes settings: the start-up reading of the
// settings table and the main window's own preferences.  The conversions are
// pure (QtCore only); PrefReader reads the stored text through the reader it
// is given (the main window passes App's).

#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

class PrefReader {
public:
    // The stored text of `key`, or `fallback` when the key is missing.
    using Reader = std::function<QString(const QString& key, const QString& fallback)>;

    explicit PrefReader(Reader read) : mRead(std::move(read)) {}

    // The stored text, or `fallback` when the key is missing.
    QString text(const QString& key, const QString& fallback) { return mRead(key, fallback); }
    // "True" is true, anything else false; a missing key gives `current`.
    bool boolean(const QString& key, bool current);
    // The leading number of the stored text, truncated toward zero; a missing
    // key gives `current`.
    std::int64_t whole(const QString& key, std::int64_t current);

    // A stored number within [min, max]; a missing key, NULL, a text that
    // is not wholly a number or a number out of the range gives `fallback`.
    double number(const QString& key, double min, double max, double fallback);
    // The same for a whole number (a fraction is cut toward zero).
    std::int64_t wholeInRange(const QString& key, std::int64_t min, std::int64_t max, std::int64_t fallback);

    // PrefText::leadingNumber truncated toward zero (and held within 64 bits).
    static std::int64_t leadingWhole(const QString& text);

    // A stored number base: 2, 10 and 16 as they are; anything else
    // (8 included, and damaged values) is octal, 8.
    static int normalisedBase(const QString& text);

private:
    Reader mRead;
};
