// gtest main for tests of logic libraries: a private home folder and a
// QCoreApplication only, so logic that reaches for widgets fails here.

#include "PrivateHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PrivateHome home;
    if (!home.isValid())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
