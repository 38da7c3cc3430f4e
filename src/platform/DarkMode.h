#pragma once

// The desktop's dark appearance: the application palette's window colour has
// a lightness below 128.  Widgets that paint dark colours call IsDarkMode()
// when they paint and repaint on QEvent::ApplicationPaletteChange.
bool IsDarkMode();
