// The loan window's profiles driven offscreen: the list and its selection,
// loading a profile, the lock, Add, Rename and Remove with the database
// read back after each, the CSV round trip through the window's menu and
// the printed report.

#include "ClosedDesktopDialogs.h"
#include "FileSizeLimit.h"
#include "LoanControls.h"
#include "loans/Window_Loans.h"

#include "PdfText.h"
#include "RefusedFiles.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "app/MainWindowLink.h"
#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_Label.h"
#include "datefield/DatePicker.h"
#include "loans/profiles/LoanCsv.h"
#include "loans/profiles/LoanStore.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "settings/OptionsLogic.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <stdexcept>

using WindowTestKit::control;

namespace {

// Builds an unlocked profile in which only the name, amount, rate and duration vary. Frequency 3,
// compounded 2 and the two-digit first payment "3/1/24" are the same for every profile, so tests
// can expect it loaded as 1 March 2024 and saved back by a user's Calculate as "3/1/2024".
LoanProfile profile(const QString& name, double amount, double rate, double duration)
{
    LoanProfile p;
    p.name = name;
    p.amountFinanced = amount;
    p.interestRate = rate;
    p.duration = duration;
    p.frequency = 3;
    p.compounded = 2;
    p.firstPaymentDate = QStringLiteral("3/1/24");
    return p;
}

// Each test inserts its rows through `store` before calling `open()`, because opening the window
// fills the list and loads the first profile from what is stored at that moment.
class WindowLoansProfiles : public WindowTest {
protected:
    // Sending the posted DeferredDelete events destroys any object that closing scheduled with
    // deleteLater now, before the base teardown, so the next test does not find this test's
    // window.
    void TearDown() override
    {
        if (Window_Loans* w = Window_Loans::existing())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    // Returns the new row's ID, or 0 when the insert fails; a failure is recorded but the test
    // goes on, so later expectations on that ID fail with their own messages.
    qint64 insert(const LoanProfile& p)
    {
        qint64 id = 0;
        EXPECT_TRUE(store.insert(p, id));
        return id;
    }

    // Creates the window if needed and waits up to TestEnv::kPatienceMs for it to become active,
    // since the clicks and focus checks that follow need an active window; a timeout is recorded,
    // but the window is still returned.
    Window_Loans& open()
    {
        Window_Loans& w = Window_Loans::instance();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, TestEnv::kPatienceMs));
        return w;
    }

    // The first column of the first row of a query, `%1` replaced by `id`.
    static QString sql(const char* query, qint64 id = 0)
    {
        Statement s =
            App::instance().DB.prepare(QString::fromLatin1(query).replace(QStringLiteral("%1"), QString::number(id)));
        // "<no row>" makes an expectation fail with a readable value rather than an empty string
        // when the query finds nothing.
        return s.next() ? s.text(0) : QStringLiteral("<no row>");
    }

    // Item texts top to bottom, in the order the window sorted them, which is what the ordering
    // checks compare.
    static QStringList names(const Window_Loans& w)
    {
        QStringList out;
        for (int i = 0; i < control<QListWidget>(&w, "Listbox_LoanNames")->count(); ++i)
            out << control<QListWidget>(&w, "Listbox_LoanNames")->item(i)->text();
        return out;
    }

    // Queues `name` as the answer to the next name dialog. When `seen` is given it receives what
    // that dialog showed, as parts joined by "|" (for example "Rename Loan Profile|A|A").
    void typeName(const QString& name, QString* seen = nullptr) { LoanControls::typeProfileName(*dialogs, name, seen); }

    // The controls that a lock, a multiple selection or an empty list disables. Calculate, Add,
    // BackupRestore, Print, the list and the lock box are left out, because the lock test expects
    // them to stay enabled.
    static QList<QWidget*> lockedControls(const Window_Loans& w)
    {
        QList<QWidget*> out;
        for (QLineEdit* f : LoanControls::inputFields(&w))
            out << f;
        out << control<QComboBox>(&w, "PopupMenu_Duration") << control<QComboBox>(&w, "PopupMenu_Frequency")
            << control<QComboBox>(&w, "PopupMenu_Compounded") << control<DatePicker>(&w, "DatePicker1")
            << control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Clear") << control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Rename")
            << control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Remove");
        return out;
    }

    // Each failure streams the control's object name, so the message says which control had the
    // wrong state.
    static void expectInputsEnabled(const Window_Loans& w, bool enabled)
    {
        for (const QWidget* c : lockedControls(w))
            EXPECT_EQ(c->isEnabled(), enabled) << c->objectName().toStdString();
    }

    // The rows of the main window's tape.
    static int tapeRows() { return int(control<TapeList>(&Window_Main::instance(), "Listbox_Tape")->rows().size()); }

    // Uses the application's own database, so rows inserted here are the ones the window lists and
    // the ones `sql` reads back.
    LoanStore store{App::instance().DB};
};

// ---- The list and loading ----

TEST_F(WindowLoansProfiles, ListsByNameAndLoadsTheFirstProfile)
{
    // Inserted out of order, with two names that differ only in case, so the list's order can be
    // checked: "Alpha", then "alpha", then "beta".
    insert(profile(QStringLiteral("beta"), 1000, 5, 12));
    LoanProfile alpha = profile(QStringLiteral("Alpha"), 25000, 7.25, 360);
    alpha.homePrice = 300000;
    alpha.durationType = 1;
    // Keeping this ID shows that row 0 is the capitalised profile and not the lowercase "alpha".
    const qint64 alphaId = insert(alpha);
    insert(profile(QStringLiteral("alpha"), 2000, 4, 24));

    // The tape is counted before the window opens, so the load's silent calculation can be shown
    // to add no rows.
    const int tapeBefore = tapeRows();
    Window_Loans& w = open();
    EXPECT_EQ(names(w), (QStringList{"Alpha", "alpha", "beta"}));
    EXPECT_EQ(LoanControls::profileId(&w, 0), alphaId);
    EXPECT_EQ(LoanControls::selectedRows(&w), QList<int>{0});
    EXPECT_EQ(w.focusWidget(), control<QListWidget>(&w, "Listbox_LoanNames"));

    // Loading calculates silently: the home page's price gives the amount
    // shown, while the stored profile keeps its own.
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("$300,000.00"));
    // LoanControls::read turns the shown text back into a number. The stored AmountFinanced is
    // still 25000 two lines down, so the 300000 shown comes from the home price.
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AmtFinanced")->text()), 300000);
    EXPECT_FALSE(control<ZQ_Label>(&w, "ZQ_Label_MonthlyPayment")->Text().isEmpty());
    EXPECT_EQ(sql("SELECT AmountFinanced FROM Loans WHERE ID = %1", alphaId).toDouble(), 25000);
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AnnInterest")->text(), QStringLiteral("7.2500%"));
    EXPECT_EQ(LoanControls::read(control<QLineEdit>(&w, "TextField_AnnInterest")->text()).toString(), "7.25");
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_Duration")->text(), QStringLiteral("360"));
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Duration")->currentText(), QStringLiteral("Years"));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_HomePrice")->text(), QStringLiteral("$300,000.00"));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_VehiclePrice")->text(), QStringLiteral("$.00"));
    // The stored two-digit "3/1/24" loads as the year 2024.
    EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->DateValue().toQDate(), QDate(2024, 3, 1));
    EXPECT_FALSE(control<QCheckBox>(&w, "CheckBox_Locked")->isChecked());
    expectInputsEnabled(w, true);
    EXPECT_TRUE(control<QPushButton>(&w, "PushButton_Calculate")->isEnabled());
    WindowTestKit::screenshot(&w, QStringLiteral("loans_profiles_opened"));

    // The load was silent; the next Calculate is the user's: it keeps the
    // loan as shown and writes the tape.
    EXPECT_EQ(tapeRows(), tapeBefore);
    // The user's Calculate saves what the window shows: AmountFinanced becomes 300000, and the
    // tape grows.
    click(control<QPushButton>(&w, "PushButton_Calculate"));
    EXPECT_EQ(sql("SELECT AmountFinanced FROM Loans WHERE ID = %1", alphaId).toDouble(), 300000);
    EXPECT_GT(tapeRows(), tapeBefore);
}

TEST_F(WindowLoansProfiles, MenuCodesOutsideTheMenusLoadAsTheFirstItem)
{
    // Frequency 7, compounded -1 and duration type 2 match no menu entry, so each menu falls back
    // to its first item. "12/31/98" checks the century rule with a year well in the past.
    LoanProfile odd = profile(QStringLiteral("Odd"), 1000, 5, 12);
    odd.frequency = 7;
    odd.compounded = -1;
    odd.durationType = 2;
    odd.firstPaymentDate = QStringLiteral("12/31/98");
    insert(odd);
    Window_Loans& w = open();
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Frequency")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Compounded")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>(&w, "PopupMenu_Duration")->currentIndex(), 0);
    // The payment captions follow the loaded frequency.
    EXPECT_EQ(control<QLabel>(&w, "Label_Payment")->text(), QStringLiteral("Weekly Payment"));
    // Two-digit years fall within 80 years back and 19 ahead.
    EXPECT_EQ(control<DatePicker>(&w, "DatePicker1")->DateValue().toQDate().year(), 1998);
}

// A load is shown by one silent Calculate: it keeps nothing (a save would
// write the date in full) and tapes nothing.  The Calculate after it is the
// user's, however the silent one ended: with results, refused, or failed.
TEST_F(WindowLoansProfiles, LoadingCalculatesSilentlyAndSilenceEndsEvenWhenTheCalculationFails)
{
    // The second profile's zero amount, rate and duration make its silent calculation refused.
    const qint64 one = insert(profile(QStringLiteral("One"), 1000, 5, 12));
    const qint64 empty = insert(profile(QStringLiteral("Two, empty"), 0, 0, 0));
    const int tapeBefore = tapeRows();
    Window_Loans& w = open();
    QPushButton* calculate = control<QPushButton>(&w, "PushButton_Calculate");
    // Reads the stored date text: "3/1/24" until a user's Calculate writes the full "3/1/2024".
    auto date = [this](qint64 id) { return sql("SELECT FirstPaymentDate FROM Loans WHERE ID = %1", id); };
    EXPECT_FALSE(control<ZQ_Label>(&w, "ZQ_Label_MonthlyPayment")->Text().isEmpty());
    EXPECT_EQ(date(one), QStringLiteral("3/1/24"));
    EXPECT_EQ(tapeRows(), tapeBefore);
    click(calculate);
    EXPECT_EQ(date(one), QStringLiteral("3/1/2024"));
    // The number of tape rows added by one user Calculate of 1000 at 5% for 12. Later counts are
    // multiples of it: after the second profile is typed with the same figures and calculated, the
    // tape holds tapeBefore + 2 * oneBlock.
    const int oneBlock = tapeRows() - tapeBefore;
    EXPECT_GT(oneBlock, 0);

    // Refused while loading: results empty, no notice, nothing kept.
    LoanControls::clickRow(&w, 1);
    EXPECT_EQ(control<ZQ_Label>(&w, "ZQ_Label_MonthlyPayment")->Text(), QString());
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
    EXPECT_EQ(date(empty), QStringLiteral("3/1/24"));
    // Typing the first profile's figures makes the block this Calculate tapes the same size as
    // oneBlock.
    control<QLineEdit>(&w, "TextField_AmtFinanced")->setText(LoanControls::shown(1000, false));
    control<QLineEdit>(&w, "TextField_AnnInterest")->setText(LoanControls::shown(5, true));
    control<QLineEdit>(&w, "TextField_Duration")->setText(QStringLiteral("12"));
    click(calculate);
    EXPECT_EQ(date(empty), QStringLiteral("3/1/2024"));
    EXPECT_EQ(tapeRows(), tapeBefore + 2 * oneBlock);

    // A Calculate that throws is reported where the click is handled.
    auto failing =
        QObject::connect(calculate, &QPushButton::clicked, [] { throw std::runtime_error("calculation failed"); });
    LoanControls::clickRow(&w, 0);
    // Disconnected before the next click, so the user's Calculate below runs without throwing.
    QObject::disconnect(failing);
    EXPECT_EQ(dialogs->messageBoxes, QStringList{"An unexpected error occurred: calculation failed"});
    // The thrown load taped nothing. The click that follows adds one block, which shows that
    // silence ended even though the silent run failed.
    EXPECT_EQ(tapeRows(), tapeBefore + 2 * oneBlock);
    click(calculate);
    EXPECT_EQ(tapeRows(), tapeBefore + 3 * oneBlock);
}

TEST_F(WindowLoansProfiles, SeveralSelectedRowsClearAndDisableTheInputs)
{
    insert(profile(QStringLiteral("A"), 1000, 5, 12));
    insert(profile(QStringLiteral("B"), 2000, 6, 24));
    insert(profile(QStringLiteral("C"), 3000, 7, 36));
    Window_Loans& w = open();

    // Row 0 is selected on opening, so this Shift-click selects rows 0 to 2.
    LoanControls::clickRow(&w, 2, Qt::ShiftModifier);
    EXPECT_EQ(LoanControls::selectedRows(&w), (QList<int>{0, 1, 2}));
    // With several rows selected, the payment label shows this text instead of a payment, and the
    // fields are emptied.
    EXPECT_EQ(control<ZQ_Label>(&w, "ZQ_Label_MonthlyPayment")->Text(), QStringLiteral("Multiple Loans Selected"));
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QString());
    EXPECT_FALSE(control<QPushButton>(&w, "PushButton_Calculate")->isEnabled());
    EXPECT_FALSE(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Rename")->isEnabled());
    EXPECT_TRUE(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Remove")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(&w, "TextField_AmtFinanced")->isEnabled());
    WindowTestKit::screenshot(&w, QStringLiteral("loans_profiles_multiple"));

    // A plain click returns to one selected row, which loads B and enables everything again.
    LoanControls::clickRow(&w, 1);
    EXPECT_EQ(LoanControls::selectedRows(&w), QList<int>{1});
    EXPECT_TRUE(control<QPushButton>(&w, "PushButton_Calculate")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("$2,000.00"));
    expectInputsEnabled(w, true);

    // A Ctrl-click on the one selected row leaves it selected.
    LoanControls::clickRow(&w, 1, Qt::ControlModifier);
    EXPECT_EQ(LoanControls::selectedRows(&w), QList<int>{1});
}

// ---- Add ----

TEST_F(WindowLoansProfiles, OpeningWithoutProfilesAsksForOneAndAddStoresIt)
{
    // A quote and a semicolon in the name check that the name is stored exactly as typed.
    QString seen;
    typeName(QStringLiteral("Bob's car; DROP TABLE Loans"), &seen);
    // No profiles exist, so creating the window asks for a name at once; the name was queued above
    // for that first dialog.
    Window_Loans& w = Window_Loans::instance();
    // The first dialog's title is followed by two empty parts, whereas Rename shows the current
    // name in both.
    EXPECT_EQ(seen, QStringLiteral("Add Loan Profile||"));
    ASSERT_EQ(names(w), QStringList{"Bob's car; DROP TABLE Loans"});
    const qint64 id = LoanControls::profileId(&w, 0);
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", id), QStringLiteral("Bob's car; DROP TABLE Loans"));
    EXPECT_EQ(sql("SELECT Locked FROM Loans WHERE ID = %1", id), QStringLiteral("0"));
    // The new profile's amount is stored as NULL, and exactly one row has it.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Loans WHERE AmountFinanced IS NULL"), QStringLiteral("1"));
    EXPECT_EQ(LoanControls::selectedRows(&w), QList<int>{0});
    // After a first profile is added, focus goes to the amount field and not to the list.
    EXPECT_EQ(w.focusWidget(), control<QLineEdit>(&w, "TextField_AmtFinanced"));
    expectInputsEnabled(w, true);
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QString());

    // Add leaves the new row alone selected, at its place by name.
    typeName(QStringLiteral("Alpha"));
    // Add inserts "Alpha", which sorts before the first name and is left alone selected at row 0.
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Add"));
    ASSERT_EQ(names(w), (QStringList{"Alpha", "Bob's car; DROP TABLE Loans"}));
    EXPECT_EQ(LoanControls::selectedRows(&w), QList<int>{0});
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Loans"), QStringLiteral("2"));
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", LoanControls::profileId(&w, 0)), QStringLiteral("Alpha"));

    // Cancel adds nothing.
    dialogs->dialogHandlers.push_back([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    // The handler presses Escape in the name dialog, which must add no row.
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Add"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Loans"), QStringLiteral("2"));
    EXPECT_EQ(names(w).size(), 2);
}

// After +, a Shift-click extends the selection from the new profile, as it
// would from a clicked one, not from the row clicked before the +.
TEST_F(WindowLoansProfiles, ShiftClickAfterAddExtendsFromTheNewProfile)
{
    // A, C and D are inserted so that the added "B" lands between them, at row 1.
    insert(profile(QStringLiteral("A"), 1000, 5, 12));
    insert(profile(QStringLiteral("C"), 2000, 6, 24));
    insert(profile(QStringLiteral("D"), 3000, 7, 36));
    Window_Loans& w = open();
    // Selecting D first gives the Shift-click below a stale anchor to ignore.
    LoanControls::clickRow(&w, 2);
    ASSERT_EQ(LoanControls::selectedRows(&w), QList<int>{2});

    typeName(QStringLiteral("B"));
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Add"));
    ASSERT_EQ(names(w), (QStringList{"A", "B", "C", "D"}));
    ASSERT_EQ(LoanControls::selectedRows(&w), QList<int>{1});
    // Activated again after the name dialog, so the Shift-click reaches an active window.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, TestEnv::kPatienceMs));

    // Anchored on B this gives rows 0 and 1; anchored on D it would give rows 0 to 3.
    LoanControls::clickRow(&w, 0, Qt::ShiftModifier);
    EXPECT_EQ(LoanControls::selectedRows(&w), (QList<int>{0, 1}));
}

// ---- Rename ----

TEST_F(WindowLoansProfiles, RenameWritesTheNameOfTheSelectedProfile)
{
    const qint64 a = insert(profile(QStringLiteral("A"), 1000, 5, 12));
    const qint64 b = insert(profile(QStringLiteral("B"), 2000, 6, 24));
    Window_Loans& w = open();

    QString seen;
    // Single and double quotes in the new name check that it is written exactly as typed.
    typeName(QStringLiteral("Z's \"loan\""), &seen);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Rename"));
    EXPECT_EQ(seen, QStringLiteral("Rename Loan Profile|A|A"));
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", a), QStringLiteral("Z's \"loan\""));
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", b), QStringLiteral("B"));
    // The renamed profile moves to the place its new name sorts to, after "B".
    EXPECT_EQ(names(w), (QStringList{"B", "Z's \"loan\""}));
    // The renamed profile stays the selected one, still loaded.
    EXPECT_EQ(LoanControls::selectedRows(&w), QList<int>{1});
    // Row 1 still holds profile A's ID, so Rename changed the name of the same row and did not add
    // one.
    EXPECT_EQ(LoanControls::profileId(&w, 1), a);
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("$1,000.00"));
}

TEST_F(WindowLoansProfiles, RenameActsOnTheRowLeftSelectedAfterACtrlClick)
{
    const qint64 a = insert(profile(QStringLiteral("A"), 1000, 5, 12));
    const qint64 b = insert(profile(QStringLiteral("B"), 2000, 6, 24));
    Window_Loans& w = open();

    // Ctrl-clicking adds row 1 to the row selected on opening, so Rename is disabled.
    LoanControls::clickRow(&w, 1, Qt::ControlModifier);
    EXPECT_EQ(LoanControls::selectedRows(&w), (QList<int>{0, 1}));
    EXPECT_FALSE(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Rename")->isEnabled());
    // A click on the disabled button shows no dialog.
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Rename"));   // disabled: no dialog
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());

    // Ctrl-click row 1 away again: Qt's current row stays on row 1, while
    // row 0 is the one still selected.
    LoanControls::clickRow(&w, 1, Qt::ControlModifier);
    ASSERT_EQ(LoanControls::selectedRows(&w), QList<int>{0});
    EXPECT_EQ(control<QListWidget>(&w, "Listbox_LoanNames")->currentRow(), 1);
    // The window's own current profile row follows what is still selected, not Qt's current row,
    // and Rename acts on it.
    EXPECT_EQ(LoanControls::currentProfileRow(&w), 0);
    EXPECT_TRUE(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Rename")->isEnabled());

    QString seen;
    typeName(QStringLiteral("C"), &seen);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Rename"));
    EXPECT_EQ(seen, QStringLiteral("Rename Loan Profile|A|A"));
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", a), QStringLiteral("C"));
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", b), QStringLiteral("B"));
    EXPECT_EQ(names(w), (QStringList{"B", "C"}));
}

// ---- Lock ----

TEST_F(WindowLoansProfiles, TheLockDisablesTheInputsAndIsStored)
{
    // Inserted first, so it is the profile loaded on opening, and it loads locked.
    LoanProfile locked = profile(QStringLiteral("Locked one"), 1000, 5, 12);
    locked.locked = 1;
    const qint64 lockedId = insert(locked);
    const qint64 openId = insert(profile(QStringLiteral("Open one"), 2000, 6, 24));
    Window_Loans& w = open();

    // The first profile comes up locked.
    EXPECT_TRUE(control<QCheckBox>(&w, "CheckBox_Locked")->isChecked());
    expectInputsEnabled(w, false);
    // The lock leaves these controls enabled, so the user can still calculate, add, back up, print
    // or unlock.
    for (QWidget* stays :
         {(QWidget*)control<QCheckBox>(&w, "CheckBox_Locked"), (QWidget*)control<QListWidget>(&w, "Listbox_LoanNames"),
          (QWidget*)control<QPushButton>(&w, "PushButton_Calculate"),
          (QWidget*)control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Add"),
          (QWidget*)control<ZQ_CalcButton>(&w, "ZQ_CalcButton_BackupRestore"),
          (QWidget*)control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Print")})
        EXPECT_TRUE(stays->isEnabled()) << stays->objectName().toStdString();
    WindowTestKit::screenshot(&w, QStringLiteral("loans_profiles_locked"));

    // Unticking unlocks it.
    QTest::mouseClick(control<QCheckBox>(&w, "CheckBox_Locked"), Qt::LeftButton);
    EXPECT_FALSE(control<QCheckBox>(&w, "CheckBox_Locked")->isChecked());
    expectInputsEnabled(w, true);
    // Unticking writes 0 to the stored Locked flag at once.
    EXPECT_EQ(sql("SELECT Locked FROM Loans WHERE ID = %1", lockedId), QStringLiteral("0"));

    // Ticking it again locks it.
    QTest::mouseClick(control<QCheckBox>(&w, "CheckBox_Locked"), Qt::LeftButton);
    expectInputsEnabled(w, false);
    EXPECT_EQ(sql("SELECT Locked FROM Loans WHERE ID = %1", lockedId), QStringLiteral("1"));

    // The unlocked profile unticks the box and enables the inputs again.
    LoanControls::clickRow(&w, 1);
    EXPECT_FALSE(control<QCheckBox>(&w, "CheckBox_Locked")->isChecked());
    expectInputsEnabled(w, true);
    // Loading the unlocked profile writes nothing new; its stored flag is still 0.
    EXPECT_EQ(sql("SELECT Locked FROM Loans WHERE ID = %1", openId), QStringLiteral("0"));

    // With both selected the box changes no profile.
    LoanControls::clickRow(&w, 0, Qt::ControlModifier);
    // With two rows selected, the click on the box reaches neither profile's stored flag.
    QTest::mouseClick(control<QCheckBox>(&w, "CheckBox_Locked"), Qt::LeftButton);
    EXPECT_EQ(sql("SELECT Locked FROM Loans WHERE ID = %1", openId), QStringLiteral("0"));
    EXPECT_EQ(sql("SELECT Locked FROM Loans WHERE ID = %1", lockedId), QStringLiteral("1"));
}

// ---- Remove ----

TEST_F(WindowLoansProfiles, RemoveDeletesTheSelectedProfilesAfterTheQuestion)
{
    const qint64 a = insert(profile(QStringLiteral("A"), 1000, 5, 12));
    const qint64 b = insert(profile(QStringLiteral("B"), 2000, 6, 24));
    LoanProfile c = profile(QStringLiteral("C"), 3000, 7, 36);
    c.locked = 1;
    const qint64 cId = insert(c);
    Window_Loans& w = open();

    // Selects B and the locked C; the lock does not keep C from being deleted.
    LoanControls::clickRow(&w, 1);
    LoanControls::clickRow(&w, 2, Qt::ControlModifier);
    // The first question is declined, which must keep all three rows and the selection.
    answerNextDialog(false);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Remove"));
    // The question counts the selected profiles: two here.
    EXPECT_EQ(dialogs->dialogTexts,
              QStringList{"Delete Loan Profile|Are you sure you wish to delete the 2 selected loan(s)?"});
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Loans"), QStringLiteral("3"));
    EXPECT_EQ(LoanControls::selectedRows(&w), (QList<int>{1, 2}));

    answerNextDialog(true);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Remove"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Loans"), QStringLiteral("1"));
    // Only A's row is left after the accepted question.
    EXPECT_EQ(sql("SELECT ID FROM Loans"), QString::number(a));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Loans WHERE ID IN (%1)", b), QStringLiteral("0"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Loans WHERE ID IN (%1)", cId), QStringLiteral("0"));
    // The list is filled again and its first profile loaded.
    EXPECT_EQ(names(w), QStringList{"A"});
    EXPECT_EQ(LoanControls::selectedRows(&w), QList<int>{0});
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("$1,000.00"));
    expectInputsEnabled(w, true);

    // The last one: an empty list with the inputs cleared and disabled.
    answerNextDialog(true);
    // Removing the last profile leaves an empty list, with the inputs cleared and disabled.
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Remove"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Loans"), QStringLiteral("0"));
    EXPECT_EQ(control<QListWidget>(&w, "Listbox_LoanNames")->count(), 0);
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QString());
    expectInputsEnabled(w, false);
}

// ---- Export and import ----

TEST_F(WindowLoansProfiles, ExportAndImportThroughTheWindowGiveTheProfilesBack)
{
    // A name with quotes and a comma checks the CSV's quoting in both directions.
    QList<LoanProfile> sent = {profile(QStringLiteral("Bob's \"car\", 2021"), 31999.99, 4.9, 60),
                               profile(QStringLiteral("House"), 250000, 6.125, 30),
                               profile(QStringLiteral("Zed"), 1500.5, 12, 12)};
    // The second profile carries a duration type and home figures, and the third a lock, so the
    // round trip covers more than the default fields.
    sent[1].durationType = 1;
    sent[1].homePrice = 300000;
    sent[1].homeDownPayment = 50000;
    sent[1].propertyTax = 3600;
    sent[2].locked = 1;
    for (const LoanProfile& p : sent)
        insert(p);
    // Sorts last, so the Shift-click below leaves it out of the export.
    insert(profile(QStringLiteral("not exported"), 1, 1, 1));
    Window_Loans& w = open();
    // Row 3 is "not exported" (byte order puts capitals first).
    ASSERT_EQ(names(w), (QStringList{"Bob's \"car\", 2021", "House", "Zed", "not exported"}));

    // Row 0 is selected on opening, so this exports rows 0 to 2.
    LoanControls::clickRow(&w, 2, Qt::ShiftModifier);
    const QString file = QDir(TestEnv::homeDir()).filePath(QStringLiteral("loans.csv"));
    // The menu entry, the save path and the answer for the success notice are queued before the
    // click that shows them.
    dialogs->chooseNext({QStringLiteral("Export Selected Loans")});
    dialogs->saveFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_BackupRestore"));
    EXPECT_EQ(dialogs->dialogTexts.value(0),
              QStringLiteral("Success!|3 loans have been exported successfully to ") + QDir::toNativeSeparators(file));
    // The export remembers the file's full path, in native form, under LoanExportFolder.
    EXPECT_EQ(pref(QStringLiteral("LoanExportFolder")), QDir::toNativeSeparators(file));
    ASSERT_EQ(dialogs->menus.size(), 1);
    // The menu is shown once, with two entries.
    EXPECT_EQ(dialogs->menus[0].size(), 2);

    // The table is emptied first, so every row after the import comes from the file.
    ASSERT_TRUE(App::instance().DB.exec(QStringLiteral("DELETE FROM Loans")));
    dialogs->chooseNext({QStringLiteral("Import loans from file")});
    dialogs->openFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_BackupRestore"));
    EXPECT_EQ(dialogs->dialogTexts.value(1), QStringLiteral("Success!|3 loans have been imported successfully from ") +
                                                 QDir::toNativeSeparators(file));
    ASSERT_EQ(names(w), (QStringList{"Bob's \"car\", 2021", "House", "Zed"}));
    EXPECT_EQ(LoanControls::selectedRows(&w), QList<int>{0});
    // The imported rows sort in the order they were sent, so row n must equal sent[n] field by
    // field.
    for (int row = 0; row < 3; ++row) {
        std::optional<LoanProfile> back;
        ASSERT_TRUE(store.load(LoanControls::profileId(&w, row), back));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, sent[row]) << row;
    }
    // The first imported profile is loaded after the import.
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("$31,999.99"));
}

// The file that holds the profiles and the settings is no place for an
// export or a printed report: choosing it is refused with the reason, and
// every profile is still there.
TEST_F(WindowLoansProfiles, TheProgramsOwnDatabaseIsNeverWrittenOver)
{
    const qint64 id = insert(profile(QStringLiteral("Kept"), 1000, 5, 12));
    Window_Loans& w = open();
    const QString database = App::instance().DB.path();
    ASSERT_TRUE(QFile::exists(database));
    // The reason added to both refusals below.
    const QString reason = QStringLiteral(": it is the file that holds Abacor's settings and loan profiles");
    // The first bytes of every SQLite database file; finding them unchanged shows that neither
    // refusal wrote over the file.
    const QByteArray header = QByteArrayLiteral("SQLite format 3");
    auto startOfDatabase = [&database, &header] {
        QFile f(database);
        return f.open(QIODevice::ReadOnly) ? f.read(header.size()) : QByteArray();
    };

    // The export is pointed at the database file itself.
    dialogs->chooseNext({QStringLiteral("Export Selected Loans")});
    dialogs->saveFileAnswers.push_back(database);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_BackupRestore"));
    EXPECT_EQ(dialogs->dialogTexts, QStringList{QStringLiteral("Export Error|Abacor could not write ") +
                                                QDir::toNativeSeparators(database) + reason});
    EXPECT_EQ(startOfDatabase(), header);

    // The printed report is then pointed at the same file.
    dialogs->printPdfPath = database;
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Print"));
    // Each refusal adds exactly one notice.
    ASSERT_EQ(dialogs->dialogTexts.size(), 2);
    EXPECT_EQ(dialogs->dialogTexts.at(1),
              QStringLiteral("Not Printed|Abacor could not print to ") + QDir::toNativeSeparators(database) + reason);
    EXPECT_EQ(startOfDatabase(), header);
    // The profile is still readable through the database after both refusals.
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", id), QStringLiteral("Kept"));
}

// A named pipe and a file far beyond the size of a loan file, chosen in the
// real window's open dialog: each is refused with the reason, and the window
// goes on answering keys (how fast: bench/LoanImportBench.cpp).  The pipe
// is never opened: the watch sees any open, and gives one that waits for a
// writer a writer at once, so the test fails instead of hanging.
TEST_F(WindowLoansProfiles, APipeOrAHugeFileIsRefusedAndTheWindowStillAnswers)
{
    insert(profile(QStringLiteral("Kept"), 1000, 5, 12));
    Window_Loans& w = open();
    const QString pipe = QDir(TestEnv::homeDir()).filePath(QStringLiteral("pipe.csv"));
    const QString huge = QDir(TestEnv::homeDir()).filePath(QStringLiteral("huge.csv"));
    // Creates the pipe and a file whose text begins with the CSV header but whose size is past the
    // limit.
    ASSERT_TRUE(RefusedFiles::make(pipe, huge, LoanCsv::header().toUtf8()));
    // The watch fails the test, instead of hanging it, if the import opens the pipe.
    RefusedFiles::PipeWatch watch(pipe);
    ASSERT_TRUE(watch.isWatching());
    const struct {
        QString path;
        const char* reason;
    } cases[] = {{pipe, "it is not a regular file"}, {huge, "it is larger than 16 MB"}};
    // Each case adds one notice, so value(notice++) reads them in turn.
    int notice = 0;
    for (const auto& c : cases) {
        dialogs->chooseNext({QStringLiteral("Import loans from file")});
        dialogs->openFileAnswers.push_back(c.path);
        answerNextDialog(true);
        click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_BackupRestore"));
        EXPECT_EQ(dialogs->dialogTexts.value(notice++),
                  QStringLiteral("Import Error|Abacor could not read ") + QDir::toNativeSeparators(c.path) +
                      QStringLiteral(": ") + QLatin1String(c.reason) + QStringLiteral(".  Nothing was imported."));
        // The window answers the next key at once.
        control<QLineEdit>(&w, "TextField_Duration")->setFocus();
        // The duration field's text is selected first, so the 7 key replaces it and the field must
        // read "7".
        control<QLineEdit>(&w, "TextField_Duration")->selectAll();
        QTest::keyClick(control<QLineEdit>(&w, "TextField_Duration"), Qt::Key_7);
        EXPECT_EQ(control<QLineEdit>(&w, "TextField_Duration")->text(), QStringLiteral("7")) << c.path.toStdString();
    }
    // The pipe is refused without being opened.
    EXPECT_FALSE(watch.opened()) << "the import opened the pipe";
    EXPECT_EQ(names(w), QStringList{QStringLiteral("Kept")});
}

// Names whose layout takes long (a letter under thousands of combining
// marks, within every limit of the dialogs and the import): the list keeps
// each name whole, rows of one height, and measures and draws only the
// start of a name.
TEST_F(WindowLoansProfiles, TheListShowsTheStartOfANameOfCombiningMarks)
{
    // "a" followed by 32 000 copies of U+0301, a combining acute accent: 32 001 characters in all.
    const QString marked = QStringLiteral("a") + QString(32'000, QChar(0x0301));
    insert(profile(QStringLiteral("Plain"), 1000, 5, 12));
    insert(profile(marked, 2000, 5, 12));
    Window_Loans& w = open();
    auto* list = control<QListWidget>(&w, "Listbox_LoanNames");
    ASSERT_EQ(names(w), (QStringList{QStringLiteral("Plain"), marked}));

    auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // The list's delegate cuts the text it shows: the first 256 characters ("a" and 255 marks)
    // plus an ellipsis, 257 characters, while the item keeps the whole name.
    const QString shown = delegate->displayText(list->item(1)->text(), QLocale());
    EXPECT_EQ(shown, marked.left(256) + QChar(0x2026));
    // The long name's row is as tall as the plain one's.
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), list->visualItemRect(list->item(0)).height());
    // The marked profile still loads its own amount.
    LoanControls::clickRow(&w, 1);
    EXPECT_EQ(control<QLineEdit>(&w, "TextField_AmtFinanced")->text(), QStringLiteral("$2,000.00"));
    WindowTestKit::screenshot(&w, QStringLiteral("loans_marked_name"));
}

// ---- Printing ----

class WindowLoansPrint : public WindowLoansProfiles {
protected:
    // The reference loan loaded and calculated.
    Window_Loans& openReferenceLoan()
    {
        // A 200000 loan at 6% over 360 months; the label must then show $1,199.10, and the printed
        // page the same figure.
        insert(profile(QStringLiteral("Reference loan"), 200000, 6, 360));
        Window_Loans& w = open();
        // Clicked directly, without the fixture's click helper.
        control<QPushButton>(&w, "PushButton_Calculate")->click();
        EXPECT_EQ(control<ZQ_Label>(&w, "ZQ_Label_MonthlyPayment")->Text(), QStringLiteral("$1,199.10"));
        return w;
    }

    // The old PDF is removed first, so an existence check afterwards reflects only this print.
    QString printToPdf(Window_Loans& w, const char* name)
    {
        const QString pdf = TestEnv::screenshotDir() + QLatin1Char('/') + QString::fromLatin1(name);
        QFile::remove(pdf);
        dialogs->printPdfPath = pdf;
        click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Print"));
        return pdf;
    }

    static int pageCount(const QString& pdf) { return PdfText::pageCount(pdf); }
    static QString pageText(const QString& pdf, int page) { return PdfText::pageText(pdf, page); }
    static int imageCount(const QString& pdf) { return int(PdfText::images(pdf).size()); }
};

TEST_F(WindowLoansPrint, TheReportHoldsTheAnalysisBothChartsAndTheSchedule)
{
    Window_Loans& w = openReferenceLoan();
    // The size is set before printing so the check after it shows that printing leaves the
    // window's size as it was.
    w.resize(900, 700);
    const QString pdf = printToPdf(w, "loan_window_report.pdf");
    EXPECT_EQ(dialogs->printDialogs, 1);
    EXPECT_EQ(w.size(), QSize(900, 700));
    const int pages = pageCount(pdf);
    // The analysis page, and at least two more for the schedule.
    ASSERT_GE(pages, 3);
    const QString first = pageText(pdf, 1);
    for (const char* text :
         {"Loan Analysis...", "Reference loan", "$200,000.00", "6.0000%", "360 Months", "Monthly (APR)", "3/1/24",
          "Monthly Payment:", "$1,199.10", "Page 1", "Printed by Abacor on"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(text))) << text << "\n" << first.toStdString();
    // Two images: the two charts.
    EXPECT_EQ(imageCount(pdf), 2);
    const QString second = pageText(pdf, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Amortization Schedule..."))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("04/2024"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2")));
    // The last page carries its own number.
    EXPECT_TRUE(pageText(pdf, pages).contains(QStringLiteral("Page %1").arg(pages)));
    PdfText::savePages(pdf, 1, 2, 60, TestEnv::screenshotDir() + QStringLiteral("/loan_window_report"));
}

TEST_F(WindowLoansPrint, ThePrintSettingsLeaveOutTheChartsAndTheSchedule)
{
    Window_Loans& w = openReferenceLoan();
    MainWindowLink& main = MainWindowLink::instance();
    // Takes the settings in force, turns off both parts and applies them before printing.
    OptionsLogic::Settings settings = main.settingsInForce();
    settings.printCharts = false;
    settings.printSchedule = false;
    main.applySettings(settings, false);
    const QString pdf = printToPdf(w, "loan_window_report_plain.pdf");
    // Without charts or schedule the report is one page with no images.
    EXPECT_EQ(pageCount(pdf), 1);
    EXPECT_EQ(imageCount(pdf), 0);

    // A cancelled print dialog prints nothing.
    dialogs->printAccept = false;
    // With printAccept false the dialog is cancelled and no file appears at the path.
    const QString cancelled = printToPdf(w, "loan_window_report_cancelled.pdf");
    EXPECT_FALSE(QFile::exists(cancelled));
}

// A report printed to a PDF file is written like any other file: past a
// file-size limit the notice says why, an old file keeps every byte and
// nothing is left beside it.
TEST_F(WindowLoansPrint, AReportPastAFileSizeLimitSaysWhyAndKeepsTheOldFile)
{
    Window_Loans& w = openReferenceLoan();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    // An earlier report whose bytes must survive the failed print.
    const QByteArray old = "%PDF-1.4\n% an older report, kept as it is\n%%EOF\n";
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    dialogs->printPdfPath = pdf;
    answerNextDialog(true);
    {
        // A 64-byte file-size limit, smaller than any report, held only for the print click.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.isSet());
        click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Print"));
    }
    EXPECT_EQ(dialogs->dialogTexts, QStringList{QStringLiteral("Not Printed|Abacor could not print to ") +
                                                QDir::toNativeSeparators(pdf) + QStringLiteral(": File too large")});
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    // Only the old report is in the folder afterwards, so no partial or temporary file is left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("report.pdf")});
}

// The print dialog belongs to the loan window, so that the window system
// keeps it above the window, which floats with the calculator.
TEST_F(WindowLoansPrint, ThePrintDialogOpensOverTheLoanWindow)
{
    Window_Loans& w = openReferenceLoan();
    // Replaces the dialog service, and `dialogs` is pointed at the new one so the fixture's
    // helpers use it too.
    auto& desktop = DialogService::installNew<ClosedDesktopDialogs>();
    dialogs = &desktop;
    click(control<ZQ_CalcButton>(&w, "ZQ_CalcButton_Print"));
    ASSERT_EQ(desktop.seen.size(), 1);
    // The dialog's widget parent and its window's transient parent are both the loan window.
    EXPECT_EQ(desktop.seen.first().parent, &w);
    EXPECT_EQ(desktop.seen.first().transientParent, w.windowHandle());
}

}   // namespace
