// What Calculate gives for loans at the edges, in the loan window driven
// offscreen: a duration with a fraction (calculated, written on the tape,
// stored and loaded again alike), the longest loan to the cent, a last
// payment unlike the others (shown, taped and printed), a result that is
// no number or too large (refused with a notice, nothing kept), and the
// schedule's columns wide enough for every figure.

#include "LoanControls.h"
#include "loans/Window_Loans.h"

#include "TypeText.h"
#include "LoanWindowTest.h"
#include "PdfText.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "app/Globals.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "datefield/DatePicker.h"
#include "loans/profiles/LoanStore.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using WindowTestKit::control;

namespace {

// Menu items the tests choose.
constexpr int kMonths = 0;
constexpr int kYears = 1;
constexpr int kWeekly = 0;
constexpr int kMonthly = 3;
constexpr int kDaily = 0;
constexpr int kMonthlyApr = 2;

class LoanResults : public LoanWindowTest {
protected:
    // Types into a field as the user does: the old text selected and
    // typed over, key by key.
    void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        typeCharacters(field, text);
    }

    // A loan typed in: amount, rate and duration, the options chosen, the
    // first payment on 3/1/24.
    void typeLoan(const QString& amount, const QString& rate, const QString& duration, int unit, int frequency)
    {
        control<QComboBox>(w, "PopupMenu_Compounded")->setCurrentIndex(kMonthlyApr);
        control<QComboBox>(w, "PopupMenu_Duration")->setCurrentIndex(unit);
        control<QComboBox>(w, "PopupMenu_Frequency")->setCurrentIndex(frequency);
        control<DatePicker>(w, "DatePicker1")->setDateValue(Date(2024, 3, 1));
        typeInto(control<QLineEdit>(w, "TextField_AmtFinanced"), amount);
        typeInto(control<QLineEdit>(w, "TextField_AnnInterest"), rate);
        typeInto(control<QLineEdit>(w, "TextField_Duration"), duration);
    }

    void pressCalculate() { QTest::mouseClick(control<QPushButton>(w, "PushButton_Calculate"), Qt::LeftButton); }

    // The schedule row of payment `number`, its cells joined by "|".
    QString paymentRow(int number) const
    {
        const QTreeWidget* list = control<QTreeWidget>(w, "Listbox_Amortization");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->text(0) == QString::number(number)) {
                QStringList cells;
                for (int c = 0; c < 5; ++c)
                    cells << item->text(c);
                return cells.join(QLatin1Char('|'));
            }
        }
        return QString();
    }
};

TEST_F(LoanResults, FractionalYearsAreCalculatedWrittenStoredAndLoadedAlike)
{
    const qint64 id = addSelectedProfile(QStringLiteral("Two and a half"));
    typeLoan(QStringLiteral("20000"), QStringLiteral("6"), QStringLiteral("2.5"), kYears, kMonthly);
    const int before = int(tape->rows().size());
    pressCalculate();
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_TotalNumPayments")->Text(), "30");
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), "$719.58");
    EXPECT_EQ(control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(),
              30 + 3);   // 2024 to 2026
    EXPECT_TRUE(tape->rows().mid(before).contains(
        Globals::tapeRows(QStringLiteral("<B>Duration: </B>2.5 Years"), QString()).first()));
    EXPECT_TRUE(tape->rows().mid(before).contains(
        Globals::tapeRows(QStringLiteral("<B>Total # Payments: </B>30"), QString()).first()));
    EXPECT_EQ(stored(id).duration, 2.5);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());

    // Opened again, the profile shows and calculates what was calculated.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openWindow();
    EXPECT_EQ(LoanControls::selectedProfileIds(w), QList<qint64>{id});
    EXPECT_EQ(control<QLineEdit>(w, "TextField_Duration")->text(), "2.5");
    EXPECT_EQ(control<QComboBox>(w, "PopupMenu_Duration")->currentIndex(), kYears);
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_TotalNumPayments")->Text(), "30");
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), "$719.58");
}

// The duration is never grouped: with "€ . ," a "." typed into it is the
// decimal symbol, so "2.5" Years gives 30 payments and the field, the tape
// and the profile all say 2,5.
TEST_F(LoanResults, PointTypedIntoTheDurationIsItsDecimalSymbol)
{
    MainWindowTestEnv::setSymbols({QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")});
    const qint64 id = addSelectedProfile(QStringLiteral("Point"));
    typeLoan(QStringLiteral("20000"), QStringLiteral("6"), QStringLiteral("2.5"), kYears, kMonthly);
    EXPECT_EQ(control<QLineEdit>(w, "TextField_Duration")->text(), "2,5");
    const int before = int(tape->rows().size());
    pressCalculate();
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_TotalNumPayments")->Text(), "30");
    EXPECT_TRUE(tape->rows().mid(before).contains(
        Globals::tapeRows(QStringLiteral("<B>Duration: </B>2,5 Years"), QString()).first()));
    EXPECT_EQ(stored(id).duration, 2.5);
}

struct CountRow {
    const char* duration;
    int unit;
    int frequency;
    const char* payments;
};

TEST_F(LoanResults, PaymentsAreCountedAfterTheDurationTimesTheFrequency)
{
    const CountRow rows[] = {
        {"0.5", kYears, kWeekly, "26"},  {"1", kMonths, kWeekly, "4"},    {"18", kMonths, kWeekly, "78"},
        {"2.5", kYears, kMonthly, "30"}, {"1.5", kMonths, kMonthly, "1"},
    };
    for (const CountRow& r : rows) {
        SCOPED_TRACE(std::string(r.duration) + " " + std::to_string(r.unit) + " " + std::to_string(r.frequency));
        typeLoan(QStringLiteral("10000"), QStringLiteral("6"), QString::fromLatin1(r.duration), r.unit, r.frequency);
        pressCalculate();
        EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_TotalNumPayments")->Text(), QString::fromLatin1(r.payments));
    }
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
}

TEST_F(LoanResults, DurationShorterThanOnePaymentIsToldWhy)
{
    const qint64 id = addSelectedProfile(QStringLiteral("Short"));
    typeLoan(QStringLiteral("10000"), QStringLiteral("6"), QStringLiteral("0.9"), kMonths, kMonthly);
    const int before = int(tape->rows().size());
    answerNextDialog(true);
    pressCalculate();
    EXPECT_EQ(dialogs->dialogTexts, QStringList{"Loan Duration|The duration must give from 1 to 5,200 payments."});
    EXPECT_EQ(w->focusWidget(), control<QLineEdit>(w, "TextField_Duration"));
    EXPECT_EQ(tape->rows().size(), before);
    EXPECT_EQ(stored(id).duration, 0);
}

TEST_F(LoanResults, FiveThousandTwoHundredMonthsKeepEveryCent)
{
    typeLoan(QStringLiteral("15000"), QStringLiteral("8"), QStringLiteral("5200"), kMonths, kMonthly);
    pressCalculate();
    // Half up the payment would be $100.00, the month's interest and no
    // more; a cent above it, it repays the loan at payment 1,387.
    EXPECT_EQ(results(), "$100.01|1387|$1,200.12||$15,000.00|$123,630.53|$138,630.53|");
    EXPECT_EQ(paymentRow(1), "1|03/2024|$.01|$100.00|$14,999.99");
    // The last payment, $16.67, less its interest.
    EXPECT_EQ(paymentRow(1387), "1387|09/2139|$16.56|$.11|$.00");
    EXPECT_EQ(paymentRow(1388), "");
}

// The weekly loan below pays $3,886.70 but $7,717.04 at the last: the
// status line under the results, the tape and the printed report say so,
// and Clear takes it away with the results.
TEST_F(LoanResults, LastPaymentUnlikeThePaymentIsShownTapedAndPrinted)
{
    ASSERT_TRUE(PdfText::toolsAvailable());
    addSelectedProfile(QStringLiteral("Last payment"));
    typeLoan(QStringLiteral("976757.76"), QStringLiteral("20.65"), QStringLiteral("39"), kYears, kWeekly);
    control<QComboBox>(w, "PopupMenu_Compounded")->setCurrentIndex(kDaily);
    const int before = int(tape->rows().size());
    pressCalculate();
    EXPECT_EQ(results(), "$3,886.70|2028|$202,108.40||$976,757.76|$6,909,300.18|$7,886,057.94|");
    const QLabel* status = control<QLabel>(w, "Label_Status");
    EXPECT_EQ(status->text(), "Last Payment: $7,717.04");
    EXPECT_TRUE(screenshot(w, QStringLiteral("loans_last_payment")).endsWith(".png"));
    const QStringList taped = tape->rows().mid(before);
    const QString weekly = Globals::tapeRows(QStringLiteral("<B>Weekly Payment: </B>$3,886.70"), QString()).first();
    ASSERT_TRUE(taped.contains(weekly));
    EXPECT_EQ(taped.value(taped.indexOf(weekly) + 1),
              Globals::tapeRows(QStringLiteral("<B>Last Payment: </B>$7,717.04"), QString()).first());

    const QString pdf = TestEnv::screenshotDir() + QStringLiteral("/loans_last_payment.pdf");
    auto printed = [&] {
        QFile::remove(pdf);
        dialogs->printPdfPath = pdf;
        QTest::mouseClick(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Print"), Qt::LeftButton);
        return PdfText::pageText(pdf, 1);
    };
    const QString page = printed();
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Weekly Payment: +\\$3,886\\.70\\n *Last Payment: "
                                                                "+\\$7,717\\.04\\n *Total Numer of Payments: +2028"))))
        << page.toStdString();

    // The chart pages keep their own hints; the others show it again.
    QTest::mouseClick(LoanControls::tab(w, 5), Qt::LeftButton);
    EXPECT_NE(status->text(), "Last Payment: $7,717.04");
    QTest::mouseClick(LoanControls::tab(w, 4), Qt::LeftButton);
    EXPECT_EQ(status->text(), "Last Payment: $7,717.04");

    // A loan whose last payment is the payment has no such line.
    typeLoan(QStringLiteral("1000"), QStringLiteral("12"), QStringLiteral("1"), kMonths, kMonthly);
    pressCalculate();
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), "$1,010.00");
    EXPECT_EQ(status->text(), "");
    EXPECT_FALSE(printed().contains(QStringLiteral("Last Payment")));

    // 200,000 at 5 % over 5,200 months is repaid at payment 2,823.
    typeLoan(QStringLiteral("200000"), QStringLiteral("5"), QStringLiteral("5200"), kMonths, kMonthly);
    pressCalculate();
    EXPECT_EQ(results(), "$833.34|2823|$10,000.08||$200,000.00|$2,152,121.30|$2,352,121.30|");
    EXPECT_EQ(status->text(), "Last Payment: $435.82");
    EXPECT_EQ(paymentRow(2823), "2823|05/2259|$434.01|$1.81|$.00");
    EXPECT_EQ(paymentRow(2824), "");

    click(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Clear"));
    EXPECT_EQ(status->text(), "");
    EXPECT_FALSE(printed().contains(QStringLiteral("Last Payment")));
}

TEST_F(LoanResults, ResultTooLargeToShowIsRefusedAndNothingKept)
{
    const QString notice = QStringLiteral(
        "Loan Calculation|This loan cannot be calculated: its payment or its totals are not numbers, or too large "
        "to show to the cent. Check the amount financed and the annual interest rate.");
    const QString absurdRate = QStringLiteral("1") + QString(306, QLatin1Char('0'));   // percent
    const qint64 id = addSelectedProfile(QStringLiteral("Absurd"));
    const int before = int(tape->rows().size());

    // As doubles its totals were infinite and showed as "$.00".
    typeLoan(QStringLiteral("200000"), absurdRate, QStringLiteral("360"), kMonths, kMonthly);
    answerNextDialog(true);
    pressCalculate();
    EXPECT_EQ(dialogs->dialogTexts, QStringList{notice});
    EXPECT_EQ(results(), "|||||||");
    EXPECT_EQ(control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(), 0);
    EXPECT_EQ(tape->rows().size(), before);
    EXPECT_EQ(stored(id).amountFinanced, 0);
    EXPECT_EQ(LoanControls::shownPage(w), 0);
    EXPECT_EQ(w->focusWidget(), control<QLineEdit>(w, "TextField_AnnInterest"));
    EXPECT_TRUE(
        control<QLineEdit>(w, "TextField_AnnInterest")->text().startsWith(absurdRate));   // what was typed stays

    // After a loan that calculates, the refused one empties its results and
    // its schedule, and leaves the tape and the stored profile as they were.
    typeInto(control<QLineEdit>(w, "TextField_AnnInterest"), QStringLiteral("6"));
    pressCalculate();
    const QString shown = results();
    ASSERT_EQ(shown, "$1,199.10|360|$14,389.20||$200,000.00|$231,677.06|$431,677.06|");
    const LoanProfile kept = stored(id);
    ASSERT_EQ(kept.interestRate, 6);
    const int calculated = int(tape->rows().size());
    ASSERT_EQ(calculated, before + 18);   // 17 and the last payment's

    typeInto(control<QLineEdit>(w, "TextField_AnnInterest"), absurdRate);
    answerNextDialog(true);
    pressCalculate();
    EXPECT_EQ(dialogs->dialogTexts, QStringList(2, notice));
    EXPECT_EQ(results(), "|||||||");
    EXPECT_EQ(control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(), 0);
    EXPECT_EQ(tape->rows().size(), calculated);
    EXPECT_EQ(stored(id), kept);
    EXPECT_TRUE(screenshot(w, QStringLiteral("loans_absurd_rate_refused")).endsWith(".png"));

    // An amount too large for cents puts the focus in the amount.
    typeInto(control<QLineEdit>(w, "TextField_AnnInterest"), QStringLiteral("6"));
    typeInto(control<QLineEdit>(w, "TextField_AmtFinanced"), QStringLiteral("1") + QString(70, QLatin1Char('0')));
    answerNextDialog(true);
    pressCalculate();
    EXPECT_EQ(dialogs->dialogTexts.size(), 3);
    EXPECT_EQ(w->focusWidget(), control<QLineEdit>(w, "TextField_AmtFinanced"));
    EXPECT_EQ(tape->rows().size(), calculated);
    EXPECT_EQ(stored(id), kept);
}

// A home or vehicle price so large that the amount worked out from it is
// no number, or too large for cents, is refused with the notice; it never
// shows as "$.00" in the amount field and passes for a missing amount.
TEST_F(LoanResults, PricesTooLargeForTheAmountAreRefusedWithANotice)
{
    const QString notice = QStringLiteral(
        "Loan Calculation|This loan cannot be calculated: its payment or its totals are not numbers, or too large "
        "to show to the cent. Check the amount financed and the annual interest rate.");
    const qint64 id = addSelectedProfile(QStringLiteral("Prices"));
    typeLoan(QStringLiteral("200000"), QStringLiteral("6"), QStringLiteral("360"), kMonths, kMonthly);
    pressCalculate();
    const LoanProfile kept = stored(id);
    const QString amount = control<QLineEdit>(w, "TextField_AmtFinanced")->text();
    const int calculated = int(tape->rows().size());

    struct Row {
        const char* name;
        QLineEdit* price;
        QString priceText;
        QLineEdit* other;   // a second field that makes it overflow, or none
        QString otherText;
        int page;
    };
    const QString huge = QStringLiteral("1") + QString(307, QLatin1Char('0'));   // 1e307
    const QString beyondCents = QStringLiteral("1") + QString(70, QLatin1Char('0'));
    const Row rows[] = {
        {"vehicle price and sales tax beyond a double", control<QLineEdit>(w, "TextField_VehiclePrice"), huge,
         control<QLineEdit>(w, "TextField_SalesTaxRate"), QStringLiteral("10000"), 1},
        {"vehicle price beyond cents", control<QLineEdit>(w, "TextField_VehiclePrice"), beyondCents, nullptr, QString(),
         1},
        {"home price beyond cents", control<QLineEdit>(w, "TextField_HomePrice"), beyondCents, nullptr, QString(), 2},
    };
    int notices = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        typeInto(r.price, r.priceText);
        if (r.other)
            typeInto(r.other, r.otherText);
        answerNextDialog(true);
        pressCalculate();
        ASSERT_EQ(dialogs->dialogTexts, QStringList(++notices, notice));
        EXPECT_EQ(LoanControls::shownPage(w), r.page);
        EXPECT_EQ(w->focusWidget(), r.price);
        EXPECT_EQ(control<QLineEdit>(w, "TextField_AmtFinanced")->text(), amount);
        EXPECT_EQ(tape->rows().size(), calculated);
        EXPECT_EQ(stored(id), kept);
        typeInto(r.price, QStringLiteral("0"));
        if (r.other)
            typeInto(r.other, QStringLiteral("0"));
    }
}

struct BeyondRow {
    const char* field;   // the field's object name
    const char* caption;
    int page;
    const char* typedBack;   // what the test types in again afterwards
};

// A number beyond a double (1 and 399 zeros) is not rounded to "€,00" or
// "0,0000%" and calculated as another loan: the field keeps it as typed,
// and Calculate names the field, puts the focus in it with the number
// selected, and saves and tapes nothing.
TEST_F(LoanResults, NumbersBeyondADoubleAreKeptAndRefusedByName)
{
    MainWindowTestEnv::setSymbols({QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")});
    const qint64 id = addSelectedProfile(QStringLiteral("Beyond"));
    typeLoan(QStringLiteral("200000"), QStringLiteral("6"), QStringLiteral("360"), kMonths, kMonthly);
    pressCalculate();
    const QString shown = results();
    ASSERT_EQ(shown, "€1.199,10|360|€14.389,20||€200.000,00|€231.677,06|€431.677,06|");
    const LoanProfile kept = stored(id);
    const int calculated = int(tape->rows().size());

    const QString beyond = QStringLiteral("1") + QString(399, QLatin1Char('0'));
    const BeyondRow rows[] = {
        {"TextField_HomePrice", "Home Price", 2, ""},
        {"TextField_AmtFinanced", "Amount Financed", 0, "200000"},
        {"TextField_AnnInterest", "Annual Interest", 0, "6"},
        {"TextField_VehiclePrice", "Vehicle Price (Before Tax)", 1, ""},
        {"TextField_HomePMI", "Annual PMI premium", 2, ""},
    };
    for (const BeyondRow& r : rows) {
        SCOPED_TRACE(r.caption);
        QLineEdit* field = control<QLineEdit>(w, r.field);
        QTest::mouseClick(LoanControls::tab(w, r.page + 1), Qt::LeftButton);
        typeInto(field, beyond);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->text(), beyond);
        QTest::mouseClick(LoanControls::tab(w, 4), Qt::LeftButton);
        dialogs->dialogTexts.clear();
        answerNextDialog(true);
        pressCalculate();
        EXPECT_EQ(dialogs->dialogTexts, QStringList{QStringLiteral("Number Too Large|The ") + r.caption +
                                                    " is too large a number to calculate with.  Please enter a "
                                                    "smaller number."});
        EXPECT_EQ(LoanControls::shownPage(w), r.page);
        EXPECT_EQ(w->focusWidget(), field);
        EXPECT_EQ(field->selectedText(), beyond);
        EXPECT_EQ(field->text(), beyond);
        EXPECT_EQ(tape->rows().size(), calculated);
        EXPECT_EQ(stored(id), kept);
        EXPECT_EQ(results(), "|||||||");
        EXPECT_EQ(control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(), 0);
        EXPECT_EQ(control<QLineEdit>(w, "TextField_AmtFinanced")->text(),
                  qstrcmp(r.field, "TextField_AmtFinanced") == 0 ? beyond : QStringLiteral("€200.000,00"));
        if (qstrcmp(r.field, "TextField_HomePrice") == 0) {
            EXPECT_TRUE(screenshot(w, QStringLiteral("loans_number_too_large")).endsWith(".png"));
        }
        // The notice has closed: the window is the user's again.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, TestEnv::kPatienceMs));
        typeInto(field, QString::fromLatin1(r.typedBack));
        if (field->hasSelectedText())
            QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    // Put back, the loan calculates as before.
    dialogs->dialogTexts.clear();
    pressCalculate();
    EXPECT_TRUE(dialogs->dialogTexts.isEmpty());
    EXPECT_EQ(results(), shown);
    EXPECT_EQ(tape->rows().size(), calculated + 18);
}

// The width the list's own delegate asks for to draw the cell of `item` in
// `column` whole, in the cell's own font (bold on a year row).
int neededWidth(QTreeWidget* list, QTreeWidgetItem* item, int column)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    return list->itemDelegate()->sizeHint(option, list->indexFromItem(item, column)).width();
}

// Every cell of the schedule fits its column, the columns fill the list's
// width, and the list scrolls sideways only when they cannot all fit.
void expectEveryFigureWhole(QTreeWidget* list)
{
    auto total = [list] {
        int sum = 0;
        for (int c = 0; c < 5; ++c)
            sum += list->columnWidth(c);
        return sum;
    };
    // The scroll bars follow the columns at the list's next layout.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list->horizontalScrollBar()->isVisible() == (total() > list->viewport()->width()); },
        TestEnv::kPatienceMs));
    EXPECT_GE(total(), list->viewport()->width());
    int cut = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        for (int c = 0; c < 5; ++c) {
            if (neededWidth(list, item, c) > list->columnWidth(c) && cut++ < 5)
                ADD_FAILURE() << "cut short: \"" << item->text(c).toStdString() << "\" in column " << c << ", "
                              << neededWidth(list, item, c) << " > " << list->columnWidth(c);
        }
    }
    EXPECT_EQ(cut, 0);
}

struct ScheduleRowsCase {
    const char* name;
    const char* amount;
    const char* rate;
    const char* months;
    bool scrolls;
};

// The year totals are bold and longer than the payments beside them; the
// "#" column holds up to four digits; a loan of trillions needs more room
// than the list has at the window's size and scrolls sideways.
TEST_F(LoanResults, EveryFigureOfTheScheduleShowsWhole)
{
    QTreeWidget* list = control<QTreeWidget>(w, "Listbox_Amortization");
    QTest::mouseClick(LoanControls::tab(w, 4), Qt::LeftButton);   // the schedule page, at the window's size
    const ScheduleRowsCase cases[] = {
        {"$300,000 over 30 years", "300000", "5", "360", false},
        {"a year", "200000", "6", "12", false},
        {"5,200 months", "15000", "8", "5200", false},
        {"trillions", "9000000000000", "5", "360", true},
    };
    for (const ScheduleRowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        typeLoan(QString::fromLatin1(c.amount), QString::fromLatin1(c.rate), QString::fromLatin1(c.months), kMonths,
                 kMonthly);
        pressCalculate();
        ASSERT_GT(list->topLevelItemCount(), 0);
        expectEveryFigureWhole(list);
        EXPECT_EQ(list->horizontalScrollBar()->isVisible(), c.scrolls);
        if (c.amount == std::string("300000")) {
            // The year 2025: its interest was drawn "$14,711…".
            EXPECT_EQ(list->topLevelItem(23)->text(3), "$14,711.57");
            list->scrollToItem(list->topLevelItem(23));
            EXPECT_TRUE(screenshot(w, QStringLiteral("loans_schedule_year_totals")).endsWith(".png"));
        }
        if (c.scrolls) {
            EXPECT_TRUE(screenshot(w, QStringLiteral("loans_schedule_scrolls")).endsWith(".png"));
        }
    }

    // A short loan keeps the designed shares 8 : 18 : 22 : 22 : 30.
    typeLoan(QStringLiteral("1000"), QStringLiteral("6"), QStringLiteral("12"), kMonths, kMonthly);
    pressCalculate();
    const int width = list->viewport()->width();
    const int percents[] = {8, 18, 22, 22};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(list->columnWidth(c), width * percents[c] / 100) << c;

    // Wider and narrower windows keep every figure whole.
    typeLoan(QStringLiteral("300000"), QStringLiteral("5"), QStringLiteral("360"), kMonths, kMonthly);
    pressCalculate();
    for (int more : {300, 0}) {
        SCOPED_TRACE(more);
        w->resize(Window_Loans::kDesignWidth + more, Window_Loans::kDesignHeight);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return w->width() == Window_Loans::kDesignWidth + more; }, TestEnv::kPatienceMs));
        expectEveryFigureWhole(list);
    }
}

}   // namespace
