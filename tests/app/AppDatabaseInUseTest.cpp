// The settings file while another program writes it (the sqlite3 shell, a
// script): a start reads it under SQLite's locks, as that program's
// readers do, and never moves it aside for what a write half-done would
// show.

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

}   // namespace
