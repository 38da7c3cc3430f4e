// gtest main for every Abacor test: a private home folder, an
// AbacorApplication (so the exception boundary is the real one) and a
// scripted dialog service, so nothing touches the user's files or blocks.

#include "platform/AbacorApplication.h"
#include "platform/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray h = home.path().toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", h.constData(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    AbacorApplication app(argc, argv);
    ScriptedDialogService::installNew();
    return RUN_ALL_TESTS();
}
