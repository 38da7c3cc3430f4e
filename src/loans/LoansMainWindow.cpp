/*
 * Holds one installed query for whether windows float; floats() answers false until setFloatsQuery
 * installs a callable.
 */
#include "loans/LoansMainWindow.h"

namespace LoansMainWindow {

namespace {
std::function<bool()>& floatsQuery()
{
    static std::function<bool()> query;
    return query;
}
}  // namespace

bool floats()
{
    const auto& query = floatsQuery();
    return query && query();
}

void setFloatsQuery(std::function<bool()> query)
{
    floatsQuery() = std::move(query);
}

}  // namespace LoansMainWindow
