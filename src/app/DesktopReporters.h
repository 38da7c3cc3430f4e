#pragma once

// Points the logic layer's failure reports (the preference store's) at a
// plain message box through the dialog service.  The program and the window
// tests call it once at start.

void installDesktopReporters();
