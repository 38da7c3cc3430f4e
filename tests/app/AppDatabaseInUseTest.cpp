// The settings file while another program uses it (the sqlite3 shell, a
// script): a start reads it as that program's readers do, and never moves
// it aside for what a write half-done would show.

#include "PrefsFileKit.h"

#include "OtherProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

TEST_F(PrefsFile, AFileAnotherProgramIsWritingIsNeverMovedAside)
{
    const struct {
        const char* what;
        bool keepsItOpen;
    } writers[] = {
        {"a program that keeps the file open", true},
        {"a program that opens the file for each write", false},
    };
    for (const auto& w : writers) {
        SetUp();
        makeFileWithProfiles(300);
        const auto writer = writingProgram(path(), w.keepsItOpen);
        ASSERT_TRUE(writer->started()) << w.what;

        App& app = App::instance();
        for (int start = 0; start < 15; ++start) {
            ASSERT_TRUE(app.Event_Open({"abacor"}))
                << w.what << ", start " << start << ": " << dialogs->messageBoxes.join('|').toStdString();
            EXPECT_GT(loanCount(app.DB), 0) << w.what;
            app.DB.close();
            const QStringList aside = QDir(folder()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
            ASSERT_EQ(aside, QStringList())
                << w.what << ", start " << start << ": " << dialogs->messageBoxes.join('|').toStdString();
        }
        EXPECT_TRUE(writer->stop()) << w.what << ": " << writer->said().toStdString();
        for (const QString& notice : dialogs->messageBoxes)
            EXPECT_TRUE(notice.startsWith(QStringLiteral("Abacor could not write to Prefs table")))
                << w.what << ": " << notice.toStdString();
        TearDown();
    }
}

// A damaged file is moved aside, and a new one made; but not while another
// program uses it: that program would go on in the file moved aside.
TEST_F(PrefsFile, ADamagedFileAnotherProgramUsesStaysAsItIs)
{
    for (const bool inUse : {false, true}) {
        SetUp();
        makeFileWithProfiles(300);
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(4096 * 5 + 100));
        ASSERT_EQ(file.write(QByteArray(3000, '\x55')), 3000);
        file.close();
        Database db;
        const auto holder = holdingProgram([&] { return !inUse || db.open(path(), false); });
        ASSERT_TRUE(holder->started());
        const auto before = folderContents(folder());

        App& app = App::instance();
        if (inUse) {
            EXPECT_FALSE(app.Event_Open({"abacor"}));
            ASSERT_EQ(dialogs->messageBoxes.size(), 1);
            EXPECT_TRUE(
                dialogs->messageBoxes[0].startsWith(QStringLiteral("Abacor Database could not be opened. Error: ")))
                << dialogs->messageBoxes[0].toStdString();
            EXPECT_TRUE(dialogs->messageBoxes[0].endsWith(
                QStringLiteral("; another program is using the file, which stays as it is")))
                << dialogs->messageBoxes[0].toStdString();
            EXPECT_EQ(folderContents(folder()), before);
        } else {
            ASSERT_TRUE(app.Event_Open({"abacor"}));
            ASSERT_EQ(dialogs->messageBoxes.size(), 1);
            EXPECT_TRUE(
                dialogs->messageBoxes[0].startsWith(QStringLiteral("The settings file %1 was damaged").arg(path())))
                << dialogs->messageBoxes[0].toStdString();
            EXPECT_EQ(readAll(path() + QStringLiteral(".damaged-20260203-040506")),
                      before.value(QStringLiteral("Abacor.prefs")));
        }
        EXPECT_TRUE(holder->stop());
        TearDown();
    }
}

}   // namespace
