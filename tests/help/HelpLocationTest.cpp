// The help folder lookup and the page addresses built from it.

#include "help/HelpLocation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Creates the parent folders and an empty file at path; a failed open fails the calling test.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// The order is help in the program folder, then share/abacor/help under that folder's parent, then
// help in the data folder. For example, "/opt/x/bin" gives "/opt/x/share/abacor/help" as the
// second candidate.
TEST(HelpLocation, SearchesBesideTheProgramThenTheInstalledDataFolder)
{
    EXPECT_EQ(HelpLocation::candidateFolders(QStringLiteral("/opt/x/bin"), QStringLiteral("/usr/share/abacor")),
              (QStringList{QStringLiteral("/opt/x/bin/help"), QStringLiteral("/opt/x/share/abacor/help"),
                           QStringLiteral("/usr/share/abacor/help")}));
}

// Files are added from the lowest-priority folder up, so each new file must take over the answer.
// Either toc.inc or index.html marks a folder as holding the help, and with neither found the
// result is an empty string.
TEST(HelpLocation, FindsTheFirstFolderThatHoldsTheHelp)
{
    QTemporaryDir tmp;
    const QString exe = tmp.filePath(QStringLiteral("prefix/bin"));
    const QString data = tmp.filePath(QStringLiteral("installed/share/abacor"));
    QDir().mkpath(exe);

    EXPECT_EQ(HelpLocation::findHelpFolder(exe, data), QString()) << "no help anywhere";

    touch(data + QStringLiteral("/help/toc.inc"));
    EXPECT_EQ(HelpLocation::findHelpFolder(exe, data), data + QStringLiteral("/help"));

    touch(tmp.filePath(QStringLiteral("prefix/share/abacor/help/index.html")));
    EXPECT_EQ(HelpLocation::findHelpFolder(exe, data), tmp.filePath(QStringLiteral("prefix/share/abacor/help")));

    touch(exe + QStringLiteral("/help/toc.inc"));
    EXPECT_EQ(HelpLocation::findHelpFolder(exe, data), exe + QStringLiteral("/help"));
}

TEST(HelpLocation, TestsCanRunTheProgramFromAnotherFolder)
{
    QTemporaryDir tmp;
    const QString exe = tmp.filePath(QStringLiteral("run here"));
    touch(exe + QStringLiteral("/help/index.html"));
    // The override takes the program folder's place in the lookup. An empty string drops it again,
    // after which the help is no longer found in the temporary folder.
    HelpLocation::setExecutableDirForTesting(exe);
    EXPECT_EQ(HelpLocation::helpFolder(), exe + QStringLiteral("/help"));
    HelpLocation::setExecutableDirForTesting(QString());
    EXPECT_NE(HelpLocation::helpFolder(), exe + QStringLiteral("/help"));
}

// One address case: the help folder, the page key used as the anchor, and the expected encoded
// address.
struct UrlCase {
    const char* folder;
    const char* key;
    const char* encoded;   // the address as the page view receives it
};

class PageUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(PageUrl, EscapesThePathAndKeepsTheAnchor)
{
    const UrlCase& c = GetParam();
    const QString folder = QString::fromUtf8(c.folder);
    const QUrl url = HelpLocation::pageUrl(folder, QString::fromUtf8(c.key));
    // In the path, a space becomes %20, "#" becomes %23, "%" becomes %25 and "?" becomes %3F, so
    // none of them ends the path early. The anchor is encoded the same way, and an empty key
    // leaves no "#" at all.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.encoded));
    // The address leads back to the very file, whatever the folder's name holds.
    EXPECT_EQ(url.toLocalFile(), folder + QStringLiteral("/index.html"));
    // Decoding the fragment gives back the key unchanged.
    EXPECT_EQ(url.fragment(QUrl::FullyDecoded), QString::fromUtf8(c.key));
}

INSTANTIATE_TEST_SUITE_P(Addresses, PageUrl,
                         ::testing::Values(UrlCase{"/usr/share/abacor/help", "KeyboardEquivalents",
                                                   "file:///usr/share/abacor/help/index.html#KeyboardEquivalents"},
                                           UrlCase{"/home/a b/help", "A1", "file:///home/a%20b/help/index.html#A1"},
                                           UrlCase{"/tmp/x#y/help", "Help", "file:///tmp/x%23y/help/index.html#Help"},
                                           UrlCase{"/tmp/100%/help", "Help", "file:///tmp/100%25/help/index.html#Help"},
                                           UrlCase{"/tmp/what?/help", "Help",
                                                   "file:///tmp/what%3F/help/index.html#Help"},
                                           UrlCase{"/tmp/help", "Two words", "file:///tmp/help/index.html#Two%20words"},
                                           UrlCase{"/tmp/help", "50%", "file:///tmp/help/index.html#50%25"},
                                           UrlCase{"/tmp/a b#c/help", "", "file:///tmp/a%20b%23c/help/index.html"}));

}   // namespace
