// gtest main for every Abacor test: a private home folder, an
// AbacorApplication (so the exception boundary is the real one) and a
// scripted dialog service, so nothing touches the user's files or blocks.

#include "PrivateHome.h"
#include "app/DesktopReporters.h"
#include "platform/AbacorApplication.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PrivateHome home;
    if (!home.isValid())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    AbacorApplication app(argc, argv);
    ScriptedDialogService::installNew();
    installDesktopReporters();
    return RUN_ALL_TESTS();
}
