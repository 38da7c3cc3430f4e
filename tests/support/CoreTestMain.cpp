// gtest main for tests of logic libraries: a private home folder and a
// QCoreApplication only, so logic that reaches for widgets fails here.

#include "PrivateHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char** argv)
{
    PrivateHome home;
    if (!home.isValid())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    // A write past a file-size limit (FileSizeLimit.h) fails with "File too
    // large" rather than ending the test, as it does in the program, whose
    // AbacorApplication sees to that; logic tests have none.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
