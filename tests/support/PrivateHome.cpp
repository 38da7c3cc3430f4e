/*
 * Repoints the process's own environment at the temporary folder, so everything that reads these
 * variables later sees it; a folder that could not be made leaves the environment as it was.
 */
#include "PrivateHome.h"

#include <cstdlib>

PrivateHome::PrivateHome()
{
    if (!mDir.isValid())
        return;
    const QByteArray h = mDir.path().toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", h.constData(), 1);
    // The offscreen platform is set only when the caller has not chosen one.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
