#pragma once

// The four display bases and what the main window shows in each: the one
// table behind the Dec, Hex, Bin and Oct keys.

#include <QList>
#include <QString>
#include <QtGlobal>

struct BaseMode {
    int base;                // 10, 16, 2 or 8
    QString tag;             // LCD_Mode's text: "Dec", "Hex", "Bin", "Oct"
    QString suffix;          // after status-bar numbers: "", " (Hex)", " (Bin)", " (Oct)"
    QString preference;      // stored under "NumberSystem": "10", "16", "2", "8"
    bool dualKeysAsDigits;   // the six dual keys show and type A to F
    bool dotEnabled;         // the point key
    bool dualKeysEnabled;    // the six dual keys
    bool keys2to7Enabled;    // digit keys 2 to 7 (0 and 1 always work)
    bool keys8and9Enabled;   // digit keys 8 and 9

    // Face of the dual keys: the digit face while they are digits.
    quint32 dualKeyFace() const { return dualKeysAsDigits ? kDigitFace : kFunctionFace; }

    static constexpr quint32 kFunctionFace = 0xF0E8D1;
    static constexpr quint32 kDigitFace = 0xEEEEEE;
};

class BaseModes {
public:
    // Dec, Hex, Bin, Oct, in the order of the keys.
    static const QList<BaseMode>& all();
    // The mode of `base`; any base other than 10, 16 and 2 is octal.
    static const BaseMode& forBase(int base);
};
