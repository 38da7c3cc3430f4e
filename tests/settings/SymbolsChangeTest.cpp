// A change of the number symbols in the settings window while the loan,
// area and volume windows are open: each shows the same values in the new
// symbols, so that Calculate afterwards stores and writes what was shown.

#include "LoanControls.h"
#include "TestPrinting.h"
#include "TypeText.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "controls/OKCancelButton.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "geometry/Window_Area.h"
#include "geometry/Window_Volume.h"
#include "loans/Window_Loans.h"
#include "loans/profiles/LoanStore.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "settings/Window_Options.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using WindowTestKit::control;

namespace {

// Fixture holding the main window, its tape list and a profile store on the application's
// database. The store member is built with the fixture, before SetUp runs.
class SymbolsChange : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        main = &Window_Main::instance();
        tape = control<TapeList>(main, "Listbox_Tape");
    }

    void TearDown() override
    {
        if (Window_Loans* loans = Window_Loans::existing())
            loans->close();
        // Area and volume are closed only if a test opened them. Each `existing()` returns null
        // otherwise, which the `if` skips.
        for (QWidget* w :
             {static_cast<QWidget*>(Window_Area::existing()), static_cast<QWidget*>(Window_Volume::existing())})
            if (w)
                w->close();
        // Runs pending deferred deletions, so windows closed above that were scheduled for
        // deletion are gone before the base teardown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    // The tape rows that the action adds.
    template <class F>
    QStringList tapeRowsOf(F action)
    {
        // Counts rows before the action and returns only the rows after that count. This assumes
        // the action appends to the tape and removes nothing.
        const int from = tape->RowCount();
        action();
        return tape->rows().mid(from);
    }

    // Types over a field's text, as the user does, and leaves it with Tab.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeCharacters(field, text);
        // Tab moves focus out of the field, so whatever the window does when a field loses focus
        // runs as it would for a user.
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // The settings window, opened as the options pop-up opens it, with the
    // grouping, decimal and currency symbols typed and OK clicked.
    void changeSymbols(const QString& grouping, const QString& decimal, const QString& currency)
    {
        // Queued before ShowModal, because the modal call does not return until the dialog closes.
        // The handler drives the dialog while it is shown. ASSERT_NE returns only from this
        // lambda.
        dialogs->dialogHandlers.push_back([=](QDialog& dialog) {
            auto* options = qobject_cast<Window_Options*>(&dialog);
            ASSERT_NE(options, nullptr);
            QApplication::setActiveWindow(options);
            // The three fields are typed in this order with no Tab between them. OK is clicked
            // only after all three hold their new text.
            for (auto [name, text] : {std::pair{"TextField_ThousSep", grouping}, std::pair{"TextField_DecSep", decimal},
                                      std::pair{"TextField_Currency", currency}}) {
                QLineEdit* field = control<QLineEdit>(options, name);
                field->setFocus(Qt::TabFocusReason);
                field->selectAll();
                QTest::keyClick(field, Qt::Key_Backspace);
                typeCharacters(field, text);
            }
            QTest::mouseClick(control<QPushButton>(options, "RightButton"), Qt::LeftButton);
        });
        EXPECT_EQ(Window_Options::ShowModal(Window_Options::Focus::Default), QDialog::Accepted);
    }

    // The texts of the loan window's result labels.
    static QStringList resultTexts(Window_Loans& loans)
    {
        QStringList texts;
        for (ZQ_Label* label : LoanControls::resultFields(&loans))
            texts << label->Text();
        return texts;
    }

    // Every cell of the schedule, row by row.
    static QStringList scheduleCells(Window_Loans& loans)
    {
        QStringList cells;
        const QTreeWidget* list = control<QTreeWidget>(&loans, "Listbox_Amortization");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
        return cells;
    }

    // The rows as they read with "." for "," and "," for "." in numbers and
    // "€" for "$".
    static QStringList inEuro(QStringList rows)
    {
        for (QString& row : rows) {
            const QString was = row;
            for (qsizetype i = 0; i < row.size(); ++i) {
                const bool inNumber =
                    (i > 0 && was.at(i - 1).isDigit()) || (i + 1 < was.size() && was.at(i + 1).isDigit());
                if (inNumber && was.at(i) == QLatin1Char(','))
                    row[i] = QLatin1Char('.');
                else if (inNumber && was.at(i) == QLatin1Char('.'))
                    row[i] = QLatin1Char(',');
            }
            row.replace(QLatin1Char('$'), QStringLiteral("€"));
        }
        return rows;
    }

    // Fixed order of the profile's numeric fields. Index 3 is vehiclePrice, which the first test
    // checks.
    static std::vector<double> values(const LoanProfile& p)
    {
        return {p.amountFinanced, p.interestRate,  p.duration,     p.vehiclePrice, p.tradeInAmt,
                p.carDownPayment, p.owedOnTrade,   p.salesTaxRate, p.homePrice,    p.homeDownPayment,
                p.propertyTax,    p.homeInsurance, p.pmi};
    }

    LoanProfile stored(qint64 id)
    {
        // If the load fails, the EXPECT records it and a default profile is returned, so later
        // comparisons fail instead of throwing from `value()`.
        std::optional<LoanProfile> profile;
        EXPECT_TRUE(store.load(id, profile));
        return profile.value_or(LoanProfile{});
    }

    Window_Main* main = nullptr;
    TapeList* tape = nullptr;
    LoanStore store{App::instance().DB};
};

TEST_F(SymbolsChange, OpenWindowsKeepTheirValuesAndCalculateWhatTheyShowed)
{
    // A vehicle loan in a profile of its own, calculated once.
    qint64 id = 0;
    ASSERT_TRUE(store.add(QStringLiteral("Car"), id));
    Window_Loans& loans = Window_Loans::instance();
    loans.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&loans, TestEnv::kPatienceMs));
    // The new profile must be the only one selected, so Calculate stores into the profile with
    // this id.
    ASSERT_EQ(LoanControls::selectedProfileIds(&loans), QList<qint64>{id});
    // Tab 2 holds the vehicle fields and tab 1 the rate and duration. Amount financed is then
    // derived, and read at 823.
    click(LoanControls::tab(&loans, 2));
    type(control<QLineEdit>(&loans, "TextField_VehiclePrice"), "16900");
    type(control<QLineEdit>(&loans, "TextField_TradeInAmount"), "2000");
    type(control<QLineEdit>(&loans, "TextField_DownPayment"), "500");
    type(control<QLineEdit>(&loans, "TextField_SalesTaxRate"), "7.25");
    click(LoanControls::tab(&loans, 1));
    type(control<QLineEdit>(&loans, "TextField_AnnInterest"), "6.5");
    type(control<QLineEdit>(&loans, "TextField_Duration"), "60");
    const QStringList loanBlock = tapeRowsOf([&] { click(control<QPushButton>(&loans, "PushButton_Calculate")); });
    ASSERT_FALSE(loanBlock.isEmpty());
    ASSERT_TRUE(loanBlock.join('\n').contains("$16,900.00")) << loanBlock.join('\n').toStdString();
    const std::vector<double> profile = values(stored(id));
    ASSERT_EQ(profile.at(3), 16900);
    const QString payment = control<ZQ_Label>(&loans, "ZQ_Label_MonthlyPayment")->Text();
    const QString amount = control<QLineEdit>(&loans, "TextField_AmtFinanced")->text();
    auto scheduleRow = [&](int index) {
        QStringList cells;
        for (int c = 0; c < control<QTreeWidget>(&loans, "Listbox_Amortization")->columnCount(); ++c)
            cells << control<QTreeWidget>(&loans, "Listbox_Amortization")->topLevelItem(index)->text(c);
        return cells.join('|');
    };
    // At least three schedule rows, so row index 1 exists for scheduleRow(1).
    ASSERT_GT(control<QTreeWidget>(&loans, "Listbox_Amortization")->topLevelItemCount(), 2);
    const QString secondRow = scheduleRow(1);

    // An area and a volume, calculated once.
    click(control<ZQ_CalcButton>(main, "ZQ_CalcButton_Area"));
    Window_Area* area = Window_Area::existing();
    ASSERT_NE(area, nullptr);
    type(control<QLineEdit>(area, "TextField_Length"), "1234.5");
    type(control<QLineEdit>(area, "TextField_Width"), "12.25");
    const QStringList areaBlock = tapeRowsOf([&] { click(control<QPushButton>(area, "PushButton_Calculate")); });
    click(control<ZQ_CalcButton>(main, "ZQ_CalcButton_Vol"));
    Window_Volume* volume = Window_Volume::existing();
    ASSERT_NE(volume, nullptr);
    type(control<QLineEdit>(volume, "TextField_Length"), "1500");
    type(control<QLineEdit>(volume, "TextField_Width"), "2.5");
    type(control<QLineEdit>(volume, "TextField_Depth"), "0.75");
    const QStringList volumeBlock = tapeRowsOf([&] { click(control<QPushButton>(volume, "PushButton_Calculate")); });
    ASSERT_EQ(areaBlock.size(), 5);
    ASSERT_EQ(volumeBlock.size(), 6);
    const QString areaResult = control<ZQ_Label>(area, "ZQ_Label_Result")->Text();
    const QString volumeResult = control<ZQ_Label>(volume, "ZQ_Label_Result")->Text();

    changeSymbols(".", ",", "€");
    // Grouping ".", decimal ",", currency "€": the reverse of the defaults, so every number
    // differs visibly after the change.
    ASSERT_EQ(MainWindowTestEnv::symbols().decimal, ",");

    // Every window shows what it showed, in the new symbols.
    EXPECT_EQ(control<QLineEdit>(&loans, "TextField_VehiclePrice")->text(), "€16.900,00");
    EXPECT_EQ(control<QLineEdit>(&loans, "TextField_AmtFinanced")->text(), inEuro({amount}).first());
    EXPECT_EQ(control<QLineEdit>(&loans, "TextField_SalesTaxRate")->text(), "7,2500%");
    EXPECT_EQ(control<QLineEdit>(&loans, "TextField_AnnInterest")->text(), "6,5000%");
    EXPECT_EQ(control<QLineEdit>(&loans, "TextField_Duration")->text(), "60");
    EXPECT_EQ(control<ZQ_Label>(&loans, "ZQ_Label_MonthlyPayment")->Text(), inEuro({payment}).first());
    EXPECT_EQ(scheduleRow(1), inEuro({secondRow}).first());
    EXPECT_EQ(control<QLineEdit>(area, "TextField_Length")->text(), "1.234,5");
    EXPECT_EQ(control<QLineEdit>(area, "TextField_Width")->text(), "12,25");
    EXPECT_EQ(control<ZQ_Label>(area, "ZQ_Label_Result")->Text(), inEuro({areaResult}).first());
    // 1500 has no fraction, so only the grouping symbol changes: "1.500".
    EXPECT_EQ(control<QLineEdit>(volume, "TextField_Length")->text(), "1.500");
    EXPECT_EQ(control<ZQ_Label>(volume, "ZQ_Label_Result")->Text(), inEuro({volumeResult}).first());
    screenshot(&loans, "symbols_changed_loan");
    screenshot(area, "symbols_changed_area");
    screenshot(volume, "symbols_changed_volume");

    // Calculate reads what the windows show: the same profile and the same
    // blocks, written in the new symbols.
    const QStringList loanAgain = tapeRowsOf([&] { click(control<QPushButton>(&loans, "PushButton_Calculate")); });
    EXPECT_EQ(loanAgain, inEuro(loanBlock));
    // Recalculating after the change stores the same numbers, so each field was read back in the
    // new symbols without loss.
    EXPECT_EQ(values(stored(id)), profile);
    EXPECT_EQ(tapeRowsOf([&] { click(control<QPushButton>(area, "PushButton_Calculate")); }), inEuro(areaBlock));
    EXPECT_EQ(tapeRowsOf([&] { click(control<QPushButton>(volume, "PushButton_Calculate")); }), inEuro(volumeBlock));
    // Stored preferences keep "." as the decimal whatever is shown; 0.75 is stored as ".75".
    EXPECT_EQ(pref("AreaLength"), "1234.5");
    EXPECT_EQ(pref("VolumeDepth"), ".75");

    // And back again.
    changeSymbols(",", ".", "$");
    // After switching back, the tape blocks match the originals byte for byte.
    EXPECT_EQ(tapeRowsOf([&] { click(control<QPushButton>(&loans, "PushButton_Calculate")); }), loanBlock);
    EXPECT_EQ(values(stored(id)), profile);
    EXPECT_EQ(tapeRowsOf([&] { click(control<QPushButton>(area, "PushButton_Calculate")); }), areaBlock);
}

// Totals with more digits than a double holds are written again digit for
// digit: no label or schedule row keeps the old symbols.
TEST_F(SymbolsChange, ResultsBeyondADoubleAreWrittenInTheNewSymbols)
{
    qint64 id = 0;
    ASSERT_TRUE(store.add(QStringLiteral("Large"), id));
    Window_Loans& loans = Window_Loans::instance();
    loans.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&loans, TestEnv::kPatienceMs));
    // 10^15 financed over 360 months makes totals where a double can no longer hold cents.
    type(control<QLineEdit>(&loans, "TextField_AmtFinanced"), "1000000000000000");
    type(control<QLineEdit>(&loans, "TextField_AnnInterest"), "6.5");
    type(control<QLineEdit>(&loans, "TextField_Duration"), "360");
    click(control<QPushButton>(&loans, "PushButton_Calculate"));
    const QStringList shown = resultTexts(loans);
    const QStringList cells = scheduleCells(loans);
    // Amounts near 10^15: a double holds no cents there.
    ASSERT_EQ(control<ZQ_Label>(&loans, "ZQ_Label_TotalCost")->Text(), "$2,274,737,836,272,841.00");

    changeSymbols(".", ",", "€");

    EXPECT_EQ(resultTexts(loans), inEuro(shown));
    const QStringList cellsAfter = scheduleCells(loans);
    EXPECT_EQ(cellsAfter, inEuro(cells));
    // No '$' may survive anywhere in the schedule.
    EXPECT_FALSE(cellsAfter.join('|').contains('$'));
}

// A duration with more decimals than a field shows keeps them all, so the
// loan counts the same payments after the change.
TEST_F(SymbolsChange, DurationKeepsEveryDecimal)
{
    qint64 id = 0;
    ASSERT_TRUE(store.add(QStringLiteral("Almost two years"), id));
    Window_Loans& loans = Window_Loans::instance();
    loans.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&loans, TestEnv::kPatienceMs));
    type(control<QLineEdit>(&loans, "TextField_AmtFinanced"), "10000");
    type(control<QLineEdit>(&loans, "TextField_AnnInterest"), "6");
    // 1.99999 years of monthly payments is 23.99988 payments, shown as 23.
    type(control<QLineEdit>(&loans, "TextField_Duration"), "1.99999");
    control<QComboBox>(&loans, "PopupMenu_Duration")->setCurrentIndex(1);    // Years
    control<QComboBox>(&loans, "PopupMenu_Frequency")->setCurrentIndex(3);   // Monthly
    click(control<QPushButton>(&loans, "PushButton_Calculate"));
    ASSERT_EQ(control<ZQ_Label>(&loans, "ZQ_Label_TotalNumPayments")->Text(), "23");

    changeSymbols(".", ",", "€");
    // All five decimals survive the change, not just as many as the field would format.
    EXPECT_EQ(control<QLineEdit>(&loans, "TextField_Duration")->text(), "1,99999");
    click(control<QPushButton>(&loans, "PushButton_Calculate"));
    EXPECT_EQ(control<ZQ_Label>(&loans, "ZQ_Label_TotalNumPayments")->Text(), "23");
    // The stored duration is exactly what was typed, so the next calculation counts the same 23
    // payments.
    EXPECT_EQ(stored(id).duration, 1.99999);
}

}   // namespace
