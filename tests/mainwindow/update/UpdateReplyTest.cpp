/*
 * Checks the three steps of an update reply. make builds the program's own nine-character version
 * code from five numbers, parse turns a reply body into a stable and a prerelease code or rejects
 * it, and compare sets both codes against the own code. kOwn is the code make gives for 4, 2, 0,
 * 3, 1, and it is the own code that compare is tested against.
 */
#include "mainwindow/update/UpdateReply.h"

#include <gtest/gtest.h>

namespace {

const QString kOwn = QStringLiteral("040200301");

TEST(UpdateReply, OwnCodeFromVersionData)
{
    // The five numbers take two, two, two, one and two digits, zero-padded: 4, 2, 0, 3, 1 gives
    // 04|02|00|3|01, and 10, 0, 12, 0, 7 gives 10|00|12|0|07.
    EXPECT_EQ(UpdateReply::make(4, 2, 0, 3, 1), kOwn);
    EXPECT_EQ(UpdateReply::make(10, 0, 12, 0, 7), QStringLiteral("100012007"));
}

struct ReplyCase {
    QByteArray body;
    bool valid;
    const char* stable;
    const char* prerelease;
};

class UpdateReplyParse : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(UpdateReplyParse, AcceptsOnlyVersionCodes)
{
    const ReplyCase& c = GetParam();
    const auto reply = UpdateReply::parse(c.body);
    ASSERT_EQ(reply.has_value(), c.valid) << c.body.toStdString();
    if (c.valid) {
        EXPECT_EQ(reply->stable, QString::fromLatin1(c.stable));
        EXPECT_EQ(reply->prerelease, QString::fromLatin1(c.prerelease));
    }
}

// A body is accepted as a stable code, optionally followed by a comma and a prerelease code that
// may be empty, then at most one line end of \r\n, \n or \r. A second line end, a code of eight or
// ten characters, another separator or a leading space makes the body invalid.
INSTANTIATE_TEST_SUITE_P(
    Bodies, UpdateReplyParse,
    ::testing::Values(ReplyCase{"040200301,040200301", true, "040200301", "040200301"},
                      ReplyCase{"040300301,", true, "040300301", ""}, ReplyCase{"040300301", true, "040300301", ""},
                      ReplyCase{"040200301,040300102\r\n", true, "040200301", "040300102"},
                      ReplyCase{"040200301,040300102\n", true, "040200301", "040300102"},
                      ReplyCase{"040300301\r", true, "040300301", ""}, ReplyCase{"", false, "", ""},
                      ReplyCase{"Not Found", false, "", ""}, ReplyCase{"040200301,040200301\n\n", false, "", ""},
                      ReplyCase{"04020030,040200301", false, "", ""}, ReplyCase{"040200301,0402003011", false, "", ""},
                      ReplyCase{"040200301;040200301", false, "", ""}, ReplyCase{" 040200301", false, "", ""},
                      ReplyCase{"<html><body>error page</body></html>", false, "", ""}));

TEST(UpdateReply, ComparesBothCodesWithOwn)
{
    using UpdateReply::Outcome;
    const struct {
        const char* stable;
        const char* prerelease;
        Outcome outcome;
    } cases[] = {
        {"040200301", "040200301", Outcome::UpToDate},
        {"040100301", "040100301", Outcome::UpToDate},
        {"040200301", "", Outcome::UpToDate},
        {"040300301", "", Outcome::NewerAvailable},
        {"040200301", "040300102", Outcome::NewerAvailable},
        {"040200302", "", Outcome::NewerAvailable},
        {"040200300", "040200201", Outcome::UpToDate},
    };
    for (const auto& c : cases) {
        const UpdateReply::Reply reply{QString::fromLatin1(c.stable), QString::fromLatin1(c.prerelease)};
        EXPECT_EQ(UpdateReply::compare(kOwn, reply), c.outcome) << c.stable << "," << c.prerelease;
    }
}

}   // namespace
