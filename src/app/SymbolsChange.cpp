/*
 * One notifier for the whole program, made on first use; announce emits through it only when the
 * symbols differ.
 */
#include "app/SymbolsChange.h"

SymbolsChange& SymbolsChange::instance()
{
    static SymbolsChange notice;
    return notice;
}

void SymbolsChange::announce(const NumberSymbols& before, const NumberSymbols& after)
{
    if (before == after)
        return;
    emit instance().changed(before, after);
}
