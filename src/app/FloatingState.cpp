/*
 * Holds one process-wide query, set by the main window, that answers whether it floats.
 */
#include "app/FloatingState.h"

namespace FloatingState {

namespace {
std::function<bool()>& query()
{
    static std::function<bool()> q;
    return q;
}
}  // namespace

void setMainWindowQuery(std::function<bool()> q) { query() = std::move(q); }

// An unset query answers false.
bool mainWindowFloats() { return query() && query()(); }

}  // namespace FloatingState
