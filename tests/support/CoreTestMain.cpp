// gtest main for the tests of logic that needs no windows: a private home
// folder and a QCoreApplication, so that a slip into widget code fails.

#include "PrivateHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    PrivateHome home;
    if (!home.isValid())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
