// The loan window on a disk that refuses every write: each change of the
// profiles that the user asks for is told every time it is refused, and the
// profiles stay as they were stored.

#include "DiskFillingDialogs.h"
#include "LoanWindowTest.h"
#include "loans/profiles/LoanCsv.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using WindowTestKit::control;

namespace {

class WindowLoansFullDisk : public LoanWindowTest {
protected:
    WindowLoansFullDisk()
    {
        disk = &DialogService::installNew<DiskFillingDialogs>();
        dialogs = disk;
    }
    void TearDown() override
    {
        disk->full.reset();
        LoanWindowTest::TearDown();
    }

    // The notices recorded since `from`, each cut to its title and the
    // words in front of the database's message.
    QStringList noticesSince(qsizetype from) const
    {
        QStringList out;
        for (const QString& text : dialogs->dialogTexts.mid(from))
            out << text.section(QStringLiteral(" Error: "), 0, 0);
        return out;
    }
    qsizetype renameFailures() const
    {
        return std::count_if(dialogs->messageBoxes.begin(), dialogs->messageBoxes.end(), [](const QString& text) {
            return text.startsWith(LoanStore::editFailure()) && text.size() > LoanStore::editFailure().size();
        });
    }

    DiskFillingDialogs* disk = nullptr;
};

TEST_F(WindowLoansFullDisk, EveryRefusedChangeIsToldEachTime)
{
    const qint64 second = addSelectedProfile(QStringLiteral("Second"));
    LoanProfile imported = stored(second);
    imported.name = QStringLiteral("Imported");
    const QString file = QDir(TestEnv::homeDir()).filePath(QStringLiteral("loans.csv"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_GT(out.write(LoanCsv::encode({imported})), 0);
    }
    const QList<LoanStore::Entry> before = [this] {
        QList<LoanStore::Entry> entries;
        EXPECT_TRUE(store.list(entries));
        return entries;
    }();
    const LoanProfile storedBefore = stored(second);
    const QString database = QStringLiteral("Database Error|");

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const qsizetype from = dialogs->dialogTexts.size();
        {
            const FileSizeLimit full(DiskFillingDialogs::kFullDisk);
            ASSERT_TRUE(full.isSet());
            LoanControls::typeProfileName(*dialogs, QStringLiteral("Never added"));
            answerNextDialog(true);
            click(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Add"));

            LoanControls::typeProfileName(*dialogs, QStringLiteral("Never renamed"));
            click(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Rename"));
            EXPECT_EQ(renameFailures(), round);

            answerNextDialog(true);
            calculateMonthlyLoan(QStringLiteral("5000"), QStringLiteral("5"), QStringLiteral("12"));

            // Locked: refused.  Unlocked again: the flag stored is already
            // the one shown, so the database has nothing to write.
            answerNextDialog(true);
            QTest::mouseClick(control<QCheckBox>(w, "CheckBox_Locked"), Qt::LeftButton);
            QTest::mouseClick(control<QCheckBox>(w, "CheckBox_Locked"), Qt::LeftButton);

            answerNextDialog(true);   // the question
            answerNextDialog(true);   // the notice
            click(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Remove"));
        }
        // The disk fills once the file is chosen (the menu's picture is
        // written before).
        dialogs->chooseNext({QStringLiteral("Import loans from file")});
        dialogs->openFileAnswers.push_back(file);
        answerNextDialog(true);
        click(control<ZQ_CalcButton>(w, "ZQ_CalcButton_BackupRestore"));
        ASSERT_TRUE(disk->full.has_value());
        disk->full.reset();

        EXPECT_TRUE(dialogs->dialogHandlers.empty());
        EXPECT_EQ(noticesSince(from),
                  (QStringList{
                      database + LoanStore::addFailure().section(QStringLiteral(" Error: "), 0, 0),
                      database + LoanStore::editFailure().section(QStringLiteral(" Error: "), 0, 0),
                      database + LoanStore::editFailure().section(QStringLiteral(" Error: "), 0, 0),
                      QStringLiteral("Delete Loan Profile|Are you sure you wish to delete the 1 selected loan(s)?"),
                      database + LoanStore::deleteFailure().section(QStringLiteral(" Error: "), 0, 0),
                      QStringLiteral("Import Error|0 loans have been imported from ") + QDir::toNativeSeparators(file) +
                          QStringLiteral(".  1 line(s) could not be imported; line 2: ") +
                          LoanStore::addFailure().section(QStringLiteral(" Error: "), 0, 0)}));
    }

    QList<LoanStore::Entry> after;
    ASSERT_TRUE(store.list(after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(stored(second), storedBefore);
}

// The window opened again shows a stored profile and stores its lock flag
// as the box shows it, which is as stored: nothing to write, so nothing is
// written and nothing told, also on a disk that refuses every write.
TEST_F(WindowLoansFullDisk, ShowingAStoredProfileWritesNothing)
{
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "a locked profile" : "an unlocked profile");
        ASSERT_TRUE(store.setLocked(openedProfile, locked));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString file = App::instance().DB.path();
        const QByteArray bytes = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QDateTime modified = QFileInfo(file).lastModified();
        const qsizetype shown = dialogs->dialogTexts.size();
        {
            const FileSizeLimit full(DiskFillingDialogs::kFullDisk);
            ASSERT_TRUE(full.isSet());
            openWindow();
        }
        ASSERT_EQ(LoanControls::selectedProfileIds(w), QList<qint64>{openedProfile});
        EXPECT_EQ(control<QCheckBox>(w, "CheckBox_Locked")->isChecked(), locked);
        EXPECT_EQ(dialogs->dialogTexts.mid(shown), QStringList());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        EXPECT_EQ(QFileInfo(file).lastModified(), modified);
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    }
}

}   // namespace
