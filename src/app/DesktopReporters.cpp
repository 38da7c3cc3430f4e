/*
 * Sends App's failure reports to a message box with no parent window.
 */
#include "app/DesktopReporters.h"

#include "app/App.h"
#include "platform/DialogService.h"

void installDesktopReporters()
{
    App::setFailureReporter([](const QString& text) { DialogService::instance().messageBox(text, nullptr); });
}
