// The settings window's OK on a disk that refuses every write: the settings
// are in force in the running program, and each OK that could not store
// them says so, also when the one notice of the program's own failed writes
// was spent before, on a folder remembered during a loan import.

#include "DiskFillingDialogs.h"
#include "TestEnv.h"
#include "TypeText.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "loans/Window_Loans.h"
#include "loans/profiles/LoanCsv.h"
#include "mainwindow/shell/Window_Main.h"
#include "settings/Window_Options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using WindowTestKit::control;

namespace {

const QString kWriteFailure = QStringLiteral("Abacor could not write to Prefs table. Error: ");

class SettingsNotStored : public WindowTest {
protected:
    SettingsNotStored() : WindowTest(QuietStart::CheckedToday)
    {
        disk = &DialogService::installNew<DiskFillingDialogs>();
        dialogs = disk;
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        main = &Window_Main::instance();
        // The main timer's first tick (which stores "TopMost") done while
        // the disk still takes writes.
        WindowTestKit::tick(main, "Timer_Main");
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        disk->full.reset();
        if (Window_Loans* loans = Window_Loans::existing())
            loans->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    // Options ▸ Tax Rate: `rate` typed over the rate, and OK.
    void okWithTaxRate(const QString& rate)
    {
        dialogs->dialogHandlers.push_back([rate](QDialog& dialog) {
            QApplication::setActiveWindow(&dialog);
            auto* field = control<QLineEdit>(&dialog, "TextField_TaxRate");
            field->setFocus(Qt::TabFocusReason);
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            typeCharacters(field, rate);
            QTest::mouseClick(control<QPushButton>(&dialog, "RightButton"), Qt::LeftButton);
        });
        EXPECT_EQ(Window_Options::ShowModal(Window_Options::Focus::TaxRate), QDialog::Accepted);
    }

    QStringList notices() const { return dialogs->messageBoxes; }

    DiskFillingDialogs* disk = nullptr;
    Window_Main* main = nullptr;
};

TEST_F(SettingsNotStored, EveryOkThatCannotStoreTheSettingsSaysSo)
{
    const QString storedRate = pref(QStringLiteral("TaxRate"));
    {
        const FileSizeLimit full(DiskFillingDialogs::kFullDisk);
        ASSERT_TRUE(full.isSet());
        okWithTaxRate(QStringLiteral("1.25"));
        ASSERT_EQ(notices().size(), 1);
        EXPECT_TRUE(notices()[0].startsWith(kWriteFailure)) << notices()[0].toStdString();
        EXPECT_GT(notices()[0].size(), kWriteFailure.size());

        okWithTaxRate(QStringLiteral("2.25"));
        ASSERT_EQ(notices().size(), 2);
        EXPECT_EQ(notices()[1], notices()[0]);

        // The memory is stored by the program on its own: its first failure
        // is told, the next ones not until a write has been stored again.
        pressKeys(*main, QStringLiteral("7 M+"));
        ASSERT_EQ(notices().size(), 3);
        EXPECT_TRUE(notices()[2].startsWith(kWriteFailure));
        pressKeys(*main, QStringLiteral("M+"));
        EXPECT_EQ(notices().size(), 3);
    }
    // In force until Abacor quits, and not stored, as told.
    EXPECT_EQ(main->settingsInForce().taxRate, 2.25);
    EXPECT_EQ(pref(QStringLiteral("TaxRate")), storedRate);
    EXPECT_NE(pref(QStringLiteral("Mem1")), QStringLiteral("7"));

    // Once the disk takes writes again, OK stores and says nothing more.
    okWithTaxRate(QStringLiteral("2.25"));
    EXPECT_EQ(notices().size(), 3);
    EXPECT_EQ(pref(QStringLiteral("TaxRate")), QStringLiteral("2.25"));
}

TEST_F(SettingsNotStored, AnOkAfterAFolderRememberedDuringAnImportIsStillTold)
{
    LoanProfile loan;
    loan.name = QStringLiteral("Car");
    loan.amountFinanced = 12000;
    const QString file = QDir(TestEnv::homeDir()).filePath(QStringLiteral("loans.csv"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_GT(out.write(LoanCsv::encode({loan})), 0);
    }
    const QString storedRate = pref(QStringLiteral("TaxRate"));
    // The loan window asks for a first profile, which is declined.
    Window_Loans& loans = Window_Loans::instance();
    loans.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&loans, TestEnv::kPatienceMs));

    // The disk fills as the file is chosen: the folder is not remembered,
    // and the profile not stored.
    dialogs->chooseNext({QStringLiteral("Import loans from file")});
    dialogs->openFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(&loans, "ZQ_CalcButton_BackupRestore"));
    ASSERT_TRUE(disk->full.has_value());
    ASSERT_EQ(notices().size(), 1);
    EXPECT_TRUE(notices()[0].startsWith(kWriteFailure)) << notices()[0].toStdString();
    ASSERT_EQ(dialogs->dialogTexts.size(), 1);
    EXPECT_TRUE(dialogs->dialogTexts[0].startsWith(QStringLiteral("Import Error|0 loans have been imported from ")))
        << dialogs->dialogTexts[0].toStdString();

    okWithTaxRate(QStringLiteral("1.25"));
    ASSERT_EQ(notices().size(), 2);
    EXPECT_TRUE(notices()[1].startsWith(kWriteFailure)) << notices()[1].toStdString();

    disk->full.reset();
    EXPECT_EQ(pref(QStringLiteral("TaxRate")), storedRate);
    EXPECT_EQ(pref(QStringLiteral("LoanExportFolder")), QStringLiteral("<missing>"));
}

}   // namespace
