// The version codes of the update check's version file, as the update
// window shows them.

#include "help/VersionCode.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionCode, StableVersionDropsLeadingZeros)
{
    const struct {
        const char* code;
        const char* text;
    } rows[] = {{"040300300", "4.3.0"}, {"100205300", "10.2.5"}, {"000000000", "0.0.0"},
                {"04", "4.0.0"},        {"", "0.0.0"},           {"x40300300", "0.3.0"}};
    for (const auto& r : rows)
        EXPECT_EQ(VersionCode::versionText(QString::fromLatin1(r.code)), QString::fromLatin1(r.text)) << r.code;
}

TEST(VersionCode, PrereleaseNamesItsStage)
{
    const struct {
        const char* code;
        const char* text;
    } rows[] = {{"040300203", "4.3.0 (Beta 3)"}, {"040300112", "4.3.0 (Alpha 12)"},
                {"050000001", "5.0.0 (Dev 1)"},  {"040300300", "4.3.0"},   // a final stage adds nothing
                {"040300905", "4.3.0"},          {"", ""}};
    for (const auto& r : rows)
        EXPECT_EQ(VersionCode::prereleaseText(QString::fromLatin1(r.code)), QString::fromLatin1(r.text)) << r.code;
}

}   // namespace
