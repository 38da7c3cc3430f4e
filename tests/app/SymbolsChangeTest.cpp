// The word of a change of the number symbols: heard with both sets, not
// heard for no change, and no longer heard by a subscriber that is gone.

#include "app/SymbolsChange.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const NumberSymbols kUs{".", ",", "$"};
const NumberSymbols kEuro{",", ".", "\u20AC"};

TEST(SymbolsChange, SubscribersHearBothSetsOfAChangeOnly)
{
    QList<QPair<NumberSymbols, NumberSymbols>> heard;
    auto listener = std::make_unique<QObject>();
    QObject::connect(&SymbolsChange::instance(), &SymbolsChange::changed, listener.get(),
                     [&](const NumberSymbols& before, const NumberSymbols& after) {
                         heard.append({before, after});
                     });

    SymbolsChange::announce(kUs, kUs);
    EXPECT_TRUE(heard.isEmpty());
    SymbolsChange::announce(kUs, kEuro);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().first, kUs);
    EXPECT_EQ(heard.first().second, kEuro);

    listener.reset();
    SymbolsChange::announce(kEuro, kUs);
    EXPECT_EQ(heard.size(), 1);
}

}   // namespace
