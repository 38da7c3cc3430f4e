/*
 * Forwards the dialog parent to DialogService and the short version text to Globals.
 */
#include "help/HelpMainWindow.h"

#include "app/Globals.h"
#include "platform/DialogService.h"

namespace HelpMainWindow {

QWidget* dialogParent() { return DialogService::ownerFor(nullptr); }

QString version() { return Globals::ZQ_Version(true); }

}   // namespace HelpMainWindow
