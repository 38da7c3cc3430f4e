// gtest main for the logic libraries: a private home folder and a
// QCoreApplication only, so logic that slips into needing widgets fails.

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
