#pragma once

// The word that the number symbols in force have changed, for the windows
// that show numbers in fields: they read each text with the symbols it was
// written in and write it again in the new ones, so that what is read later
// is what was shown.  Whoever changes the symbols (the settings window's OK)
// announces it once the new ones are in force; a window subscribes with its
// own lifetime:
//
//     connect(&SymbolsChange::instance(), &SymbolsChange::changed, this,
//             [this](const NumberSymbols& before, const NumberSymbols& after) { ... });
//
// QtCore only; no main-window header is needed to hear it.

#include "app/NumberText.h"

#include <QObject>

class SymbolsChange : public QObject {
    Q_OBJECT
public:
    static SymbolsChange& instance();

    // Tells every subscriber, at once and in the order they subscribed;
    // nothing when the two sets are equal.
    static void announce(const NumberSymbols& before, const NumberSymbols& after);

signals:
    void changed(const NumberSymbols& before, const NumberSymbols& after);

private:
    SymbolsChange() = default;
};
