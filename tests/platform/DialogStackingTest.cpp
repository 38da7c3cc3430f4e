// Under a real window manager, every dialog of the program opens above the
// program's other windows, the side windows that float included: a side
// window opened while the main window is pinned floats on after the pin is
// let go, and a dialog of the main window, now at the normal level, would
// open beneath it, out of sight, while its modality holds every window.
// A click on another window of the program, one that floats say, leaves a
// dialog above it: the manager keeps a modal dialog above every window of
// the program, not only above the one it opened over.  A notice of the
// settings window's OK comes while the window is still open, above it.
// (DialogStacking.h: the fixture, the display and the manager.)

#include "DialogStacking.h"
#include "DiskFillingDialogs.h"
#include "FileSizeLimit.h"
#include "X11Stacking.h"
#include "datefield/CalendarWindow.h"
#include "datefield/DatePicker.h"
#include "help/Window_Help.h"
#include "loans/Window_Loans.h"
#include "mainwindow/shell/Window_Main.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

using WindowTestKit::control;

namespace {

// The help window floats over the calculator after the pin is let go: each
// question, notice and dialog the calculator opens is above it.
TEST_F(DialogStacking, TheCalculatorsDialogsOpenAboveTheFloatingHelpWindow)
{
    QWidget& help = openHelp();
    unpin();
    ASSERT_TRUE(help.windowFlags() & Qt::WindowStaysOnTopHint);
    moveOver(help, *w);
    for (const Box& box : calculatorBoxes()) {
        activate(*w);
        expectOneDialogAbove(box.what, box.title, box.act);
    }
}

// The same, and the user clicks the floating help window beside each
// dialog: the dialog stays above it and active (the help window, raised over
// a dialog of the calculator alone, would hide it while the dialog's
// modality holds every window and ignores the click).
TEST_F(DialogStacking, AClickOnTheFloatingHelpWindowLeavesTheCalculatorsDialogsAboveIt)
{
    QWidget& help = openHelp();
    unpin();
    ASSERT_TRUE(help.windowFlags() & Qt::WindowStaysOnTopHint);
    moveOver(help, *w);
    desktop->whenUp = [&](QWidget& dialog) { clickBesideAndLook({&help}, dialog); };
    for (const Box& box : calculatorBoxes()) {
        activate(*w);
        expectOneDialogAbove(box.what, box.title, box.act);
    }
}

// With the help window where it opens and the pin let go, About is above it.
TEST_F(DialogStacking, AboutOpensAboveTheHelpWindowWhereItOpened)
{
    openHelp();
    unpin();
    activate(*w);
    expectOneDialogAbove("Help > About", QStringLiteral("About Abacor"),
                         [&] { choose(control(w, "ZQ_CalcButton_Help"), {QStringLiteral("About")}); });
}

// The loan window, opened pinned, floats over the calculator after the pin
// is let go: Clear Tape is above it.
TEST_F(DialogStacking, ClearTapeOpensAboveTheFloatingLoanWindow)
{
    Window_Loans* loans = loansFloatingOverTheCalculator();
    ASSERT_NE(loans, nullptr);
    activate(*w);
    expectOneDialogAbove("Shift+Escape", QStringLiteral("Clear Tape"), [&] { shiftEscape(); });
}

// The same, and the user clicks the floating loan window beside Clear Tape,
// then the calculator: the question stays above both and active.
TEST_F(DialogStacking, ClicksOnTheFloatingLoanWindowAndTheCalculatorLeaveClearTapeAboveThem)
{
    Window_Loans* loans = loansFloatingOverTheCalculator();
    ASSERT_NE(loans, nullptr);
    activate(*w);
    desktop->whenUp = [&](QWidget& dialog) { clickBesideAndLook({loans, w}, dialog, {loans}); };
    expectOneDialogAbove("Shift+Escape", QStringLiteral("Clear Tape"), [&] { shiftEscape(); });
}

// A notice over a question: the loan window's first question refuses a name
// with a tab in it.  A click on the floating help window, and one on the
// question itself, leave the notice above every window of the program and
// active, the question beneath it.
TEST_F(DialogStacking, ANoticeOverAQuestionStaysAboveTheWindowsClicked)
{
    QWidget& help = openHelp();
    unpin();
    QWidget* question = nullptr;
    desktop->whenUp = [&](QWidget& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("TextField_LoanName"));
        if (name && !question) {
            question = &dialog;
            looks << look(dialog, true);
            name->setText(QStringLiteral("Car\tLoan"));
            QTest::keyClick(name, Qt::Key_Return);   // the notice, looked at below, closed, then this
            return;
        }
        ASSERT_NE(question, nullptr);
        looks << look(dialog, true);
        // Moved aside, as a user may, so that the question shows beside it.
        const QPoint aside(question->frameGeometry().center().x(), dialog.y());
        dialog.move(aside);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.pos() == aside; }, kWait));
        clickBesideAndLook({&help}, dialog, {question});
        clickBesideAndLook({question}, dialog);
    };
    openLoans();
    const QStringList titles = {QStringLiteral("Add Loan Profile"), QStringLiteral("Invalid Name"),
                                QStringLiteral("Invalid Name"), QStringLiteral("Invalid Name")};
    ASSERT_EQ(looks.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(looks[i].title, titles[i]);
        EXPECT_TRUE(looks[i].above) << looks[i].why.toStdString();
    }
}

// The help window floats over a loan window opened after the pin was let
// go: the loan window's question as it opens, its Add question and its
// date field's calendar are above the help window.
TEST_F(DialogStacking, TheLoanWindowsDialogsOpenAboveTheFloatingHelpWindow)
{
    QWidget& help = openHelp();
    unpin();
    // The first question is answered with a name: the loan it stores
    // switches the date field on.
    desktop->whenUp = [this](QWidget& dialog) {
        looks << look(dialog, true);
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("TextField_LoanName"));
            name && looks.size() == 1) {
            QTest::keyClicks(name, QStringLiteral("Car"));
            QTest::keyClick(name, Qt::Key_Return);
        }
    };
    Window_Loans* loans = nullptr;
    expectOneDialogAbove("the loan key", QStringLiteral("Add Loan Profile"), [&] { loans = &openLoans(); });
    ASSERT_NE(loans, nullptr);
    ASSERT_FALSE(loans->windowFlags() & Qt::WindowStaysOnTopHint);
    moveOver(help, *loans);
    activate(*loans);
    expectOneDialogAbove("Add", QStringLiteral("Add Loan Profile"),
                         [&] { click(control(loans, "ZQ_CalcButton_Add")); });

    activate(*loans);
    auto* date = control<DatePicker>(loans, "DatePicker1");
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(date->isEnabled());
    date->OpenCalendar();
    CalendarWindow* calendar = date->Calendar();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(managed(*calendar));
    const Look seen = look(*calendar, false);
    EXPECT_TRUE(seen.above) << seen.why.toStdString();
}

// Settings OK on a disk that refuses every write: the notice that says so
// comes while the settings window is still open, above it and active.
TEST_F(DialogStacking, AFailedSettingsSaveIsToldOverTheOpenSettingsWindow)
{
    std::optional<FileSizeLimit> full;
    QPointer<QWidget> settings;
    bool settingsOpen = false;
    desktop->whenUp = [&](QWidget& dialog) {
        if (!settings) {
            // The settings window, once on the screen: the disk fills up,
            // and the user presses OK.
            settings = &dialog;
            ASSERT_TRUE(managed(dialog));
            full.emplace(DiskFillingDialogs::kFullDisk);
            ASSERT_TRUE(full->isSet());
            QTest::mouseClick(control<QPushButton>(&dialog, "RightButton"), Qt::LeftButton);
            return;
        }
        // The notice: every write is over, and the pictures may be written.
        full.reset();
        settingsOpen = settings && settings->isVisible() && X11Stacking::viewable(*settings);
        looks << look(dialog, true);
    };
    activate(*w);
    looks.clear();
    choose(control(w, "ZQ_CalcButton_MenuOptions"), {QStringLiteral("Other Options")});
    ASSERT_EQ(looks.size(), 1);
    ASSERT_EQ(desktop->messageBoxes.size(), 1);
    EXPECT_TRUE(desktop->messageBoxes.first().startsWith(QStringLiteral("Abacor could not write to Prefs table.")))
        << desktop->messageBoxes.first().toStdString();
    EXPECT_TRUE(settingsOpen) << "the settings window closed before the notice";
    EXPECT_TRUE(looks.first().above) << looks.first().why.toStdString();
    EXPECT_FALSE(settings);   // closed once the notice was answered
}

}   // namespace
