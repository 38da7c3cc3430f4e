// The shared file dialogs and save flow, on a kind of file of its own:
// remembered location, suffix, the replace question, the safe write and the
// notices.

#include "controls/FileFlow.h"

#include "TestEnv.h"
#include "app/App.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The kind of file used throughout: remembered() reads its prefKey, and saving adds its csv suffix
// to a name typed without one.
const FileKind kCsv{QStringLiteral("KitExportFolder"), QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv")};
// Success message prefix, failure title and failure prefix; the success title "Success!" is not
// among them but still appears in the recorded notice.
const FileFlow::SaveNotices kNotices{QStringLiteral("3 rows have been exported successfully to "),
                                     QStringLiteral("Rows not saved"), QStringLiteral("Abacor could not save to ")};

class FileFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::freshDatabase();
        dialogs = &ScriptedDialogService::installNew();
        ASSERT_TRUE(dir.isValid());
    }

    // Answers the next notice or question with Return (OK) or Escape and
    // keeps its title and message.
    void answerNextDialog(bool ok)
    {
        // Each queued handler answers one dialog, recorded as "title|message" from the child named
        // Label_Message, with an empty message if there is no such child.
        dialogs->dialogHandlers.push_back([this, ok](QDialog& d) {
            const QLabel* message = d.findChild<QLabel*>(QStringLiteral("Label_Message"));
            notices << d.windowTitle() + QLatin1Char('|') + (message ? message->text() : QString());
            QTest::keyClick(&d, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
    }

    // An empty answer queues nothing, so the save dialog is left unanswered, which the flow treats
    // as cancelled; the bytes lambda captures by reference and is used only within this call.
    bool save(const QString& answer, const QByteArray& bytes = "a,b\n")
    {
        if (!answer.isEmpty())
            dialogs->saveFileAnswers.push_back(answer);
        return FileFlow::save(
            nullptr, QStringLiteral("Save File As"), QStringLiteral("Rows.csv"), kCsv, [&] { return bytes; }, kNotices);
    }

    static QString remembered() { return App::instance().GetPrefs(kCsv.prefKey, QStringLiteral("<none>")); }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // "<missing>" marks a file that cannot be opened, so a missing file never equals expected
        // content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    ScriptedDialogService* dialogs = nullptr;
    QStringList notices;
};

}   // namespace

// Cancelling stores nothing; an accepted path is remembered as the whole file path in native
// separators, and folderOf gives a file's folder even when the file does not exist.
TEST_F(FileFlowTest, StartsInDocumentsAndRemembersTheFileChosen)
{
    const QString documents =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(FileFlow::lastLocation(kCsv), documents);
    EXPECT_EQ(FileFlow::folderOf(dir.path()), dir.path());
    EXPECT_EQ(FileFlow::folderOf(dir.filePath("gone.csv")), dir.path());

    EXPECT_TRUE(FileFlow::askOpenPath(nullptr, QStringLiteral("Open"), kCsv).isEmpty());
    EXPECT_EQ(remembered(), "<none>");   // cancelled: nothing remembered
    dialogs->openFileAnswers.push_back(dir.filePath("in.csv"));
    EXPECT_EQ(FileFlow::askOpenPath(nullptr, QStringLiteral("Open"), kCsv), dir.filePath("in.csv"));
    EXPECT_EQ(remembered(), QDir::toNativeSeparators(dir.filePath("in.csv")));
}

// The name typed as "out" is written as out.csv, and the success notice names that full path.
TEST_F(FileFlowTest, SavesThroughTheDialogAndTellsWhere)
{
    answerNextDialog(true);
    ASSERT_TRUE(save(dir.filePath("out"), "x,y\n"));   // typed without a suffix
    const QString path = dir.filePath("out.csv");
    EXPECT_EQ(read(path), "x,y\n");
    EXPECT_EQ(remembered(), QDir::toNativeSeparators(path));
    EXPECT_EQ(notices,
              QStringList{"Success!|3 rows have been exported successfully to " + QDir::toNativeSeparators(path)});
}

TEST_F(FileFlowTest, CancelledDialogChangesNothing)
{
    EXPECT_FALSE(save(QString()));
    EXPECT_EQ(remembered(), "<none>");
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
}

// The dialog answered "old", so it never saw old.csv; the flow asks before replacing it, and
// declining keeps the old bytes and stores no location.
TEST_F(FileFlowTest, AsksBeforeReplacingAFileTheDialogDidNotAskAbout)
{
    const QString path = dir.filePath("old.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    answerNextDialog(false);   // do not replace
    EXPECT_FALSE(save(dir.filePath("old")));
    EXPECT_EQ(read(path), "keep");
    EXPECT_EQ(remembered(), "<none>");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].endsWith(QDir::toNativeSeparators(path) + " already exists.  Replace it?"));

    // The first handler accepts the replace question; the second dismisses the success notice that
    // follows the write.
    answerNextDialog(true);   // replace
    answerNextDialog(true);   // the success notice
    EXPECT_TRUE(save(dir.filePath("old"), "new"));
    EXPECT_EQ(read(path), "new");
}

// The folder does not exist, so the write fails; the notice gives the failure title, the prefix,
// the path, and a colon followed by the reason.
TEST_F(FileFlowTest, AFailedWriteSaysWhyAndKeepsTheOldFile)
{
    const QString path = dir.filePath("missing-folder/out.csv");
    answerNextDialog(true);
    EXPECT_FALSE(save(path));
    ASSERT_EQ(notices.size(), 1);
    const QString expected = "Rows not saved|Abacor could not save to " + QDir::toNativeSeparators(path) + ": ";
    EXPECT_TRUE(notices[0].startsWith(expected)) << notices[0].toStdString();
    EXPECT_FALSE(QFile::exists(path));
    // The choice was remembered before the write, as the user made it.
    EXPECT_EQ(remembered(), QDir::toNativeSeparators(path));
}
