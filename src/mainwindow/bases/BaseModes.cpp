/*
 * Keeps one static table of the four display bases, in key order, and looks a mode up by its base
 * number, falling back to a fixed row for any other base.
 */
#include "mainwindow/bases/BaseModes.h"

const QList<BaseMode>& BaseModes::all()
{
    // clang-format off
    static const QList<BaseMode> modes = {
        // base tag    suffix      pref  digits dot    dual   2-7    8-9
        {10, "Dec", "",        "10", false, true,  true,  true,  true},
        {16, "Hex", " (Hex)",  "16", true,  false, true,  true,  true},
        { 2, "Bin", " (Bin)",  "2",  false, false, false, false, false},
        { 8, "Oct", " (Oct)",  "8",  false, false, false, true,  false},
    };
    // clang-format on
    return modes;
}

const BaseMode& BaseModes::forBase(int base)
{
    for (const BaseMode& m : all()) {
        if (m.base == base)
            return m;
    }
    // The last row is octal, so a base outside the table, such as 3, gets octal's keys.
    return all().last();
}
