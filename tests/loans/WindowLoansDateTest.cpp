// The first payment date in the loan window driven offscreen: typed into
// the date field, saved by Calculate, loaded again after the window is
// reopened, exported and imported through the window's menu, and kept
// within the years the field holds.

#include "loans/Window_Loans.h"

#include "LoanControls.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "datefield/DatePicker.h"
#include "loans/profiles/LoanStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using WindowTestKit::control;

namespace {

// Two loans that differ only in their first payment, with the keys that
// type it into the field ("m/d/yy": month, day, year; ">" moves on a part)
// and what the field then shows.
struct FirstPayment {
    const char* name;
    const char* keys;
    QDate date;
    const char* shown;    // the field's text
    const char* stored;   // the profile's FirstPaymentDate
    const char* month;    // the schedule's first payment month
};
const FirstPayment kPayments[] = {
    {"A 2050", "12>14>2050", QDate(2050, 12, 14), "12/14/50", "12/14/2050", "12/2050"},
    {"B 1990", "6>1>1990", QDate(1990, 6, 1), "6/1/90", "6/1/1990", "06/1990"},
};

class WindowLoansDate : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const FirstPayment& p : kPayments) {
            LoanProfile loan;
            loan.name = QString::fromLatin1(p.name);
            loan.amountFinanced = 20000;
            loan.interestRate = 6;
            loan.duration = 24;
            loan.frequency = 3;
            loan.compounded = 2;
            loan.firstPaymentDate = QStringLiteral("3/1/24");
            qint64 id = 0;
            ASSERT_TRUE(store.insert(loan, id));
        }
    }

    void TearDown() override
    {
        closeWindow();
        WindowTest::TearDown();
    }

    Window_Loans& open()
    {
        Window_Loans& w = Window_Loans::instance();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, TestEnv::kPatienceMs));
        return w;
    }

    static void closeWindow()
    {
        if (Window_Loans* w = Window_Loans::existing())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Keys into the date field from its month: digits, ">" the next part,
    // "<" the part before, "^" the up arrow, "v" the down arrow.
    static void pressDateKeys(Window_Loans& w, const char* keys)
    {
        DatePicker* field = control<DatePicker>(&w, "DatePicker1");
        field->setFocus(Qt::OtherFocusReason);
        field->setSelectedField(0);
        for (const char* k = keys; *k; ++k) {
            if (*k == '>')
                QTest::keyClick(field, Qt::Key_Right);
            else if (*k == '<')
                QTest::keyClick(field, Qt::Key_Left);
            else if (*k == '^')
                QTest::keyClick(field, Qt::Key_Up);
            else if (*k == 'v')
                QTest::keyClick(field, Qt::Key_Down);
            else
                QTest::keyClick(field, *k);
        }
    }
    void typeDate(Window_Loans& w, const char* keys)
    {
        pressDateKeys(w, keys);
        clock->advanceMs(2500);   // the typed number is done
    }

    struct TypedDate {
        Date start;
        const char* keys;
        const char* shown;
    };
    // Each row's keys typed into the first payment date from its start: the
    // field shows the row's date at once, through the pause, after it and
    // later, without changing by itself.
    void expectTypedDates(Window_Loans& w, std::initializer_list<TypedDate> rows)
    {
        DatePicker* field = control<DatePicker>(&w, "DatePicker1");
        for (const TypedDate& r : rows) {
            SCOPED_TRACE(r.keys);
            field->setDateValue(r.start);
            pressDateKeys(w, r.keys);
            EXPECT_EQ(field->Text(), QString::fromLatin1(r.shown)) << "at once";
            clock->advanceMs(1999);
            EXPECT_EQ(field->Text(), QString::fromLatin1(r.shown)) << "within the pause";
            clock->advanceMs(2);
            QCoreApplication::processEvents();
            EXPECT_EQ(field->Text(), QString::fromLatin1(r.shown)) << "after the pause";
            clock->advanceMs(5000);
            EXPECT_EQ(field->Text(), QString::fromLatin1(r.shown)) << "later";
        }
    }

    static QString scheduleDate(const Window_Loans& w, int row)
    {
        const QTreeWidgetItem* item = control<QTreeWidget>(&w, "Listbox_Amortization")->topLevelItem(row);
        return item ? item->text(1) : QStringLiteral("<no row>");
    }

    QString storedDate(const char* name)
    {
        Statement s =
            App::instance().DB.prepare(QStringLiteral("SELECT FirstPaymentDate FROM Loans WHERE LoanName = ?"));
        s.bind(1, QString::fromLatin1(name));
        return s.next() ? s.text(0) : QStringLiteral("<no row>");
    }

    // Types each loan's first payment and calculates it.
    void enterBoth(Window_Loans& w)
    {
        for (int row = 0; row < 2; ++row) {
            LoanControls::clickRow(&w, row);
            typeDate(w, kPayments[row].keys);
            EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->Text(), QString::fromLatin1(kPayments[row].shown));
            click(control<QPushButton>(&w, "PushButton_Calculate"));
        }
    }

    // Each loan, selected in turn, shows its own first payment.
    void expectBothLoaded(Window_Loans& w, const char* when)
    {
        SCOPED_TRACE(when);
        for (int row = 0; row < 2; ++row) {
            const FirstPayment& p = kPayments[row];
            LoanControls::clickRow(&w, row);
            EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->DateValue().toQDate(), p.date) << p.name;
            EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->Text(), QString::fromLatin1(p.shown)) << p.name;
            EXPECT_EQ(scheduleDate(w, 0), QString::fromLatin1(p.month)) << p.name;
        }
    }

    LoanStore store{App::instance().DB};
};

}   // namespace

TEST_F(WindowLoansDate, AFirstPaymentIn2050Or1990ComesBackInItsOwnCentury)
{
    Window_Loans& first = open();
    enterBoth(first);
    for (const FirstPayment& p : kPayments)
        EXPECT_EQ(storedDate(p.name), QString::fromLatin1(p.stored)) << p.name;
    closeWindow();

    Window_Loans& again = open();
    expectBothLoaded(again, "reopened");
    screenshot(&again, QStringLiteral("loans_first_payment_1990"));
}

TEST_F(WindowLoansDate, ExportAndImportThroughTheMenuKeepTheFullYear)
{
    Window_Loans& w = open();
    enterBoth(w);
    LoanControls::clickRow(&w, 0);
    LoanControls::clickRow(&w, 1, Qt::ShiftModifier);
    const QString file = QDir(TestEnv::homeDir()).filePath(QStringLiteral("loans.csv"));
    dialogs->chooseNext({QStringLiteral("Export Selected Loans")});
    dialogs->saveFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_BackupRestore"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(1).split(',').value(7), QByteArray("12/14/2050"));
    EXPECT_EQ(lines.at(2).split(',').value(7), QByteArray("6/1/1990"));

    ASSERT_TRUE(App::instance().DB.exec(QStringLiteral("DELETE FROM Loans")));
    dialogs->chooseNext({QStringLiteral("Import loans from file")});
    dialogs->openFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_BackupRestore"));
    EXPECT_EQ(dialogs->dialogTexts.value(1), QStringLiteral("Success!|2 loans have been imported successfully from ") +
                                                 QDir::toNativeSeparators(file));
    ASSERT_EQ(control<QListWidget>(&w, "Listbox_LoanNames")->count(), 2);
    expectBothLoaded(w, "imported");
}

TEST_F(WindowLoansDate, TwoDigitYearsOfAnOlderFileStillReadByTheCenturyRule)
{
    ASSERT_TRUE(App::instance().DB.exec(QStringLiteral("DELETE FROM Loans")));
    const QString file = QDir(TestEnv::homeDir()).filePath(QStringLiteral("older.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Loan Name,Locked,Amount Financed,Interest Rate,Duration,Duration Type,Frequency,First Payment Date,"
                "Compounded,Vehicle Price,Trade In Amount,Car Down Payment,Owed On Trade,Sales Tax Rate,Home Price,"
                "Home Down Payment,Property Tax, Home Insurance,PMI\n"
                "A 2050,0,20000,6,24,0,3,12/14/50,2,0,0,0,0,0,0,0,0,0,0\n"
                "B 1990,0,20000,6,24,0,3,6/1/90,2,0,0,0,0,0,0,0,0,0,0\n");
    }
    Window_Loans& w = open();
    dialogs->dialogsShown.clear();
    dialogs->chooseNext({QStringLiteral("Import loans from file")});
    dialogs->openFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_BackupRestore"));
    ASSERT_EQ(control<QListWidget>(&w, "Listbox_LoanNames")->count(), 2);
    // With the clock in 2026, "50" lies more than 19 years ahead: 1950.
    LoanControls::clickRow(&w, 0);
    EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->DateValue().toQDate(), QDate(1950, 12, 14));
    LoanControls::clickRow(&w, 1);
    EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->DateValue().toQDate(), QDate(1990, 6, 1));
}

TEST_F(WindowLoansDate, TheDownArrowStopsAt1601AndTheScheduleKeepsItsDates)
{
    Window_Loans& w = open();
    LoanControls::clickRow(&w, 0);
    typeDate(w, "3>1>1601>vv");
    EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->DateValue().toQDate(), QDate(1601, 3, 1));
    EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->Text(), QStringLiteral("3/1/01"));
    click(control<QPushButton>(&w, "PushButton_Calculate"));
    EXPECT_EQ(storedDate("A 2050"), QStringLiteral("3/1/1601"));
    QStringList months;
    for (int row = 0; row < control<QTreeWidget>(&w, "Listbox_Amortization")->topLevelItemCount(); ++row)
        if (!control<QTreeWidget>(&w, "Listbox_Amortization")->topLevelItem(row)->text(0).isEmpty())
            months << scheduleDate(w, row);
    ASSERT_EQ(months.size(), 24);
    EXPECT_EQ(months.first(), QStringLiteral("03/1601"));
    EXPECT_EQ(months.last(), QStringLiteral("02/1603"));
    screenshot(&w, QStringLiteral("loans_first_payment_1601"));
}

// A month typed where the day does not exist takes the month's last day at
// once, as the up arrow does, and the field does not change later by itself.
TEST_F(WindowLoansDate, ATypedMonthKeepsTheDayWithinItAndStaysPut)
{
    Window_Loans& w = open();
    LoanControls::clickRow(&w, 0);
    expectTypedDates(w, {
                            {Date(2024, 1, 31), "2", "2/29/24"},
                            {Date(2024, 1, 31), "^", "2/29/24"},
                            {Date(2023, 1, 31), "2", "2/28/23"},
                            {Date(2024, 3, 31), "4", "4/30/24"},
                            {Date(2024, 3, 31), "11", "11/30/24"},
                            {Date(2024, 1, 31), "2>", "2/29/24"},
                        });
    click(control<QPushButton>(&w, "PushButton_Calculate"));
    EXPECT_EQ(storedDate("A 2050"), QStringLiteral("2/29/2024"));
    EXPECT_EQ(scheduleDate(w, 0), QStringLiteral("02/2024"));
}

// A leap day typed in order is the date typed: neither the year's first
// digit passing a year without 29 February (2002) nor a common year shown
// while the day is typed costs the day typed.  A finished year without it
// takes the month's last day, as a typed month does; the year arrow keeps
// rolling into March.
TEST_F(WindowLoansDate, ALeapDayTypedInOrderIsTheDateTyped)
{
    Window_Loans& w = open();
    LoanControls::clickRow(&w, 0);
    expectTypedDates(w, {
                            {Date(2024, 2, 29), ">>28", "2/29/28"},
                            {Date(2024, 2, 29), ">>23", "2/28/23"},
                            {Date(2024, 2, 29), ">>^", "3/1/25"},
                            // A day the month shown lacks (29 February 2023,
                            // 31 April) waits for the month and year typed
                            // after it.
                            {Date(2023, 6, 30), "2>29>24", "2/29/24"},
                            {Date(2023, 6, 30), "2>29>25", "2/28/25"},
                            {Date(2023, 4, 15), ">31<5", "5/31/23"},
                            {Date(2024, 6, 30), "2>29>24", "2/29/24"},
                        });
    click(control<QPushButton>(&w, "PushButton_Calculate"));
    EXPECT_EQ(storedDate("A 2050"), QStringLiteral("2/29/2024"));
    EXPECT_EQ(scheduleDate(w, 0), QStringLiteral("02/2024"));
}

// Calculate and Print read the first payment as it shows, and the digits
// typed after them begin a new date: a day the month lacks, shown as its
// last day, is not taken up again by a year typed later.  Print takes no
// focus; Calculate is clicked here without taking it either.
TEST_F(WindowLoansDate, CalculateAndPrintEndTheDateBeingTyped)
{
    Window_Loans& w = open();
    LoanControls::clickRow(&w, 0);
    DatePicker* field = control<DatePicker>(&w, "DatePicker1");
    field->setDateValue(Date(2023, 2, 28));
    click(control<QPushButton>(&w, "PushButton_Calculate"));
    const struct {
        const char* name;
        std::function<void()> read;
    } rows[] = {
        {"Calculate", [&] { control<QPushButton>(&w, "PushButton_Calculate")->click(); }},
        {"Print", [&] { QTest::mouseClick(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Print"), Qt::LeftButton); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        field->setDateValue(Date(2023, 2, 28));
        pressDateKeys(w, "2>29");
        ASSERT_EQ(field->Text(), QStringLiteral("2/28/23"));
        r.read();
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClicks(field, QStringLiteral("24"));
        EXPECT_EQ(field->Text(), QStringLiteral("2/28/24"));
    }
    EXPECT_EQ(storedDate("A 2050"), QStringLiteral("2/28/2023"));
}
