// The loan window's profile list with many profiles, all of them selected:
// an export and an import through the window, and a selection the user
// clears, each take the list through a fixed number of selection changes,
// however many rows it holds.

#include "LoanControls.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_Label.h"
#include "loans/Window_Loans.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTest>

using WindowTestKit::control;

namespace {

constexpr int kProfiles = 20'000;

class WindowLoansBigList : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Names "Loan 00001" on, in the order the list sorts them.
        Statement fill = App::instance().DB.prepare(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Loans (Locked, LoanName, AmountFinanced, InterestRate, Duration, DurationType, Frequency, "
            "FirstPaymentDate, Compounded) SELECT 0, printf('Loan %05d', i), 1000 + i, 5.5, 36, 0, 3, '3/1/24', 2 "
            "FROM n"));
        ASSERT_TRUE(fill.bind(1, kProfiles));
        ASSERT_TRUE(fill.run());
        w = &Window_Loans::instance();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, TestEnv::kPatienceMs));
        list = LoanControls::profileList(w);
        ASSERT_EQ(list->count(), kProfiles);
        QObject::connect(list, &QListWidget::itemSelectionChanged, [this] { ++handlerRuns; });
        watchSelectionModel();
    }

    void TearDown() override
    {
        if (Window_Loans* open = Window_Loans::existing())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    // Counts every change of the selection, also those made while the list
    // tells nobody (the window's selection-change handler runs on the
    // list's own signal, counted in handlerRuns).
    void watchSelectionModel()
    {
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged,
                         [this] { ++selectionChanges; });
    }

    void resetCounts()
    {
        handlerRuns = 0;
        selectionChanges = 0;
    }

    Window_Loans* w = nullptr;
    QListWidget* list = nullptr;
    int handlerRuns = 0;
    int selectionChanges = 0;
};

TEST_F(WindowLoansBigList, ExportAndImportOfEveryProfileRefillTheListInAFewSelectionChanges)
{
    list->selectAll();
    ASSERT_EQ(LoanControls::selectedRows(w).size(), kProfiles);
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), QStringLiteral("Multiple Loans Selected"));

    const QString file = QDir(TestEnv::homeDir()).filePath(QStringLiteral("all.csv"));
    dialogs->chooseNext({QStringLiteral("Export Selected Loans")});
    dialogs->saveFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(w, "ZQ_CalcButton_BackupRestore"));
    ASSERT_EQ(dialogs->dialogTexts.value(0),
              QStringLiteral("Success!|20000 loans have been exported successfully to ") +
                  QDir::toNativeSeparators(file));

    resetCounts();
    dialogs->chooseNext({QStringLiteral("Import loans from file")});
    dialogs->openFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(w, "ZQ_CalcButton_BackupRestore"));
    ASSERT_EQ(dialogs->dialogTexts.value(1),
              QStringLiteral("Success!|20000 loans have been imported successfully from ") +
                  QDir::toNativeSeparators(file));

    // The list is emptied and filled quietly; the first row selected alone
    // is the one change the window takes up, and it loads that profile.
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_LE(selectionChanges, 3);
    ASSERT_EQ(list->count(), 2 * kProfiles);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Loan 00001"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Loan 00001"));
    EXPECT_EQ(LoanControls::selectedRows(w), QList<int>{0});
    EXPECT_EQ(control<QLineEdit>(w, "TextField_AmtFinanced")->text(), QStringLiteral("$1,001.00"));
    EXPECT_TRUE(control<QLineEdit>(w, "TextField_AmtFinanced")->isEnabled());
}

// A click below the last row empties the selection; the rows selected
// before come back in one change, runs of rows and a row at either end
// alike.
TEST_F(WindowLoansBigList, AnEmptiedSelectionComesBackInOneChange)
{
    const QAbstractItemModel* model = list->model();
    QItemSelection runs;
    runs.select(model->index(0, 0), model->index(2, 0));
    runs.select(model->index(5, 0), model->index(5, 0));
    runs.select(model->index(100, 0), model->index(kProfiles - 2, 0));
    list->selectionModel()->select(runs, QItemSelectionModel::ClearAndSelect);
    const QList<int> selected = LoanControls::selectedRows(w);
    ASSERT_EQ(selected.size(), 3 + 1 + (kProfiles - 101));

    resetCounts();
    list->clearSelection();
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_LE(selectionChanges, 2);
    EXPECT_EQ(LoanControls::selectedRows(w), selected);

    // The last row and the first, alone each.
    list->setCurrentRow(kProfiles - 1, QItemSelectionModel::ClearAndSelect);
    list->clearSelection();
    EXPECT_EQ(LoanControls::selectedRows(w), QList<int>{kProfiles - 1});
    list->selectAll();
    resetCounts();
    list->clearSelection();
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_LE(selectionChanges, 2);
    EXPECT_EQ(LoanControls::selectedRows(w).size(), kProfiles);
}

}   // namespace
