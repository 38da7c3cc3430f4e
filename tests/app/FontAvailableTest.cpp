/*
 * An empty name is not found, and an installed family name typed in lowercase is.
 */
#include "app/FontAvailable.h"

#include <gtest/gtest.h>

TEST(FontAvailable, FindsInstalledFamiliesWhateverTheirCase)
{
    EXPECT_FALSE(Globals::FontAvailable(QString()));
    EXPECT_TRUE(Globals::FontAvailable(QStringLiteral("dejavu sans")));
}
