/*
 * Keeps two process-wide slots: the registered main window and the provider that can produce one.
 * instance() prefers the registered window, existing() and floating() read only that slot, and
 * provided() always asks the provider.
 */
#include "app/MainWindowLink.h"

#include <stdexcept>

namespace {
std::function<MainWindowLink&()>& providerSlot()
{
    static std::function<MainWindowLink&()> provider;
    return provider;
}

MainWindowLink*& existingSlot()
{
    static MainWindowLink* window = nullptr;
    return window;
}
}   // namespace

void MainWindowLink::setProvider(std::function<MainWindowLink&()> provider) { providerSlot() = std::move(provider); }

MainWindowLink& MainWindowLink::provided()
{
    if (!providerSlot())
        throw std::logic_error("the main window is not available");
    return providerSlot()();
}

MainWindowLink& MainWindowLink::instance()
{
    if (MainWindowLink* window = existingSlot())
        return *window;
    return provided();
}

MainWindowLink* MainWindowLink::existing() { return existingSlot(); }

bool MainWindowLink::floating()
{
    MainWindowLink* window = existingSlot();
    return window && window->floats();
}

void MainWindowLink::setExisting(MainWindowLink* window) { existingSlot() = window; }

void MainWindowLink::clearExisting(MainWindowLink* window)
{
    // Only the window that is registered clears the slot, so a window going away cannot unregister
    // a newer one.
    if (existingSlot() == window)
        existingSlot() = nullptr;
}
