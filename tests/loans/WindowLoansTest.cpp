// The loan window driven offscreen: its controls and their places at the
// designed size and grown, the input fields as the user types, Return,
// Clear, the enabling of the inputs, the tabs, the option menus, opening
// from the main window and closing.

#include "LoanControls.h"
#include "loans/Window_Loans.h"

#include "TypeText.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "datefield/CalendarWindow.h"
#include "datefield/DatePicker.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using WindowTestKit::control;

namespace {

// Fixture for the loan window tests; the window is a single instance reached through instance()
// and existing(), so every test must leave none behind for the next one.
class WindowLoans : public WindowTest {
protected:
    // Closes the loan window before the base teardown, so the next test starts with no window and
    // an empty profile list.
    void TearDown() override
    {
        closeLoans();
        WindowTest::TearDown();
    }

    // Safe to call when no window is open: existing() yields null and only the pending deletions
    // are flushed.
    static void closeLoans()
    {
        if (Window_Loans* w = Window_Loans::existing())
            w->close();
        // Runs the pending deleteLater requests now; without this the closed window would still
        // exist and existing() would not yet return null, as the life-of-the-window test checks
        // after closing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Takes UTF-8 literals so symbols such as "€" survive; the order is decimal, thousands,
    // currency, and the new symbols apply to every later format and read.
    static void setSymbols(const char* decimal, const char* thousands, const char* currency)
    {
        MainWindowTestEnv::setSymbols(
            {QString::fromUtf8(decimal), QString::fromUtf8(thousands), QString::fromUtf8(currency)});
    }

    // The loan window, shown and active, opened on an empty profile list:
    // its first question is answered with a profile named "Loan", which is
    // then loaded, and that switches the inputs on.
    Window_Loans& open()
    {
        // The answer is queued before instance() creates the window, because the profile question
        // is asked while the window opens; queued afterwards, it would find the question already
        // cancelled.
        LoanControls::typeProfileName(*dialogs, QStringLiteral("Loan"));
        Window_Loans& w = Window_Loans::instance();
        w.activateWindow();
        // EXPECT rather than ASSERT, since gtest's fatal assertions only compile in functions
        // returning void and this one returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, TestEnv::kPatienceMs));
        EXPECT_TRUE(control<QLineEdit>(&w, "TextField_AmtFinanced")->isEnabled());
        return w;
    }

    // Counts the rows on the main window's tape, so a test can tell whether a Calculate wrote
    // anything there by comparing counts before and after.
    static int tapeRows() { return int(control<TapeList>(&Window_Main::instance(), "Listbox_Tape")->rows().size()); }

    // Shows the page that holds `field` and gives the field the focus.
    static void focus(Window_Loans& w, QLineEdit* field)
    {
        // The page is shown first because a field on a hidden page cannot take the focus.
        LoanControls::showPageOf(&w, field);
        field->setFocus(Qt::MouseFocusReason);
        // A failing ASSERT here returns only from this helper, not from the calling test, which
        // then goes on.
        ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, TestEnv::kPatienceMs));
    }


    // A control's bounds in window coordinates.
    static QRect bounds(const Window_Loans& w, const QWidget* c)
    {
        // Maps the control's origin through every parent up to the window, so controls on
        // different pages and groups compare in one coordinate system with the tables below.
        return QRect(c->mapTo(&w, QPoint(0, 0)), c->size());
    }

    static void resizeTo(Window_Loans& w, const QSize& size)
    {
        // The window system applies the resize later; the wait keeps the layout checks from
        // reading the old size.
        w.resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == size; }, TestEnv::kPatienceMs));
    }
};

// ---- A fresh window ----

TEST_F(WindowLoans, OpensOnTheGeneralPageWithEveryInputOff)
{
    // Opened without open(), so no profile name is queued and the first question is cancelled;
    // every input therefore stays off.
    Window_Loans& w = Window_Loans::instance();
    EXPECT_TRUE(w.isVisible());
    // An empty field reads as zero.
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()), 0);
    EXPECT_EQ(w.windowTitle(), QString());
    EXPECT_EQ(LoanControls::shownPage(&w), 0);
    // Exactly one tab is selected, the first; the streamed tab number names the failing tab.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(LoanControls::tab(&w, n)->Selected(), n == 1) << "tab " << n;
    EXPECT_EQ(LoanControls::tab(&w, 4)->Text(), QStringLiteral("Amortization"));
    EXPECT_EQ(LoanControls::tab(&w, 5)->Text(), QString());
    for (QLineEdit* field : LoanControls::inputFields(&w)) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        EXPECT_EQ(field->text(), QString());
    }
    for (QWidget* input :
         {(QWidget*)control<QComboBox>(&w, "PopupMenu_Compounded"),
          (QWidget*)control<QComboBox>(&w, "PopupMenu_Duration"),
          (QWidget*)control<QComboBox>(&w, "PopupMenu_Frequency"), (QWidget*)control<DatePicker>(&w, "DatePicker1")})
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
    EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->Format(), QStringLiteral("m/d/yy"));
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Compounded")->currentText(), QStringLiteral("Monthly (APR)"));
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Duration")->currentText(), QStringLiteral("Months"));
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Frequency")->currentText(), QStringLiteral("Monthly"));
    EXPECT_EQ(control<QLabel>(&w, "Label_Payment")->text(), QStringLiteral("Monthly Payment"));
    EXPECT_EQ(control<QLabel>(&w, "Label_GrossPayment")->text(), QStringLiteral("Gross Monthly payment"));
    // The Calculate, Clear and lock controls stay on even with no profile loaded, unlike the
    // inputs checked above.
    EXPECT_TRUE(control<QPushButton>(&w, "PushButton_Calculate")->isEnabled());
    EXPECT_TRUE(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Clear")->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(&w, "CheckBox_Locked")->isEnabled());
    EXPECT_FALSE(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Export")->isVisible());
    EXPECT_TRUE(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Print")->isVisible());
    EXPECT_EQ(control<QLabel>(&w, "Label_Header")->text(), QStringLiteral("Abacor Loans"));
    EXPECT_EQ(control<QLabel>(&w, "Label_Status")->text(), QString());
    EXPECT_EQ(control<QListWidget>(&w, "Listbox_LoanNames")->count(), 0);
    EXPECT_TRUE(control<QTimer>(&w, "Timer_Main")->isActive());
    // The main timer runs from the start, firing every 200 ms.
    EXPECT_EQ(control<QTimer>(&w, "Timer_Main")->interval(), 200);

    // With the first question cancelled no profile is loaded: Calculate
    // keeps nothing and tapes nothing.
    const int before = tapeRows();
    // Calculate is still clickable; the checks below prove it did nothing.
    click(control<QPushButton>(&w, "PushButton_Calculate"));
    EXPECT_EQ(tapeRows(), before);
    // The profile question is the only dialog ever shown, so Calculate raised no further question
    // or refusal.
    EXPECT_EQ(dialogs->dialogsShown, QStringList{"Add Loan Profile"});
    EXPECT_EQ(control<ZQ_Label>(&w, "ZQ_Label_MonthlyPayment")->Text(), QString());
}

// ---- Size and places ----

struct Place {
    // The objectName each control is looked up by.
    const char* name;
    QRect designed;   // at 580 x 510
    QRect grown;      // at 680 x 610
};

// Each control is checked at the designed size, at 100 px wider and taller, and back again; for
// instance TextField_AmtFinanced keeps x 208 and widens 148 to 248, PushButton_Close moves 480,454
// to 580,554, and Listbox_LoanNames, locked at top and bottom, grows 299 to 399 high.
TEST_F(WindowLoans, ControlsKeepTheirPlacesAndGrowByTheirLocks)
{
    // Controls from every page are listed, hidden ones included; fields that share a place, such
    // as DatePicker1 and ZQ_Label_SalesTax at 208,252, lie on different pages.
    const Place places[] = {
        {"Canvas_Header", {0, 0, 580, 49}, {0, 0, 680, 49}},
        {"Canvas_Logo", {10, 8, 32, 32}, {10, 8, 32, 32}},
        {"Label_Header", {54, 8, 324, 32}, {54, 8, 324, 32}},
        {"ZQ_TabButton1", {15, 58, 65, 26}, {15, 58, 65, 26}},
        {"ZQ_TabButton4", {200, 58, 92, 26}, {200, 58, 92, 26}},
        {"ZQ_TabButton6", {327, 58, 35, 26}, {327, 58, 35, 26}},
        {"Label8", {388, 61, 108, 20}, {488, 61, 108, 20}},
        {"ZQ_Group1", {7, 83, 362, 202}, {7, 83, 462, 302}},
        {"PagePanel1", {8, 84, 360, 200}, {8, 84, 460, 300}},
        {"Listbox_LoanNames", {388, 83, 172, 299}, {488, 83, 172, 399}},
        {"ZQ_Group2", {7, 297, 362, 178}, {7, 397, 462, 178}},
        {"ZQ_CalcButton_Add", {388, 397, 28, 28}, {488, 497, 28, 28}},
        {"ZQ_CalcButton_Rename", {420, 397, 28, 28}, {520, 497, 28, 28}},
        {"ZQ_CalcButton_Remove", {452, 397, 28, 28}, {552, 497, 28, 28}},
        {"ZQ_CalcButton_BackupRestore", {532, 397, 28, 28}, {632, 497, 28, 28}},
        {"PushButton_Calculate", {388, 454, 80, 22}, {488, 554, 80, 22}},
        {"PushButton_Close", {480, 454, 80, 22}, {580, 554, 80, 22}},
        {"Label_Status", {16, 488, 544, 20}, {16, 588, 644, 20}},
        {"CheckBox_Locked", {16, 90, 84, 20}, {16, 90, 84, 20}},
        {"ZQ_CalcButton_Clear", {208, 90, 50, 20}, {308, 90, 50, 20}},
        {"ZQ_CalcButton_Print", {328, 90, 28, 28}, {428, 90, 28, 28}},
        {"Label9", {16, 127, 133, 22}, {16, 127, 133, 22}},
        {"TextField_AmtFinanced", {208, 127, 148, 22}, {208, 127, 248, 22}},
        {"TextField_AnnInterest", {208, 152, 148, 22}, {208, 152, 248, 22}},
        {"TextField_Duration", {208, 177, 35, 22}, {208, 177, 35, 22}},
        {"PopupMenu_Duration", {248, 177, 108, 22}, {248, 177, 208, 22}},
        {"PopupMenu_Compounded", {208, 202, 148, 22}, {208, 202, 248, 22}},
        {"PopupMenu_Frequency", {208, 227, 148, 22}, {208, 227, 248, 22}},
        {"Label15", {16, 252, 133, 22}, {16, 252, 133, 22}},
        {"DatePicker1", {208, 252, 148, 22}, {208, 252, 248, 22}},
        {"TextField_VehiclePrice", {208, 97, 148, 22}, {208, 97, 248, 22}},
        {"TextField_SalesTaxRate", {208, 197, 148, 22}, {208, 197, 248, 22}},
        {"ZQ_Label_SalesTax", {208, 252, 148, 22}, {208, 252, 248, 22}},
        {"Label16", {16, 97, 171, 22}, {16, 97, 171, 22}},
        {"TextField_HomePMI", {208, 197, 148, 22}, {208, 197, 248, 22}},
        {"Label_GrossPayment", {16, 252, 190, 22}, {16, 252, 190, 22}},
        {"ZQ_Label_GrossMonthlyPayment", {208, 252, 148, 22}, {208, 252, 248, 22}},
        {"Listbox_Amortization", {10, 85, 356, 198}, {10, 85, 456, 298}},
        {"ChartView1", {10, 99, 356, 214}, {10, 99, 456, 314}},
        {"ChartView2", {9, 85, 360, 199}, {9, 85, 460, 299}},
        {"Label_Payment", {16, 308, 171, 22}, {16, 408, 171, 22}},
        {"ZQ_Label_MonthlyPayment", {208, 308, 148, 22}, {208, 408, 248, 22}},
        {"Separator1", {17, 382, 143, 11}, {17, 482, 143, 11}},
        {"ZQ_Label_TotalCost", {208, 442, 148, 22}, {208, 542, 248, 22}},
    };

    Window_Loans& w = Window_Loans::instance();
    // The designed size is also the minimum, which the shrink below relies on.
    EXPECT_EQ(w.minimumSize(), QSize(580, 510));
    EXPECT_EQ(w.size(), QSize(580, 510));
    for (const Place& p : places) {
        const auto* c = w.findChild<QWidget*>(QString::fromLatin1(p.name));
        // Stops the test on the first missing name, which lets the later loops use findChild's
        // result without a null check.
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(bounds(w, c), p.designed) << p.name;
    }

    // Grows both sides by 100 px, so every right or bottom lock shifts or stretches by exactly 100
    // in the grown column.
    resizeTo(w, QSize(680, 610));
    for (const Place& p : places)
        EXPECT_EQ(bounds(w, w.findChild<QWidget*>(QString::fromLatin1(p.name))), p.grown) << p.name;

    // Back to the designed size, and no smaller.
    resizeTo(w, QSize(580, 510));
    // Asks for less than the minimum; the window stays at 580 x 510 and every control must return
    // to its designed place.
    w.resize(400, 300);
    // Lets the resize request be handled before the size is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(580, 510));
    for (const Place& p : places)
        EXPECT_EQ(bounds(w, w.findChild<QWidget*>(QString::fromLatin1(p.name))), p.designed) << p.name;
}

// Tab runs through the inputs of the page shown, then the profile list,
// Calculate and Close; tabs, keys and labels take no focus.
TEST_F(WindowLoans, TabOrderFollowsThePage)
{
    // Opened with a loaded profile, because disabled inputs would drop out of the focus chain.
    Window_Loans& w = open();
    // Gives `first` the focus, then presses Tab steps − 1 times, recording each focused name;
    // eleven steps thus name eleven widgets joined by spaces.
    auto chainFrom = [&](QWidget* first, int steps) {
        first->setFocus(Qt::TabFocusReason);
        QStringList names{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        return names.join(u' ');
    };
    EXPECT_EQ(chainFrom(control<QCheckBox>(&w, "CheckBox_Locked"), 11),
              QStringLiteral("CheckBox_Locked TextField_AmtFinanced TextField_AnnInterest TextField_Duration "
                             "PopupMenu_Duration PopupMenu_Compounded PopupMenu_Frequency DatePicker1 "
                             "Listbox_LoanNames PushButton_Calculate PushButton_Close"));
    // On the vehicle and home pages the chain leaves their five fields straight for the profile
    // list, so the General page's hidden inputs are skipped.
    QTest::mouseClick(LoanControls::tab(&w, 2), Qt::LeftButton);
    EXPECT_EQ(chainFrom(control<QLineEdit>(&w, "TextField_VehiclePrice"), 6),
              QStringLiteral("TextField_VehiclePrice TextField_TradeInAmount TextField_DownPayment "
                             "TextField_OwedOnTrade TextField_SalesTaxRate Listbox_LoanNames"));
    QTest::mouseClick(LoanControls::tab(&w, 3), Qt::LeftButton);
    EXPECT_EQ(chainFrom(control<QLineEdit>(&w, "TextField_HomePrice"), 6),
              QStringLiteral("TextField_HomePrice TextField_HomeDown TextField_HomePropTax "
                             "TextField_HomeInsurance TextField_HomePMI Listbox_LoanNames"));
}

// ---- Input fields ----

struct Typing {
    const char* field;
    const char* typed;
    const char* shown;   // after Tab
};

TEST_F(WindowLoans, TabReformatsWhatWasTyped)
{
    // Edge cases: text that is no number becomes the zero amount "$.00", a minus sign lands after
    // the currency symbol, a typed "%" or "$," is stripped before formatting, rates show four
    // decimals (7.123456 to 7.1235), the duration keeps its text and an empty field stays empty.
    const Typing cases[] = {
        {"TextField_AmtFinanced", "1234.5", "$1,234.50"},
        {"TextField_AmtFinanced", "1234.567", "$1,234.57"},
        {"TextField_HomePrice", "abc", "$.00"},
        {"TextField_DownPayment", "-500", "$-500.00"},
        {"TextField_AnnInterest", "7.125", "7.1250%"},
        {"TextField_AnnInterest", "7.123456", "7.1235%"},
        {"TextField_SalesTaxRate", "12.5%", "12.5000%"},
        {"TextField_HomePMI", "$1,000", "$1,000.00"},
        {"TextField_Duration", "36", "36"},
        {"TextField_VehiclePrice", "", ""},
    };
    Window_Loans& w = open();
    // AmtFinanced and AnnInterest appear twice, so each field is cleared before typing to keep the
    // second case from appending to the first result.
    for (const Typing& c : cases) {
        auto* field = w.findChild<QLineEdit*>(QString::fromLatin1(c.field));
        field->clear();
        // Shows the field's page first, since the cases span all three input pages.
        focus(w, field);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Tab);
        // Tab must have moved the focus on; leaving the field is what triggers the reformatting.
        EXPECT_FALSE(field->hasFocus()) << c.field;
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown)) << c.field << " " << c.typed;
    }
}

TEST_F(WindowLoans, AmountAndRateFollowTheirFieldsRoundedAsShown)
{
    Window_Loans& w = open();
    focus(w, control<QLineEdit>(&w, "TextField_AmtFinanced"));
    QTest::keyClicks(control<QLineEdit>(&w, "TextField_AmtFinanced"), QStringLiteral("1234.567"));
    // While typing, the field reads the full typed value with its third decimal.
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()).toString(), "1234.567");
    QTest::keyClick(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::Key_Tab);
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("$1,234.57"));
    // After Tab the value follows the text shown: 1234.567 is rounded to 1234.57, not kept at full
    // precision.
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()).toString(), "1234.57");

    QTest::keyClicks(control<QLineEdit>(&w, "TextField_AnnInterest"), QStringLiteral("7.123456"));
    QTest::keyClick(control<QLineEdit>(&w, "TextField_AnnInterest"), Qt::Key_Tab);
    // The rate rounds to four decimals as shown: 7.123456 reads 7.1235 after Tab.
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AnnInterest")->text()).toString(), "7.1235");

    // Code that loads a loan sets only the texts.
    control<QLineEdit>(&w, "TextField_AmtFinanced")->setText(QStringLiteral("$200,000.00"));
    control<QLineEdit>(&w, "TextField_AnnInterest")->setText(QStringLiteral("6.0000%"));
    // Texts set in code are read back without the "$", grouping or "%": "$200,000.00" reads 200000
    // and "6.0000%" reads 6.
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()).toString(), "200000");
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AnnInterest")->text()).toString(), "6");
}

TEST_F(WindowLoans, ReturnReformatsSelectsAndCalculates)
{
    Window_Loans& w = open();
    // A loan that calculates, so that no refusal moves the focus.
    control<QLineEdit>(&w, "TextField_AnnInterest")->setText(QStringLiteral("6"));
    control<QLineEdit>(&w, "TextField_Duration")->setText(QStringLiteral("360"));
    // Counts clicked signals of Calculate: each Return in an input must add exactly one.
    QSignalSpy calculate(control<QPushButton>(&w, "PushButton_Calculate"), &QPushButton::clicked);

    focus(w, control<QLineEdit>(&w, "TextField_AmtFinanced"));
    QTest::keyClicks(control<QLineEdit>(&w, "TextField_AmtFinanced"), QStringLiteral("200000"));
    QTest::keyClick(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("$200,000.00"));
    // Return reformats and then selects the whole new text, so the next key typed replaces it.
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->selectedText(), QStringLiteral("$200,000.00"));
    EXPECT_EQ(calculate.count(), 1);
    // The expected payment matches the annuity formula P·r / (1 − (1 + r)^−n) with P 200000, r
    // 0.06 / 12 = 0.005 and n 360, which gives 1199.10.
    EXPECT_EQ(control<ZQ_Label>(&w, "ZQ_Label_MonthlyPayment")->Text(), QStringLiteral("$1,199.10"));

    focus(w, control<QLineEdit>(&w, "TextField_HomeDown"));
    // The keypad Enter behaves as Return: the empty down payment becomes "$.00", selected, and
    // Calculate runs once more.
    QTest::keyClick(control<QLineEdit>(&w, "TextField_HomeDown"), Qt::Key_Enter);
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_HomeDown")->selectedText(), QStringLiteral("$.00"));
    EXPECT_EQ(calculate.count(), 2);

    // An empty rate field becomes "0.0000%" on Return, just as an empty amount became "$.00".
    const std::pair<QLineEdit*, QString> rates[] = {
        {control<QLineEdit>(&w, "TextField_AnnInterest"), QStringLiteral("6.0000%")},
        {control<QLineEdit>(&w, "TextField_SalesTaxRate"), QStringLiteral("0.0000%")}};
    for (const auto& [rate, shown] : rates) {
        focus(w, rate);
        QTest::keyClick(rate, Qt::Key_Return);
        EXPECT_EQ(rate->selectedText(), shown) << rate->objectName().toStdString();
    }
    // Two more Returns, two more clicks: 2 + 2 = 4.
    EXPECT_EQ(calculate.count(), 4);

    // The duration keeps its text and has it selected.
    control<QLineEdit>(&w, "TextField_Duration")->clear();
    focus(w, control<QLineEdit>(&w, "TextField_Duration"));
    QTest::keyClicks(control<QLineEdit>(&w, "TextField_Duration"), QStringLiteral("36"));
    QTest::keyClick(control<QLineEdit>(&w, "TextField_Duration"), Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_Duration")->text(), QStringLiteral("36"));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_Duration")->selectedText(), QStringLiteral("36"));
    EXPECT_EQ(calculate.count(), 5);
    // With the duration menu on Months, 36 typed gives 36 payments in the result.
    EXPECT_EQ(control<ZQ_Label>(&w, "ZQ_Label_TotalNumPayments")->Text(), QStringLiteral("36"));

    // Other keys neither reformat nor calculate.
    QTest::keyClick(control<QLineEdit>(&w, "TextField_Duration"), Qt::Key_Escape);
    EXPECT_EQ(calculate.count(), 5);
}

TEST_F(WindowLoans, DateFieldKeepsReturnForItsCalendar)
{
    Window_Loans& w = open();
    QSignalSpy calculate(control<QPushButton>(&w, "PushButton_Calculate"), &QPushButton::clicked);
    // A fixed date keeps the picker's text predictable.
    control<DatePicker>(&w, "DatePicker1")->setDateValue(Date(2024, 3, 1));
    control<DatePicker>(&w, "DatePicker1")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return control<DatePicker>(&w, "DatePicker1")->hasFocus(); }, TestEnv::kPatienceMs));
    // The key goes to whichever widget holds the focus, which may be a child inside the picker.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(control<DatePicker>(&w, "DatePicker1")->CalendarVisible());
    // The picker takes Return for itself, so the window's Calculate does not run.
    EXPECT_EQ(calculate.count(), 0);

    // Closing the window closes the calendar first.
    const QPointer<CalendarWindow> calendar = control<DatePicker>(&w, "DatePicker1")->Calendar();
    ASSERT_FALSE(calendar.isNull());
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome passes: the calendar is gone or no longer visible.
    EXPECT_TRUE(calendar.isNull() || !calendar->isVisible());
}

TEST_F(WindowLoans, AmountFieldSelectsItsTextOnGainingTheFocus)
{
    Window_Loans& w = open();
    control<QLineEdit>(&w, "TextField_AmtFinanced")->setText(QStringLiteral("$5.00"));
    control<QLineEdit>(&w, "TextField_AnnInterest")->setText(QStringLiteral("5.0000%"));
    focus(w, control<QLineEdit>(&w, "TextField_AnnInterest"));
    // Backtab moves the focus back into the amount field, as a keyboard user would.
    QTest::keyClick(control<QLineEdit>(&w, "TextField_AnnInterest"), Qt::Key_Backtab);
    ASSERT_TRUE(control<QLineEdit>(&w, "TextField_AmtFinanced")->hasFocus());
    // Gaining the focus by keyboard selects the whole text, so typing replaces the old amount.
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->selectedText(), QStringLiteral("$5.00"));
}

// A click into Amount Financed selects its whole text as Tab does, so the
// first key typed replaces it; only the click that brings the focus does:
// a later click places the caret and a double click selects a word.
TEST_F(WindowLoans, ClickIntoAmountFinancedSelectsItsText)
{
    Window_Loans& w = open();
    control<QLineEdit>(&w, "TextField_AmtFinanced")->setText(QStringLiteral("$25,000.00"));
    // The focus is put elsewhere first, so the click below is the one that brings it.
    focus(w, control<QLineEdit>(&w, "TextField_AnnInterest"));

    // The click lands inside the text, 60 px in; a plain line edit would place a caret there
    // rather than select.
    QTest::mouseClick(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    ASSERT_TRUE(control<QLineEdit>(&w, "TextField_AmtFinanced")->hasFocus());
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->selectedText(), QStringLiteral("$25,000.00"));
    // The selected text is replaced, not appended to: the field holds only "9".
    typeCharacters(control<QLineEdit>(&w, "TextField_AmtFinanced"), QStringLiteral("9"));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("9"));
    QTest::keyClick(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::Key_Tab);
    // 9 is reformatted as "$9.00" and reads back as 9.
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("$9.00"));
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()).toString(), "9");

    // Focused already: a click puts the caret where it lands.
    control<QLineEdit>(&w, "TextField_AmtFinanced")->setText(QStringLiteral("$25,000.00"));
    // The Tab above moved the focus to the rate, so this first click brings the focus back and
    // selects all; only the second click below is a click into a focused field.
    QTest::mouseClick(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 10));
    ASSERT_TRUE(control<QLineEdit>(&w, "TextField_AmtFinanced")->hasFocus());
    QTest::mouseClick(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 10));
    EXPECT_FALSE(control<QLineEdit>(&w, "TextField_AmtFinanced")->hasSelectedText());
    // At 4 px the click lands before the first character, so the caret sits at 0.
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->cursorPosition(), 0);
    QTest::mouseDClick(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 10));
    EXPECT_TRUE(control<QLineEdit>(&w, "TextField_AmtFinanced")->hasSelectedText());
    // A double click selects one word, not the whole amount, since the punctuation splits the
    // text.
    EXPECT_NE(control<QLineEdit>(&w, "TextField_AmtFinanced")->selectedText(), QStringLiteral("$25,000.00"));

    // A drag with the click that brings the focus keeps what it selected.
    focus(w, control<QLineEdit>(&w, "TextField_AnnInterest"));
    const QPoint from(4, 10);
    QTest::mousePress(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::LeftButton, Qt::NoModifier, from);
    // The move carries LeftButton in its buttons, so the field sees a drag from 4 to 30 px rather
    // than a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 10),
                     control<QLineEdit>(&w, "TextField_AmtFinanced")->mapToGlobal(QPointF(30, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control<QLineEdit>(&w, "TextField_AmtFinanced"), &move);
    QTest::mouseRelease(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::LeftButton, Qt::NoModifier,
                        QPoint(30, 10));
    EXPECT_TRUE(control<QLineEdit>(&w, "TextField_AmtFinanced")->hasSelectedText());
    // The drag's partial selection stands; the whole-text selection of a focusing click does not
    // override it.
    EXPECT_NE(control<QLineEdit>(&w, "TextField_AmtFinanced")->selectedText(), QStringLiteral("$25,000.00"));
}

// With "," as the decimal symbol a typed "." becomes ",", also where "."
// is the grouping symbol; text written by code is never changed.
TEST_F(WindowLoans, TypedPointFollowsTheSymbols)
{
    // Decimal ",", grouping a space, currency "€".
    setSymbols(",", " ", "€");
    Window_Loans& w = open();
    focus(w, control<QLineEdit>(&w, "TextField_SalesTaxRate"));
    QTest::keyClicks(control<QLineEdit>(&w, "TextField_SalesTaxRate"), QStringLiteral("12.5"));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_SalesTaxRate")->text(), QStringLiteral("12,5"));
    // After the replacement the caret sits at the end, position 4 of "12,5".
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_SalesTaxRate")->cursorPosition(), 4);
    QTest::keyClick(control<QLineEdit>(&w, "TextField_SalesTaxRate"), Qt::Key_Home);
    // Home then Right puts the caret after the first digit, position 1.
    QTest::keyClick(control<QLineEdit>(&w, "TextField_SalesTaxRate"), Qt::Key_Right);
    QTest::keyClicks(control<QLineEdit>(&w, "TextField_SalesTaxRate"), QStringLiteral("."));
    // A "." is turned into "," even when the text already holds a decimal symbol, and the caret
    // follows the inserted character to position 2.
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_SalesTaxRate")->text(), QStringLiteral("1,2,5"));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_SalesTaxRate")->cursorPosition(), 2);

    // Now "." is the grouping symbol, yet a typed "." still becomes the decimal ",".
    setSymbols(",", ".", "€");
    control<QLineEdit>(&w, "TextField_SalesTaxRate")->clear();
    QTest::keyClicks(control<QLineEdit>(&w, "TextField_SalesTaxRate"), QStringLiteral("12.5"));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_SalesTaxRate")->text(), QStringLiteral("12,5"));

    focus(w, control<QLineEdit>(&w, "TextField_AmtFinanced"));
    QTest::keyClicks(control<QLineEdit>(&w, "TextField_AmtFinanced"), QStringLiteral("1234.5"));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("1234,5"));
    QTest::keyClick(control<QLineEdit>(&w, "TextField_AmtFinanced"), Qt::Key_Tab);
    // Tab rewrites the amount with "." as the grouping and "," as the decimal: 1234,5 becomes
    // "€1.234,50".
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("€1.234,50"));
    // Reading gives the value with a plain point, independent of the symbols shown.
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()).toString(), "1234.5");

    // Text set by code keeps its "." grouping marks; only typed keys are converted.
    control<QLineEdit>(&w, "TextField_AmtFinanced")->setText(LoanControls::shown(1234567.891, false));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("€1.234.567,89"));
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()).toString(), "1234567.89");
}

// With "€ . ," a "." typed into any of the thirteen fields is its decimal
// point, never a grouping mark that would make the amount a hundred times
// larger; the grouping marks the program wrote stay as they are.
TEST_F(WindowLoans, TypedPointInEveryFieldIsTheDecimalSymbol)
{
    // Symbols set before opening, so the window starts with them in force.
    setSymbols(",", ".", "€");
    Window_Loans& w = open();
    struct Case {
        QLineEdit* field;
        const char *typed, *shown;
    };
    // Fourteen cases over thirteen fields: the interest rate appears twice, to show a typed "," is
    // taken as the decimal too; the duration is only converted, not formatted.
    const Case cases[] = {
        {control<QLineEdit>(&w, "TextField_AmtFinanced"), "20000.50", "€20.000,50"},
        {control<QLineEdit>(&w, "TextField_AnnInterest"), "7.25", "7,2500%"},
        {control<QLineEdit>(&w, "TextField_AnnInterest"), "7,25", "7,2500%"},
        {control<QLineEdit>(&w, "TextField_Duration"), "2.5", "2,5"},
        {control<QLineEdit>(&w, "TextField_VehiclePrice"), "20000.50", "€20.000,50"},
        {control<QLineEdit>(&w, "TextField_TradeInAmount"), "1000.5", "€1.000,50"},
        {control<QLineEdit>(&w, "TextField_DownPayment"), "500.25", "€500,25"},
        {control<QLineEdit>(&w, "TextField_OwedOnTrade"), "1234.56", "€1.234,56"},
        {control<QLineEdit>(&w, "TextField_SalesTaxRate"), "12.5", "12,5000%"},
        {control<QLineEdit>(&w, "TextField_HomePrice"), "250000.75", "€250.000,75"},
        {control<QLineEdit>(&w, "TextField_HomeDown"), "50000.5", "€50.000,50"},
        {control<QLineEdit>(&w, "TextField_HomePropTax"), "3000.1", "€3.000,10"},
        {control<QLineEdit>(&w, "TextField_HomeInsurance"), "1200.99", "€1.200,99"},
        {control<QLineEdit>(&w, "TextField_HomePMI"), "600.5", "€600,50"},
    };
    for (const Case& c : cases) {
        // Names the field and typed text in any failure from this iteration.
        SCOPED_TRACE(std::string(c.field->objectName().toLatin1()) + " " + c.typed);
        focus(w, c.field);
        // Selecting all makes the typed characters replace the previous text.
        c.field->selectAll();
        typeCharacters(c.field, QString::fromUtf8(c.typed));
        QTest::keyClick(c.field, Qt::Key_Tab);
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.shown));
    }
    // The values read back with a plain point: 20000.50 reads 20000.5.
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()).toString(), "20000.5");
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AnnInterest")->text()).toString(), "7.25");
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_VehiclePrice")->text()).toString(), "20000.5");

    // Keys typed after an amount the program wrote leave its grouping marks
    // alone: a third decimal, rounded away on leaving.
    control<QLineEdit>(&w, "TextField_VehiclePrice")->setText(LoanControls::shown(2000, false));
    focus(w, control<QLineEdit>(&w, "TextField_VehiclePrice"));
    // end(false) moves the caret to the end without selecting, so the key appends.
    control<QLineEdit>(&w, "TextField_VehiclePrice")->end(false);
    typeCharacters(control<QLineEdit>(&w, "TextField_VehiclePrice"), QStringLiteral("5"));
    // The "." written by the program stays a grouping mark; only the new "5" is added, a third
    // decimal.
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_VehiclePrice")->text(), QStringLiteral("€2.000,005"));
    QTest::keyClick(control<QLineEdit>(&w, "TextField_VehiclePrice"), Qt::Key_Tab);
    // On leaving, 2000.005 is rounded to two decimals and shown as "€2.000,01".
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_VehiclePrice")->text(), QStringLiteral("€2.000,01"));
}

// A currency symbol holding a "." or a "$" is removed whole, so the fields
// still read their amounts.
TEST_F(WindowLoans, CurrencySymbolsWithPointsOrDollarsRead)
{
    // The window is opened first and the symbols changed afterwards, so later formatting must pick
    // up the new ones.
    Window_Loans& w = open();
    // The currency "kr." holds the grouping symbol "."; it has to be removed whole before the
    // grouping marks, or its point would be misread.
    setSymbols(",", ".", "kr.");
    control<QLineEdit>(&w, "TextField_AmtFinanced")->setText(LoanControls::shown(1234.5, false));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("kr.1.234,50"));
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()).toString(), "1234.5");

    // "R$" holds a "$"; removed whole it leaves "1,234.56" to read as 1234.56.
    setSymbols(".", ",", "R$");
    control<QLineEdit>(&w, "TextField_AmtFinanced")->setText(LoanControls::shown(1234.56, false));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("R$1,234.56"));
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()).toString(), "1234.56");
}

TEST_F(WindowLoans, NumberTextTakesTheSymbolsInForceAtEachCall)
{
    Window_Loans& w = open();
    QLineEdit* amount = control<QLineEdit>(&w, "TextField_AmtFinanced");
    QLineEdit* rate = control<QLineEdit>(&w, "TextField_AnnInterest");
    // The second argument chooses the form: false gives an amount with currency and two decimals,
    // true a rate with four decimals and "%".
    EXPECT_EQ(LoanControls::shown(-1234.5, false), QStringLiteral("$-1,234.50"));
    EXPECT_EQ(LoanControls::shown(7.25, true), QStringLiteral("7.2500%"));
    // Changed after the window opened; the calls below must already use the new symbols.
    setSymbols(",", ".", "€");
    EXPECT_EQ(LoanControls::shown(1234567.891, false), QStringLiteral("€1.234.567,89"));
    EXPECT_EQ(LoanControls::shown(7.25, true), QStringLiteral("7,2500%"));
    // Read undoes the shown form in the new symbols: "€1.234.567,89" gives 1234567.89.
    EXPECT_EQ(LoanControls::read(QStringLiteral("€1.234.567,89")).toString(), "1234567.89");
    EXPECT_EQ(LoanControls::read(QStringLiteral("7,2500%")).toString(), "7.25");

    // The window writes what is typed in the symbols in force at that moment.
    focus(w, amount);
    amount->selectAll();
    // Each typed "." becomes ","; Tab then rounds and groups the amount in the new symbols.
    QTest::keyClicks(amount, QStringLiteral("1234567.891"));
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(amount->text(), QStringLiteral("€1.234.567,89"));
    // The rate gets the focus from the Tab above.
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("7.25"));
    QTest::keyClick(rate, Qt::Key_Tab);
    EXPECT_EQ(rate->text(), QStringLiteral("7,2500%"));
}

// ---- Enabling, Clear and the option menus ----

// Locking the loaded profile switches its inputs off together, with the
// Clear, Rename and Remove keys, and nothing else; unlocking switches them
// on again.
TEST_F(WindowLoans, LoanEnabledSwitchesTheInputsAndThreeKeysOnly)
{
    Window_Loans& w = open();
    // Twenty controls expected to switch: thirteen text fields, three menus, the date picker, and
    // the Clear, Rename and Remove keys.
    QList<QWidget*> switched;
    for (const char* name : {"TextField_AmtFinanced",
                             "TextField_AnnInterest",
                             "TextField_Duration",
                             "TextField_VehiclePrice",
                             "TextField_TradeInAmount",
                             "TextField_DownPayment",
                             "TextField_OwedOnTrade",
                             "TextField_SalesTaxRate",
                             "TextField_HomePrice",
                             "TextField_HomeDown",
                             "TextField_HomePropTax",
                             "TextField_HomeInsurance",
                             "TextField_HomePMI",
                             "PopupMenu_Duration",
                             "PopupMenu_Compounded",
                             "PopupMenu_Frequency",
                             "DatePicker1",
                             "ZQ_CalcButton_Clear",
                             "ZQ_CalcButton_Rename",
                             "ZQ_CalcButton_Remove"})
        switched << control<QWidget>(&w, name);
    ASSERT_EQ(switched.size(), 17 + 3);
    // Controls that must stay on whichever way the lock is set.
    const QList<QWidget*> untouched = {
        control<QPushButton>(&w, "PushButton_Calculate"),  control<QCheckBox>(&w, "CheckBox_Locked"),
        control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Add"),   control<ZQ_CalcButton>(&w, "ZQ_CalcButton_BackupRestore"),
        control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Print"), control<QListWidget>(&w, "Listbox_LoanNames"),
        control<ZQ_Label>(&w, "ZQ_Label_MonthlyPayment"),  control<QPushButton>(&w, "PushButton_Close"),
    };
    QCheckBox* locked = control<QCheckBox>(&w, "CheckBox_Locked");
    // Each pass clicks the lock once: the first checks it and turns the switched controls off, the
    // second unchecks it and turns them on, the third checks it again.
    for (bool on : {false, true, false}) {
        QTest::mouseClick(locked, Qt::LeftButton);
        // The lock checked means the inputs are off, so its state is always the opposite of `on`.
        ASSERT_EQ(locked->isChecked(), !on);
        for (QWidget* c : switched)
            EXPECT_EQ(c->isEnabled(), on) << c->objectName().toStdString();
        for (QWidget* c : untouched)
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    }
}

TEST_F(WindowLoans, ClearLeavesABlankLoanWithTheDefaultOptions)
{
    Window_Loans& w = open();
    // Every input and result field is filled, so Clear has something to empty in each.
    for (QLineEdit* field : LoanControls::inputFields(&w))
        field->setText(QStringLiteral("12"));
    for (ZQ_Label* result : LoanControls::resultFields(&w))
        result->setText(QStringLiteral("$1.00"));
    // Each menu is moved off its default, so the checks below prove Clear resets it.
    control<QComboBox>(&w, "PopupMenu_Compounded")->setCurrentIndex(0);
    control<QComboBox>(&w, "PopupMenu_Duration")->setCurrentIndex(1);
    control<QComboBox>(&w, "PopupMenu_Frequency")->setCurrentIndex(1);
    control<DatePicker>(&w, "DatePicker1")->setDateValue(Date(2024, 3, 1));
    // Five columns and one row are set up; Clear must remove the row but keep the columns.
    control<QTreeWidget>(&w, "Listbox_Amortization")->setColumnCount(5);
    new QTreeWidgetItem(control<QTreeWidget>(&w, "Listbox_Amortization"), {QStringLiteral("1")});
    control<QLabel>(&w, "Label_Status")->setText(QStringLiteral("status"));
    // The set text is read as a number, proving the fields parse text written in code.
    ASSERT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()), 12);

    // Clicked in code, as the profile code does, it works also while the
    // key is disabled: here by the lock.
    QTest::mouseClick(control<QCheckBox>(&w, "CheckBox_Locked"), Qt::LeftButton);
    // The lock has disabled Clear, which a mouse click could then no longer reach.
    ASSERT_FALSE(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Clear")->isEnabled());
    // ProcessClick runs the key's action without a mouse, and it still works while the key is
    // disabled.
    control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Clear")->ProcessClick();

    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()), 0);
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AnnInterest")->text()), 0);
    for (QLineEdit* field : LoanControls::inputFields(&w))
        EXPECT_EQ(field->text(), QString()) << field->objectName().toStdString();
    for (ZQ_Label* result : LoanControls::resultFields(&w))
        EXPECT_EQ(result->Text(), QString()) << result->objectName().toStdString();
    // Index 2 is "Monthly (APR)", the default; Duration returns to 0, "Months", and Frequency to
    // 3, "Monthly", as the menu items listed in the next test show.
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Compounded")->currentIndex(), 2);
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Duration")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Frequency")->currentIndex(), 3);
    // The labels follow the Frequency reset back to Monthly.
    EXPECT_EQ(control<QLabel>(&w, "Label_Payment")->text(), QStringLiteral("Monthly Payment"));
    EXPECT_EQ(control<QLabel>(&w, "Label_GrossPayment")->text(), QStringLiteral("Gross Monthly payment"));
    EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->Text(),
              QStringLiteral("1/15/26"));   // the clock's today
    EXPECT_EQ(control<QTreeWidget>(&w, "Listbox_Amortization")->topLevelItemCount(), 0);
    // Clear empties the amortization rows but keeps the five columns.
    EXPECT_EQ(control<QTreeWidget>(&w, "Listbox_Amortization")->columnCount(), 5);
    // Left alone.
    EXPECT_TRUE(control<QCheckBox>(&w, "CheckBox_Locked")->isChecked());
    EXPECT_FALSE(control<QLineEdit>(&w, "TextField_AmtFinanced")->isEnabled());
    // Clear leaves the lock, the enabling and the status text as they were.
    EXPECT_EQ(control<QLabel>(&w, "Label_Status")->text(), QStringLiteral("status"));
}

TEST_F(WindowLoans, MenusHoldTheirItemsAndFrequencyNamesThePayments)
{
    Window_Loans& w = open();
    // Collects a menu's item texts in order; joined with "|" they compare in one check.
    auto items = [](const QComboBox* m) {
        QStringList list;
        for (int i = 0; i < m->count(); ++i)
            list << m->itemText(i);
        return list;
    };
    EXPECT_EQ(items(control<QComboBox>(&w, "PopupMenu_Compounded")).join(u'|'),
              QStringLiteral("Daily|Weekly|Monthly (APR)|Quarterly|Semi-Annually|Annually (APY)"));
    EXPECT_EQ(items(control<QComboBox>(&w, "PopupMenu_Duration")).join(u'|'), QStringLiteral("Months|Years"));
    EXPECT_EQ(items(control<QComboBox>(&w, "PopupMenu_Frequency")).join(u'|'),
              QStringLiteral("Weekly|Bi-weekly|Semi-Monthly|Monthly"));

    // Pairs each Frequency index with the word both payment labels must show.
    const std::pair<int, const char*> captions[] = {
        {0, "Weekly"}, {1, "Bi-weekly"}, {2, "Semi-Monthly"}, {3, "Monthly"}};
    for (const auto& [index, item] : captions) {
        control<QComboBox>(&w, "PopupMenu_Frequency")->setCurrentIndex(index);
        // The payment label is the frequency word followed by " Payment".
        EXPECT_EQ(control<QLabel>(&w, "Label_Payment")->text(), QString::fromLatin1(item) + QStringLiteral(" Payment"));
        // The gross label puts the same word inside "Gross … payment", with a lowercase "payment".
        EXPECT_EQ(control<QLabel>(&w, "Label_GrossPayment")->text(),
                  QStringLiteral("Gross %1 payment").arg(QString::fromLatin1(item)));
    }
}

// ---- Tabs ----

TEST_F(WindowLoans, TabsShowTheirPageAndHint)
{
    // No profile is loaded; switching tabs needs no enabled inputs.
    Window_Loans& w = Window_Loans::instance();
    const char* const pieHint = "Click on a section of the pie chart to pull it out or push it in";
    const char* const lineHint = "Move your mouse over a line in the chart to see the details of that line";
    // Tabs are visited out of order so no check relies on the tab before; only the two chart tabs,
    // 5 and 6, set a hint, and every other tab clears the status.
    const std::pair<int, const char*> tabs[] = {{5, pieHint}, {2, ""}, {6, lineHint}, {4, ""}, {3, ""}, {1, ""}};
    for (const auto& [n, hint] : tabs) {
        QTest::mouseClick(LoanControls::tab(&w, n), Qt::LeftButton);
        // Tab n shows page n − 1 of the page panel.
        EXPECT_EQ(LoanControls::shownPage(&w), n - 1);
        EXPECT_EQ(control<QLabel>(&w, "Label_Status")->text(), QString::fromLatin1(hint));
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(LoanControls::tab(&w, i)->Selected(), i == n) << "tab " << i << " after " << n;
    }

    // The General tab clicked in code ends as a mouse click does, and the
    // line chart's readout gives way to the hint again.
    QTest::mouseClick(LoanControls::tab(&w, 6), Qt::LeftButton);
    // Stands in for the readout the line chart shows while the mouse is over a line.
    control<QLabel>(&w, "Label_Status")->setText(QStringLiteral("point details"));
    // Clicking the tab already shown puts its hint back over the readout.
    QTest::mouseClick(LoanControls::tab(&w, 6), Qt::LeftButton);
    EXPECT_EQ(control<QLabel>(&w, "Label_Status")->text(), QString::fromLatin1(lineHint));
    // A click made in code, not by the mouse.
    LoanControls::tab(&w, 1)->ProcessClick();
    EXPECT_EQ(LoanControls::shownPage(&w), 0);
    EXPECT_TRUE(LoanControls::tab(&w, 1)->Selected());
    EXPECT_FALSE(LoanControls::tab(&w, 6)->Selected());
    // isVisibleTo checks visibility within the window, not on screen: the General page's field is
    // shown and the amortization list hidden.
    EXPECT_TRUE(control<QLineEdit>(&w, "TextField_AmtFinanced")->isVisibleTo(&w));
    EXPECT_FALSE(control<QTreeWidget>(&w, "Listbox_Amortization")->isVisibleTo(&w));
}

// ---- Life of the window ----

TEST_F(WindowLoans, OneWindowUntilClosedThenAFreshOne)
{
    Window_Loans& first = open();
    // Text set on the first window, to prove the second one does not carry it over.
    control<QLineEdit>(&first, "TextField_AmtFinanced")->setText(QStringLiteral("$10.00"));
    // While open, instance() returns the same window instead of making another.
    EXPECT_EQ(&Window_Loans::instance(), &first);
    EXPECT_EQ(control<QLineEdit>(&first, "TextField_AmtFinanced")->text(), QStringLiteral("$10.00"));

    // Close with the mouse; the deferred deletion below then destroys the window.
    QTest::mouseClick(control<QPushButton>(&first, "PushButton_Close"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the deletion no window exists, so the next instance() builds a new one.
    EXPECT_EQ(Window_Loans::existing(), nullptr);

    // The new window shows the profile as stored, not what the closed one
    // held, and loading it kept nothing and taped nothing.
    const int before = tapeRows();
    // Opening again meets a profile stored by the first window, so the second window opens with
    // that profile selected instead of asking.
    Window_Loans& second = Window_Loans::instance();
    EXPECT_TRUE(second.isVisible());
    // The first row, the stored profile, is selected.
    ASSERT_EQ(LoanControls::selectedRows(&second), QList<int>{0});
    // The closed window's "$10.00" was never stored; the profile's amount is empty, shown as
    // "$.00".
    EXPECT_EQ(control<QLineEdit>(&second, "TextField_AmtFinanced")->text(), QStringLiteral("$.00"));
    EXPECT_EQ(tapeRows(), before);
    // Its first Calculate of a loan is the user's.
    control<QLineEdit>(&second, "TextField_AmtFinanced")->setText(QStringLiteral("$10.00"));
    control<QLineEdit>(&second, "TextField_AnnInterest")->setText(QStringLiteral("5.0000%"));
    control<QLineEdit>(&second, "TextField_Duration")->setText(QStringLiteral("12"));
    click(control<QPushButton>(&second, "PushButton_Calculate"));
    // The user's Calculate writes to the tape, unlike the load that opened the window.
    EXPECT_GT(tapeRows(), before);
}

TEST_F(WindowLoans, LoanKeyOpensTheWindowFloatingWithThePinnedMainWindow)
{
    Window_Main& main = Window_Main::instance();
    // Runs once with the main window pinned on top and once without.
    for (bool pinned : {true, false}) {
        // The main window's on-top key is set before the Loan key opens the window.
        control(&main, "ZQ_CalcButton_TopMost")->setPressed(pinned);
        control(&main, "ZQ_CalcButton_Loan")->ProcessClick();
        Window_Loans* w = Window_Loans::existing();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // The loan window floats on top exactly when the main window was pinned as it opened.
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), pinned);
        // The level is decided once, as the window opens.
        control(&main, "ZQ_CalcButton_TopMost")->setPressed(!pinned);
        control(&main, "ZQ_CalcButton_Loan")->ProcessClick();
        // The second press reuses the open window rather than making a new one.
        EXPECT_EQ(Window_Loans::existing(), w);
        // The stay-on-top flag keeps its first value despite the flipped pin.
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), pinned);
        // Closes the window so the next pass opens a fresh one and decides its level anew.
        closeLoans();
    }
}

TEST_F(WindowLoans, MinimisedWithTheMainWindow)
{
    Window_Main& main = Window_Main::instance();
    control(&main, "ZQ_CalcButton_Loan")->ProcessClick();
    Window_Loans* w = Window_Loans::existing();
    ASSERT_NE(w, nullptr);
    // Minimising the main window minimises the loan window with it.
    main.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(w->isMinimized());
    // The key brings it back.
    control(&main, "ZQ_CalcButton_Loan")->ProcessClick();
    EXPECT_FALSE(w->isMinimized());
}

// ---- Looks ----

TEST_F(WindowLoans, ScreenshotOfEachPage)
{
    // Loaded with fixed values and a fixed date so each screenshot shows the same content.
    Window_Loans& w = open();
    // Texts written through shown() appear as the window itself would format them.
    control<QLineEdit>(&w, "TextField_AmtFinanced")->setText(LoanControls::shown(200000, false));
    control<QLineEdit>(&w, "TextField_AnnInterest")->setText(LoanControls::shown(6, true));
    control<QLineEdit>(&w, "TextField_Duration")->setText(QStringLiteral("360"));
    control<QLineEdit>(&w, "TextField_VehiclePrice")->setText(LoanControls::shown(32500, false));
    control<QLineEdit>(&w, "TextField_SalesTaxRate")->setText(LoanControls::shown(7.25, true));
    control<QLineEdit>(&w, "TextField_HomePrice")->setText(LoanControls::shown(250000, false));
    control<DatePicker>(&w, "DatePicker1")->setDateValue(Date(2024, 3, 1));
    // Two profile names give the list something to draw.
    control<QListWidget>(&w, "Listbox_LoanNames")->addItems({QStringLiteral("Car loan"), QStringLiteral("Home loan")});
    // click() runs Calculate directly, so the result and chart pages have content to draw.
    control<QPushButton>(&w, "PushButton_Calculate")->click();
    for (int n = 1; n <= 6; ++n) {
        QTest::mouseClick(LoanControls::tab(&w, n), Qt::LeftButton);
        // One image per tab; the test checks only that each file was written.
        EXPECT_TRUE(QFile::exists(screenshot(&w, QStringLiteral("loans_tab%1").arg(n))));
    }
    // A last screenshot at the grown size, on the General page.
    resizeTo(w, QSize(680, 610));
    QTest::mouseClick(LoanControls::tab(&w, 1), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(screenshot(&w, QStringLiteral("loans_680x610"))));
}

}   // namespace
