// Calculate in the loan window driven offscreen: the results, the schedule
// list, both charts, the loan analysis on the main window's tape, the save
// of the selected profile, the refusals and the appearance watch.

#include "LoanControls.h"
#include "loans/Window_Loans.h"

#include "LoanWindowTest.h"
#include "WindowTestKit.h"
#include "calc/LoanTestInputs.h"
#include "app/App.h"
#include "app/Globals.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "controls/charts/LineChartView.h"
#include "controls/charts/PieChartView.h"
#include "datefield/DatePicker.h"
#include "loans/LoanOptions.h"
#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"
#include "loans/profiles/LoanStore.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using WindowTestKit::control;

namespace {

// Adds to LoanWindowTest helpers that type one reference loan into the window and read the
// schedule back as strings, so each test compares plain text.
class LoanCalculate : public LoanWindowTest {
protected:
    // $200,000 at 6 % over 360 months, paid and compounded monthly, the
    // first payment on 3/1/24.
    void enterReferenceLoan()
    {
        // The options as a blank loan has them, whatever a loaded profile set.
        control<QComboBox>(w, "PopupMenu_Compounded")->setCurrentIndex(LoanOptions::kDefaultCompounded);
        control<QComboBox>(w, "PopupMenu_Duration")->setCurrentIndex(LoanOptions::kDefaultDuration);
        control<QComboBox>(w, "PopupMenu_Frequency")->setCurrentIndex(LoanOptions::kDefaultFrequency);
        // LoanControls::shown writes a number the way the field displays it, with true passed for
        // rates and false for amounts, so the window parses the same text a user would see.
        control<QLineEdit>(w, "TextField_AmtFinanced")->setText(LoanControls::shown(200000, false));
        control<QLineEdit>(w, "TextField_AnnInterest")->setText(LoanControls::shown(6, true));
        control<QLineEdit>(w, "TextField_Duration")->setText(QStringLiteral("360"));
        // March 2024 is where the schedule's first row and its dates start, as
        // ReferenceLoanScheduleWithYearRows checks with "03/2024".
        control<DatePicker>(w, "DatePicker1")->setDateValue(Date(2024, 3, 1));
    }

    // The cells of a row joined by "|".
    std::string row(int index) const
    {
        QStringList cells;
        const QTreeWidgetItem* item = control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItem(index);
        // The tree is built with five columns. An index past the last row gives five empty cells,
        // so the result is "||||" and a comparison fails on text rather than on a null item.
        for (int c = 0; c < 5; ++c)
            cells << (item ? item->text(c) : QString());
        // Converted to std::string so that EXPECT_EQ prints it and substr can cut out a row's
        // first cells.
        return cells.join(QLatin1Char('|')).toStdString();
    }

    std::vector<std::string> allRows() const
    {
        std::vector<std::string> rows;
        // topLevelItem follows the order the tree currently shows, so after a header click the
        // vector holds the sorted order. The sort test compares these vectors whole.
        for (int i = 0; i < control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(); ++i)
            rows.push_back(row(i));
        return rows;
    }

    // The tape rows after the first `from`.
    QStringList tapeRowsFrom(int from) const { return tape->rows().mid(from); }

    // Globals::tapeRows expands each tape line with its colour, and every row it yields is
    // appended. The result has the same form as the tape's rows(), so the two can be compared
    // directly.
    static QStringList expectedTape(const QVector<LoanCalc::TapeLine>& lines)
    {
        QStringList rows;
        for (const LoanCalc::TapeLine& line : lines)
            rows << Globals::tapeRows(line.text, line.colour);
        return rows;
    }
};

TEST_F(LoanCalculate, ReferenceLoanFillsTheResults)
{
    enterReferenceLoan();
    control<QPushButton>(w, "PushButton_Calculate")->click();
    // $1,199.10 is the level payment for 0.5 % a month over 360 months on $200,000, rounded to
    // cents. Twelve of them give the $14,389.20 yearly figure.
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), "$1,199.10");
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_TotalNumPayments")->Text(), "360");
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_YearlyPrincipalInterest")->Text(), "$14,389.20");
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_Principal")->Text(), "$200,000.00");
    // What the schedule's payments add up to, the settling last one included.
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_FinanceCharges")->Text(), "$231,677.06");
    // Principal plus finance charges: 200,000 + 231,677.06. The charges come from 359 payments of
    // 1,199.10 and a last one of 1,200.16, together 431,677.06, less the 200,000 borrowed.
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_TotalCost")->Text(), "$431,677.06");
    // These stay empty because neither the home page nor the vehicle page has a value;
    // HomeAndVehiclePagesGiveTheAmount fills both.
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_GrossMonthlyPayment")->Text(), QString());
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_SalesTax")->Text(), QString());
    // Calculate writes the inputs back to the selected profile, here the one the fixture opened.
    EXPECT_EQ(stored(openedProfile).amountFinanced, 200000);
}

TEST_F(LoanCalculate, ReferenceLoanScheduleWithYearRows)
{
    enterReferenceLoan();
    control<QPushButton>(w, "PushButton_Calculate")->click();
    QTreeWidget* list = control<QTreeWidget>(w, "Listbox_Amortization");
    ASSERT_EQ(list->columnCount(), 5);
    EXPECT_EQ(list->headerItem()->text(0), "#");
    EXPECT_EQ(list->headerItem()->text(4), "Balance");
    // 360 payments and the 31 calendar years from 2024 to 2054.
    ASSERT_EQ(list->topLevelItemCount(), 391);
    // Interest on the first month is 0.5 % of 200,000, $1,000.00. The rest of the $1,199.10
    // payment, $199.10, is principal, leaving 199,800.90.
    EXPECT_EQ(row(0), "1|03/2024|$199.10|$1,000.00|$199,800.90");
    // Ten payments in 2024, then its year row, bold and blue.
    EXPECT_EQ(row(9).substr(0, 11), "10|12/2024|");
    EXPECT_EQ(row(10).substr(0, 6), "|2024|");
    EXPECT_EQ(row(11).substr(0, 11), "11|01/2025|");
    // Row 10 is the 2024 year row, because the payments from March to December fill rows 0 to 9.
    const QTreeWidgetItem* year = list->topLevelItem(10);
    for (int c = 0; c < 5; ++c) {
        EXPECT_TRUE(year->font(c).bold());
        EXPECT_EQ(year->foreground(c).color(), QColor(0x0000FF));
    }
    EXPECT_FALSE(list->topLevelItem(0)->font(0).bold());
    // The last payment, $1,200.16, less its interest.
    EXPECT_EQ(row(389), "360|02/2054|$1,194.19|$5.97|$.00");
    EXPECT_EQ(row(390).substr(0, 6), "|2054|");
    // The closing year row carries the final balance, with zero shown as "$.00".
    EXPECT_EQ(row(390).substr(row(390).size() - 5), "|$.00");
    // The freshly filled schedule is sorted on the Date column; the sort test relies on this for
    // its starting order.
    EXPECT_EQ(list->sortColumn(), 1);
}

TEST_F(LoanCalculate, HeadingsSortByAmountAndDateButNotByNumber)
{
    control<QLineEdit>(w, "TextField_AmtFinanced")->setText(LoanControls::shown(10000, false));
    control<QLineEdit>(w, "TextField_AnnInterest")->setText(LoanControls::shown(5, true));
    control<QLineEdit>(w, "TextField_Duration")->setText(QStringLiteral("1"));
    control<QComboBox>(w, "PopupMenu_Duration")->setCurrentIndex(1);    // Years
    control<QComboBox>(w, "PopupMenu_Frequency")->setCurrentIndex(2);   // Semi-Monthly: two rows in each month
    control<DatePicker>(w, "DatePicker1")->setDateValue(Date(2024, 11, 1));
    control<QPushButton>(w, "PushButton_Calculate")->click();
    // Tab 4 shows the schedule page, so the header below is visible when it is clicked.
    QTest::mouseClick(LoanControls::tab(w, 4), Qt::LeftButton);
    const std::vector<std::string> inOrder = allRows();
    // One year of semi-monthly payments gives 24 rows. There is also a year row for 2024 (November
    // and December) and one for 2025 (January to October).
    ASSERT_EQ(inOrder.size(), 24u + 2);
    EXPECT_EQ(row(0).substr(0, 10), "1|11/2024|");
    EXPECT_EQ(row(1).substr(0, 10), "2|11/2024|");

    QHeaderView* header = control<QTreeWidget>(w, "Listbox_Amortization")->header();
    // Clicks 5 pixels inside the left edge of the Interest section, halfway down the header, as a
    // user would.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));   // Interest
    const std::vector<std::string> byInterest = allRows();
    ASSERT_EQ(byInterest.size(), inOrder.size());
    // Smallest first, read as amounts and not as text: the last payment
    // first, a year row with its sum last.
    EXPECT_EQ(byInterest.front().substr(0, 3), "24|");
    // The 2025 row sums the interest of 20 payments against 4 for 2024, so it holds the largest
    // amount in the column.
    EXPECT_EQ(byInterest.back().substr(0, 6), "|2025|");

    // "#" leaves the order and the indicator as they were.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(allRows(), byInterest);
    EXPECT_EQ(header->sortIndicatorSection(), 3);

    // Date, ascending: back in payment order, the two rows of each month
    // too.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    // The order that a first click on a newly chosen section gives is not relied on; a second
    // click is made only when it came out descending.
    if (header->sortIndicatorOrder() != Qt::AscendingOrder)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    // Matching the unsorted vector shows that a date sort keeps the two rows of a month in payment
    // order and puts each year row after its payments.
    EXPECT_EQ(allRows(), inOrder);
}

TEST_F(LoanCalculate, WritesTheLoanAnalysisOnTheTape)
{
    enterReferenceLoan();
    // Counting first separates the rows this Calculate adds from whatever the tape already held.
    const int before = int(tape->rows().size());
    control<QPushButton>(w, "PushButton_Calculate")->click();
    // referenceTapeBlock is given the profile name because the analysis includes a line with the
    // loan's name, as ProfileNameGoesOnTheTapeDefused shows.
    EXPECT_EQ(tapeRowsFrom(before), expectedTape(LoanTest::referenceTapeBlock(kProfileName)));
}

// Loading a profile shows it with one silent Calculate; the next is the
// user's and keeps the loan and tapes it.
TEST_F(LoanCalculate, SilentRunWritesNothingAndOnlyOnce)
{
    const qint64 id = addSelectedProfile(QStringLiteral("Home"));
    enterReferenceLoan();
    control<QPushButton>(w, "PushButton_Calculate")->click();
    ASSERT_EQ(stored(id).amountFinanced, 200000);
    // Only the selected profile, Home, gets the calculated loan; the fixture's opened profile
    // keeps an amount of 0.
    ASSERT_EQ(stored(openedProfile).amountFinanced, 0);

    // Clicking a profile loads it and calculates it silently: the empty
    // one is refused without a word, the reference loan is shown; neither
    // is taped.
    const int before = int(tape->rows().size());
    LoanControls::clickRow(w, 1);
    ASSERT_EQ(LoanControls::selectedProfileIds(w), QList<qint64>{openedProfile});
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), QString());
    LoanControls::clickRow(w, 0);
    ASSERT_EQ(LoanControls::selectedProfileIds(w), QList<qint64>{id});
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), "$1,199.10");
    // Neither silent run added a tape row or showed a dialog, even though one of them was refused.
    EXPECT_EQ(tape->rows().size(), before);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());

    // Only that one run: the next Calculate keeps the loan and tapes it.
    control<QLineEdit>(w, "TextField_AmtFinanced")->setText(LoanControls::shown(100000, false));
    control<QPushButton>(w, "PushButton_Calculate")->click();
    // This is the same count of 18 rows that a user's Calculate adds in
    // FailedSaveIsReportedAndTheResultsStillFilled and on each appearance switch.
    EXPECT_EQ(tape->rows().size(), before + 18);   // 17 and the last payment's
    EXPECT_EQ(stored(id).amountFinanced, 100000);
}

TEST_F(LoanCalculate, ProfileNameGoesOnTheTapeDefused)
{
    // Markup and a line break, as an imported file may bring them (the name
    // dialog takes no line break).  The window opened again loads it, the
    // first by name.
    LoanProfile boat;
    boat.name = QStringLiteral("<B>Boat</B>\nloan");
    qint64 id = 0;
    // The profile is inserted through the store directly, so its name never passes the dialog that
    // takes no line break.
    ASSERT_TRUE(store.insert(boat, id));
    w->close();
    // Delivers any deletion the close posted before openWindow runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openWindow();
    ASSERT_EQ(LoanControls::selectedProfileIds(w), QList<qint64>{id});
    enterReferenceLoan();
    const int before = int(tape->rows().size());
    control<QPushButton>(w, "PushButton_Calculate")->click();
    // The row after the block's first holds the name. Each "<" in it is shown as U+2039 and the
    // line break as a space, so only the label's own <B> tags act as markup.
    EXPECT_EQ(tape->rows().mid(before + 1, 1),
              Globals::tapeRows(QStringLiteral("<B>Loan Name: </B>\u2039B>Boat\u2039/B> loan"), QString()));
}

TEST_F(LoanCalculate, SavesTheOneSelectedProfileAsShown)
{
    const qint64 id = addSelectedProfile(QStringLiteral("House"));
    enterReferenceLoan();
    // The group separator is accepted: "1,000" is read as 1000 for both the results and the stored
    // profile.
    control<QLineEdit>(w, "TextField_Duration")->setText(QStringLiteral("1,000"));
    // An unreadable vehicle price does not stop Calculate. The expected profile sets no vehicle
    // price, so the stored value must equal LoanProfile's default.
    control<QLineEdit>(w, "TextField_VehiclePrice")->setText(QStringLiteral("abc"));
    control<QLineEdit>(w, "TextField_HomePMI")->setText(LoanControls::shown(600, false));
    control<QCheckBox>(w, "CheckBox_Locked")->setChecked(true);
    control<QComboBox>(w, "PopupMenu_Compounded")->setCurrentIndex(0);
    control<QPushButton>(w, "PushButton_Calculate")->click();
    // The duration is read once: computed and stored alike.
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_TotalNumPayments")->Text(), "1000");
    // Fields not set here keep LoanProfile's defaults. Frequency 3 and duration type 0 are what
    // the default popup indices store, and the date is written with a four-digit year.
    LoanProfile expected;
    expected.name = QStringLiteral("House");
    expected.locked = 1;
    expected.amountFinanced = 200000;
    expected.interestRate = 6;
    expected.duration = 1000;
    expected.durationType = 0;
    expected.frequency = 3;
    expected.firstPaymentDate = QStringLiteral("3/1/2024");
    expected.compounded = 0;
    expected.pmi = 600;
    EXPECT_EQ(stored(id), expected);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
}

// With several profiles selected the inputs and Calculate are off, so that
// neither the button, Return nor a switch of the appearance calculates, and
// no profile keeps a loan it does not own.
TEST_F(LoanCalculate, SavesNothingWithoutExactlyOneSelectedProfile)
{
    const qint64 first = addSelectedProfile(QStringLiteral("A"));
    enterReferenceLoan();
    const qint64 second = addSelectedProfile(QStringLiteral("B"));
    // Both loans are typed but never calculated, so any Calculate that slipped through would show
    // below as a stored 200,000.
    enterReferenceLoan();
    // Control-click on row 0 extends the selection to both new profiles rather than replacing it.
    LoanControls::clickRow(w, 0, Qt::ControlModifier);
    ASSERT_EQ(LoanControls::selectedProfileIds(w), (QList<qint64>{first, second}));
    QPushButton* calculate = control<QPushButton>(w, "PushButton_Calculate");
    EXPECT_FALSE(calculate->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(w, "TextField_AmtFinanced")->isEnabled());

    const int before = int(tape->rows().size());
    // Neither the click on the disabled button nor Return may run Calculate.
    click(calculate);
    QTest::keyClick(w, Qt::Key_Return);
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x202020));
    WindowTestKit::tick(w, "Timer_Main");   // the first tick may only note the appearance
    // Switching to dark and back to light makes two appearance changes, each seen on its own tick.
    // With a single profile selected, such a switch does recalculate, as
    // AppearanceSwitchRecalculatesOnce shows.
    QApplication::setPalette(dark);
    WindowTestKit::tick(w, "Timer_Main");
    QApplication::setPalette(light);
    WindowTestKit::tick(w, "Timer_Main");

    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), QStringLiteral("Multiple Loans Selected"));
    EXPECT_EQ(tape->rows().size(), before);
    for (const qint64 id : {first, second, openedProfile})
        EXPECT_EQ(stored(id).amountFinanced, 0) << id;
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
}

TEST_F(LoanCalculate, FailedSaveIsReportedAndTheResultsStillFilled)
{
    addSelectedProfile(QStringLiteral("Gone"));
    enterReferenceLoan();
    // Dropping the table makes the save inside Calculate fail, and the notice passes on the
    // database's own "no such table" message.
    ASSERT_TRUE(App::instance().DB.exec(QStringLiteral("DROP TABLE Loans")));
    const int before = int(tape->rows().size());
    // Queues an answer for the error notice that the failed save raises.
    answerNextDialog(true);
    control<QPushButton>(w, "PushButton_Calculate")->click();
    EXPECT_EQ(dialogs->dialogTexts,
              QStringList{"Database Error|Not able to edit record in Abacor Database. Error: no such table: Loans"});
    // A failed save does not undo the calculation: the results, the schedule and the tape all
    // match a normal run.
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_TotalCost")->Text(), "$431,677.06");
    EXPECT_EQ(control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(), 391);
    EXPECT_EQ(tape->rows().size(), before + 18);
}

// One refused input: the texts typed into the amount, rate and duration fields, and what the
// window must then do.
struct Refused {
    const char* amount;
    const char* rate;
    const char* duration;
    const char* focus;    // the field that gets the focus
    const char* notice;   // the notice's title, or none
};

// A missing amount or duration is refused without a word; a rate of 0 is
// told why, since a loan at 0 % looks like one that could be calculated.
TEST_F(LoanCalculate, ZeroAmountRateOrDurationIsRefusedWithTheFocus)
{
    // Empty fields and a zero duration are refused silently; only the zero rate expects an "Annual
    // Interest" notice.
    const Refused cases[] = {
        {"", "", "", "TextField_AmtFinanced", nullptr},
        {"200000", "0", "360", "TextField_AnnInterest", "Annual Interest"},
        {"200000", "6", "", "TextField_Duration", nullptr},
        {"200000", "6", "0", "TextField_Duration", nullptr},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.rate + " / " + c.duration);
        // Opening the schedule tab first lets shownPage() returning 0 prove that the refusal
        // brings the first page back.
        QTest::mouseClick(LoanControls::tab(w, 4), Qt::LeftButton);
        control<QLineEdit>(w, "TextField_AmtFinanced")->setText(QString::fromLatin1(c.amount));
        control<QLineEdit>(w, "TextField_AnnInterest")->setText(QString::fromLatin1(c.rate));
        control<QLineEdit>(w, "TextField_Duration")->setText(QString::fromLatin1(c.duration));
        // Cleared so that each case is checked only against the dialogs it raised itself.
        dialogs->dialogsShown.clear();
        if (c.notice)
            answerNextDialog(true);
        control<QPushButton>(w, "PushButton_Calculate")->click();
        EXPECT_EQ(dialogs->dialogsShown, c.notice ? QStringList{QString::fromLatin1(c.notice)} : QStringList());
        EXPECT_EQ(LoanControls::shownPage(w), 0);
        EXPECT_EQ(w->focusWidget(), control<QLineEdit>(w, c.focus));
        EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), QString());
        // A refusal leaves no results and no schedule rows.
        EXPECT_EQ(control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(), 0);
    }
}

TEST_F(LoanCalculate, DurationBeyondTheLongestLoanGetsANotice)
{
    enterReferenceLoan();
    const int before = int(tape->rows().size());
    // 5201 is one past the 5,200-payment limit and -12 is below 1; both are counts of months here.
    for (const char* duration : {"5201", "-12"}) {
        control<QLineEdit>(w, "TextField_Duration")->setText(QString::fromLatin1(duration));
        answerNextDialog(true);
        control<QPushButton>(w, "PushButton_Calculate")->click();
        EXPECT_EQ(w->focusWidget(), control<QLineEdit>(w, "TextField_Duration")) << duration;
    }
    // Both refusals give the same notice, with the limit written using the group separator.
    EXPECT_EQ(dialogs->dialogTexts, QStringList(2, "Loan Duration|The duration must give from 1 to 5,200 payments."));
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), QString());
    EXPECT_EQ(tape->rows().size(), before);

    // 100 years of weekly payments is the longest loan there is; its
    // payment, rounded up, repays it at payment 5,197.
    control<QLineEdit>(w, "TextField_Duration")->setText(QStringLiteral("100"));
    // Index 1 of the duration popup is years and index 0 of the frequency popup is weekly. That
    // gives 100 × 52 = 5,200 payments, exactly the limit.
    control<QComboBox>(w, "PopupMenu_Duration")->setCurrentIndex(1);
    control<QComboBox>(w, "PopupMenu_Frequency")->setCurrentIndex(0);
    control<QPushButton>(w, "PushButton_Calculate")->click();
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), "$230.91");
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_TotalNumPayments")->Text(), "5197");
    // No third notice appears, because 5,200 payments is within the range.
    EXPECT_EQ(dialogs->dialogTexts.size(), 2);

    // The count in the user's symbols: with "€ . ," it reads 5.200, not a
    // number near 5.
    MainWindowTestEnv::setSymbols({QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")});
    // 101 years of weekly payments is 5,252, past the limit, so the notice comes again with the
    // count written in the new symbols.
    control<QLineEdit>(w, "TextField_Duration")->setText(QStringLiteral("101"));
    answerNextDialog(true);
    control<QPushButton>(w, "PushButton_Calculate")->click();
    ASSERT_EQ(dialogs->dialogTexts.size(), 3);
    EXPECT_EQ(dialogs->dialogTexts.last(), "Loan Duration|The duration must give from 1 to 5.200 payments.");
}

TEST_F(LoanCalculate, HomeAndVehiclePagesGiveTheAmount)
{
    control<QLineEdit>(w, "TextField_AnnInterest")->setText(LoanControls::shown(6, true));
    control<QLineEdit>(w, "TextField_Duration")->setText(QStringLiteral("360"));
    control<QLineEdit>(w, "TextField_VehiclePrice")->setText(LoanControls::shown(20000, false));
    control<QLineEdit>(w, "TextField_TradeInAmount")->setText(LoanControls::shown(5000, false));
    control<QLineEdit>(w, "TextField_SalesTaxRate")->setText(LoanControls::shown(6, true));
    control<QLineEdit>(w, "TextField_OwedOnTrade")->setText(LoanControls::shown(2000, false));
    control<QLineEdit>(w, "TextField_DownPayment")->setText(LoanControls::shown(1000, false));
    control<QPushButton>(w, "PushButton_Calculate")->click();
    // The tax is 6 % of the price less the trade-in, 6 % of 15,000 = 900. The amount is 15,000 +
    // 900 + 2,000 owed − 1,000 down = 16,900.
    EXPECT_EQ(control<QLineEdit>(w, "TextField_AmtFinanced")->text(), "$16,900.00");
    // Reading the shown text back gives the same number, so the formatted amount round-trips.
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(w, "TextField_AmtFinanced")->text()), 16900);
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_SalesTax")->Text(), "$900.00");

    // 5 % of $10,000.30 is 500.015: the tax shows $500.02, and the amount
    // financed is the price and that tax, to the cent.
    for (QLineEdit* field :
         {control<QLineEdit>(w, "TextField_TradeInAmount"), control<QLineEdit>(w, "TextField_OwedOnTrade"),
          control<QLineEdit>(w, "TextField_DownPayment")})
        field->clear();
    control<QLineEdit>(w, "TextField_VehiclePrice")->setText(LoanControls::shown(10000.30, false));
    control<QLineEdit>(w, "TextField_SalesTaxRate")->setText(LoanControls::shown(5, true));
    control<QPushButton>(w, "PushButton_Calculate")->click();
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_SalesTax")->Text(), "$500.02");
    EXPECT_EQ(control<QLineEdit>(w, "TextField_AmtFinanced")->text(), "$10,500.32");

    control<QLineEdit>(w, "TextField_HomePrice")->setText(LoanControls::shown(250000, false));
    control<QLineEdit>(w, "TextField_HomeDown")->setText(LoanControls::shown(50000, false));
    control<QLineEdit>(w, "TextField_HomePropTax")->setText(LoanControls::shown(3000, false));
    control<QLineEdit>(w, "TextField_HomeInsurance")->setText(LoanControls::shown(1200, false));
    control<QPushButton>(w, "PushButton_Calculate")->click();
    // With a home price entered, the home page gives the amount, 250,000 − 50,000, even though the
    // vehicle price and tax rate are still filled. The sales tax label is emptied.
    EXPECT_EQ(control<QLineEdit>(w, "TextField_AmtFinanced")->text(), "$200,000.00");
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_SalesTax")->Text(), QString());
    // The gross payment adds a twelfth of the yearly tax and insurance: 1,199.10 + (3,000 + 1,200)
    // / 12 = 1,549.10.
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_GrossMonthlyPayment")->Text(), "$1,549.10");
}

TEST_F(LoanCalculate, ChartsShowTheLoan)
{
    enterReferenceLoan();
    control<QLineEdit>(w, "TextField_HomePropTax")->setText(LoanControls::shown(2000, false));
    control<QPushButton>(w, "PushButton_Calculate")->click();

    const PieChartView* pie = control<LoanPieChart>(w, "ChartView1")->view();
    ASSERT_EQ(pie->sliceCount(), 3);
    // Principal, finance charges and 30 years of $2,000 property tax, 491,677.06 in all.
    const double total = 200000 + 231677.06 + 60000;
    EXPECT_EQ(pie->slice(0).title, "Principal");
    EXPECT_NEAR(pie->slice(0).value, 200000 / total, 1e-7);
    // 200,000 / 491,677.06 is 40.68 %, shown to one decimal; the charges come to 47.12 % and the
    // tax to 12.20 %.
    EXPECT_EQ(pie->slice(0).label, "40.7%");
    EXPECT_EQ(pie->slice(1).label, "47.1%");
    EXPECT_EQ(pie->slice(2).title, "Property Tax");
    EXPECT_EQ(pie->slice(2).label, "12.2%");
    EXPECT_EQ(pie->slice(1).colour, QColor(0xFBB132));

    const LineChartView* line = control<LoanLineChart>(w, "ChartView2")->view();
    ASSERT_EQ(line->seriesCount(), 3);
    EXPECT_EQ(line->series(2).title, "Balance");
    // There is one value per payment; the schedule's year rows are not plotted.
    EXPECT_EQ(line->series(2).values.size(), 360);
    // The balance is plotted in thousands: the 199,800.90 left after the first payment becomes
    // 199.8009.
    EXPECT_NEAR(line->series(2).values.front(), 199.8009, 1e-9);
    EXPECT_EQ(line->series(2).values.back(), 0);
    // One major tick every 12 payments, which is one a year for monthly payments.
    EXPECT_EQ(line->categoryAxis().majorUnit, 12);
}

TEST_F(LoanCalculate, PointUnderTheMouseGoesToTheStatusLine)
{
    enterReferenceLoan();
    control<QPushButton>(w, "PushButton_Calculate")->click();
    QTest::mouseClick(LoanControls::tab(w, 6), Qt::LeftButton);
    LineChartView* line = control<LoanLineChart>(w, "ChartView2")->view();
    // Point 0 of series 0 is the first payment's principal, and the status line names it.
    QTest::mouseMove(line, line->pointPosition(0, 0));
    EXPECT_EQ(control<QLabel>(w, "Label_Status")->text(), "Payment #1 - Principal: $199.10");
    // x = 1 at the same height lies away from the lines, so the status line falls back to its
    // hint.
    QTest::mouseMove(line, QPoint(1, line->pointPosition(0, 0).y()));
    EXPECT_EQ(control<QLabel>(w, "Label_Status")->text(),
              "Move your mouse over a line in the chart to see the details of that line");
}

TEST_F(LoanCalculate, AppearanceSwitchRecalculatesOnce)
{
    enterReferenceLoan();
    const QPalette light = QApplication::palette();
    const int before = int(tape->rows().size());
    WindowTestKit::tick(w, "Timer_Main");   // the first tick may only note the appearance
    // Two ticks with no change of appearance must not calculate.
    WindowTestKit::tick(w, "Timer_Main");
    EXPECT_EQ(tape->rows().size(), before);

    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x202020));
    QApplication::setPalette(dark);
    WindowTestKit::tick(w, "Timer_Main");
    WindowTestKit::tick(w, "Timer_Main");
    // The switch to dark recalculates once, adding one block of 18 rows and turning the chart text
    // white.
    EXPECT_EQ(tape->rows().size(), before + 18);
    EXPECT_EQ(control<LoanPieChart>(w, "ChartView1")->view()->labelColour(), QColor(Qt::white));
    EXPECT_EQ(control<LoanLineChart>(w, "ChartView2")->view()->legendTextColour(), QColor(Qt::white));

    // A switch and a switch back between two ticks push nothing.
    QApplication::setPalette(light);
    QApplication::setPalette(dark);
    // The palette ends dark, as the last tick already saw it, so no change is noted.
    WindowTestKit::tick(w, "Timer_Main");
    EXPECT_EQ(tape->rows().size(), before + 18);

    QApplication::setPalette(light);
    WindowTestKit::tick(w, "Timer_Main");
    // Going back to light is a real change, so it brings a second block and black chart labels.
    EXPECT_EQ(tape->rows().size(), before + 36);
    EXPECT_EQ(control<LoanPieChart>(w, "ChartView1")->view()->labelColour(), QColor(Qt::black));
}

TEST_F(LoanCalculate, ScreenshotsOfBothCharts)
{
    enterReferenceLoan();
    control<QLineEdit>(w, "TextField_HomePropTax")->setText(LoanControls::shown(3000, false));
    control<QLineEdit>(w, "TextField_HomeInsurance")->setText(LoanControls::shown(1200, false));
    control<QLineEdit>(w, "TextField_HomePMI")->setText(LoanControls::shown(600, false));
    control<QPushButton>(w, "PushButton_Calculate")->click();
    QTest::mouseClick(LoanControls::tab(w, 4), Qt::LeftButton);
    // screenshot returns the path of the file it wrote; each tab is opened before its capture so
    // that the image shows that page.
    EXPECT_TRUE(QFile::exists(screenshot(w, QStringLiteral("loans_calculated_schedule"))));
    QTest::mouseClick(LoanControls::tab(w, 5), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(screenshot(w, QStringLiteral("loans_calculated_pie"))));
    QTest::mouseClick(LoanControls::tab(w, 6), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(screenshot(w, QStringLiteral("loans_calculated_line"))));
}

}   // namespace
