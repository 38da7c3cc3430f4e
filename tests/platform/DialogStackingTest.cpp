// Under a real window manager, every dialog of the program opens above the
// program's other windows, the side windows that float included: a side
// window opened while the main window is pinned floats on after the pin is
// let go, and a dialog of the main window, now at the normal level, would
// open beneath it, out of sight, while its modality holds every window.
// A click on another window of the program, one that floats say, leaves a
// dialog above it: the manager keeps a modal dialog above every window of
// the program, not only above the one it opened over.
// The calculator minimised while a question asks comes back with it, and
// with the window the question belongs to, whichever way the user asks for
// it.  A notice of the settings window's OK comes while the window is still
// open, above it.
// The stacking is the X server's, of the frames the manager put the windows
// in.  The ctest entries run this program under a display and an openbox,
// or a fluxbox, of its own (tests/support/on-window-manager); on another
// platform the tests skip.

#include "ClosedDesktopDialogs.h"
#include "DiskFillingDialogs.h"
#include "FileSizeLimit.h"
#include "WindowTestKit.h"
#include "X11Stacking.h"
#include "app/App.h"
#include "datefield/CalendarWindow.h"
#include "datefield/DatePicker.h"
#include "help/Window_Help.h"
#include "loans/Window_Loans.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

using WindowTestKit::control;

namespace {

// Far beyond what a loaded machine needs for the manager to map, stack and
// activate a window; a window stacked wrong waits it out and fails.
constexpr int kWait = 30000;

// One dialog of the calculator and what opens it.
struct Box {
    const char* what;
    QString title;
    std::function<void()> act;
};

// How the manager stacked one window of the program.
struct Look {
    QString title;
    bool above = false;   // above every other window of the program (and active, where asked)
    QString why;          // the stacking, when not
};

class DialogStacking : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display with a window manager (tests/support/on-window-manager)";
        ASSERT_TRUE(QTest::qWaitFor([] { return X11Stacking::windowManagerRunning(); }, kWait))
            << "no window manager on the display";
        X11Stacking::followFocus();
        desktop = &DialogService::installNew<ClosedDesktopDialogs>();
        dialogs = desktop;
        // Each modal dialog is looked at once it is up, then closed.
        desktop->whenUp = [this](QWidget& dialog) { looks << look(dialog, true); };
        w = &Window_Main::instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kWait));
        ASSERT_TRUE(managed(*w));
        // Fresh settings: the window opens pinned.
        ASSERT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void TearDown() override
    {
        // The side windows go with the test that opened them: one left
        // floating would stack among the next test's windows.
        if (Window_Loans* loans = Window_Loans::existing())
            loans->close();
        if (Window_Help* help = Window_Help::existing())
            help->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    // Waits until the manager stacks `window` above the program's other
    // windows (and makes it active, with `active`); a picture of the whole
    // screen as it then is goes to the screenshot folder.
    Look look(QWidget& window, bool active)
    {
        Look seen;
        seen.title = titleOf(window);
        seen.above = QTest::qWaitFor([&] { return X11Stacking::aboveOwnWindows(window, active, &seen.why); }, kWait);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            WindowTestKit::screenshot(screen->grabWindow(0).toImage(), pictureName(seen.title));
        return seen;
    }

    static QString titleOf(const QWidget& window)
    {
        return window.windowTitle().isEmpty() ? window.objectName() : window.windowTitle();
    }

    // "dialog_stacking_<test>_<n>_<title>", n counting the test's pictures.
    QString pictureName(const QString& title)
    {
        QString name = QStringLiteral("dialog_stacking_%1_%2_%3")
                           .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()))
                           .arg(mPictures++)
                           .arg(title);
        for (QChar& c : name)
            if (!c.isLetterOrNumber())
                c = QLatin1Char('_');
        return name;
    }

    // F1: the help window, floating while the main window is pinned.
    QWidget& openHelp()
    {
        QTest::keyClick(w, Qt::Key_F1);
        QWidget* help = Window_Help::existing();
        EXPECT_NE(help, nullptr);
        EXPECT_TRUE(help && QTest::qWaitForWindowExposed(help, kWait));
        return help ? *help : *w;
    }

    // The loan key: the loan window, asking for a first loan name as it
    // opens (the question is looked at, then cancelled unless the look
    // answered it).
    Window_Loans& openLoans()
    {
        click(control(w, "ZQ_CalcButton_Loan"));
        Window_Loans* loans = Window_Loans::existing();
        EXPECT_NE(loans, nullptr);
        EXPECT_TRUE(loans && QTest::qWaitForWindowExposed(loans, kWait));
        return *loans;
    }

    // The loan window opened pinned (its question as it opens looked at and
    // cancelled), the pin let go and the loan window, floating on, moved
    // over the calculator; nullptr when any of it failed.
    Window_Loans* loansFloatingOverTheCalculator()
    {
        Window_Loans* loans = nullptr;
        expectOneDialogAbove("the loan key", QStringLiteral("Add Loan Profile"), [&] { loans = &openLoans(); });
        if (!loans)
            return nullptr;
        unpin();
        EXPECT_TRUE(loans->windowFlags() & Qt::WindowStaysOnTopHint);
        moveOver(*loans, *w);
        return HasFailure() ? nullptr : loans;
    }

    // The pin clicked off: the main window goes to the normal level (in a
    // native window made anew, which the manager takes on).
    void unpin()
    {
        click(control(w, "ZQ_CalcButton_TopMost"));
        EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, kWait));
        EXPECT_TRUE(managed(*w));
    }

    // Waits until the manager stacks `window`'s native window and shows it.
    static bool managed(QWidget& window)
    {
        return QTest::qWaitFor(
            [&] {
                return window.windowHandle() && X11Stacking::stacking().contains(window.windowHandle()->winId()) &&
                       X11Stacking::viewable(window);
            },
            kWait);
    }

    // `side` moved over `under`, as far in as its top-left quarter.
    static void moveOver(QWidget& side, const QWidget& under)
    {
        const QPoint to = under.pos() + QPoint(under.width() / 4, under.height() / 4);
        side.move(to);
        EXPECT_TRUE(QTest::qWaitFor([&] { return side.pos() == to; }, kWait));
    }

    // `window` made the active window as the user's click in a task bar
    // does.  The request goes again now and then: one the manager reads
    // while a window of the program is still coming or going can be lost.
    // Active means settled too: the manager has handled all that came
    // before (a dialog's window gone, the focus it had given back), and the
    // program the focus events that brought it (a window it opens next, the
    // date field's calendar, is not closed by a focus still coming back).
    static void activate(QWidget& window)
    {
        ASSERT_TRUE(managed(window));
        const auto active = [&] {
            return QApplication::activeWindow() == &window &&
                   X11Stacking::activeWindow() == window.windowHandle()->winId() && X11Stacking::focusSettledIn(window);
        };
        QDeadlineTimer deadline(kWait);
        bool settled = false;
        while (!settled && !deadline.hasExpired()) {
            if (!active()) {
                X11Stacking::activate(window);
                if (!QTest::qWaitFor(active, 1000))
                    continue;
            }
            const X11Stacking::ManagerQuestion asked;
            settled = QTest::qWaitFor([&] { return asked.answered(); }, kWait) && active();
        }
        EXPECT_TRUE(settled) << window.windowTitle().toStdString()
                             << " not active; active: " << activeTitles().toStdString();
    }

    // Minimises `window` and waits until the manager has taken it down, and
    // the question with it.
    static void minimiseWithItsQuestion(QWidget& window, QWidget& question)
    {
        X11Stacking::minimise(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !X11Stacking::viewable(window); }, kWait)) << "not minimised";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !X11Stacking::viewable(question); }, kWait))
            << "the question stays on the screen alone";
    }

    // Waits until `dialog` is the manager's active window and the manager
    // and the program have handled what came before: what the program asked
    // of the manager as the dialog came up is not handled after what the
    // test does next.
    static void settle(QWidget& dialog)
    {
        ASSERT_TRUE(managed(dialog));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return X11Stacking::activeWindow() == dialog.windowHandle()->winId(); }, kWait))
            << "not active; active: " << activeTitles().toStdString();
        const X11Stacking::ManagerQuestion asked;
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked.answered(); }, kWait)) << "the manager does not answer";
        QCoreApplication::processEvents();
    }

    // The active window as Qt and as the manager see it, by title.
    static QString activeTitles()
    {
        QString qt = QStringLiteral("none"), x = QStringLiteral("none");
        const WId active = X11Stacking::activeWindow();
        for (QWidget* own : QApplication::topLevelWidgets()) {
            if (own == QApplication::activeWindow())
                qt = own->windowTitle();
            if (own->windowHandle() && own->isVisible() && own->windowHandle()->winId() == active)
                x = own->windowTitle();
        }
        return QStringLiteral("Qt %1, manager %2").arg(qt, x);
    }

    // Runs `act`, which opens one dialog, and expects it above every other
    // window of the program and active.
    void expectOneDialogAbove(const char* what, const QString& title, const std::function<void()>& act)
    {
        SCOPED_TRACE(what);
        looks.clear();
        act();
        ASSERT_EQ(looks.size(), 1);
        EXPECT_EQ(looks.first().title, title);
        EXPECT_TRUE(looks.first().above) << looks.first().why.toStdString();
    }

    void shiftEscape() { QTest::keyClick(w, Qt::Key_Escape, Qt::ShiftModifier); }

    // Every kind of dialog the calculator opens: a question, About, the
    // settings, a file dialog and the print dialog.
    QList<Box> calculatorBoxes()
    {
        return {
            {"Shift+Escape", QStringLiteral("Clear Tape"), [this] { shiftEscape(); }},
            {"Help > About", QStringLiteral("About Abacor"),
             [this] { choose(control(w, "ZQ_CalcButton_Help"), {QStringLiteral("About")}); }},
            {"Options > Other Options", QStringLiteral("Window_Options"),
             [this] { choose(control(w, "ZQ_CalcButton_MenuOptions"), {QStringLiteral("Other Options")}); }},
            {"File > Open", QStringLiteral("Select Abacor Tape file to load"),
             [this] { choose(control(w, "ZQ_CalcButton_MenuFile"), {QStringLiteral("Open")}); }},
            {"File > Print", QStringLiteral("Print"),
             [this] { choose(control(w, "ZQ_CalcButton_MenuFile"), {QStringLiteral("Print")}); }},
        };
    }

    // The user clicks `window` once, at a point none of the other windows
    // `covering` covers, with a real click through the X server; returns
    // once the manager has handled it (raised and activated what it would).
    static void clickBeside(QWidget& window, const QList<const QWidget*>& covering)
    {
        QPoint at;
        const QRect inside = window.geometry().adjusted(8, 8, -8, -8);
        for (int row = 0; row <= 4 && at.isNull(); ++row)
            for (int column = 0; column <= 4 && at.isNull(); ++column) {
                const QPoint p(inside.left() + inside.width() * column / 4, inside.top() + inside.height() * row / 4);
                if (std::none_of(covering.cbegin(), covering.cend(), [&](const QWidget* other) {
                        return other != &window && other->frameGeometry().contains(p);
                    }))
                    at = p;
            }
        ASSERT_FALSE(at.isNull()) << titleOf(window).toStdString() << " is covered all over";
        ASSERT_TRUE(X11Stacking::click(at)) << "the X server has no XTest";
        const X11Stacking::ManagerQuestion asked;
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked.answered(); }, kWait)) << "the window manager does not answer";
    }

    // A dialog up: the user clicks each of `windows` in turn beside it (and
    // beside `covering`), and after each click the dialog is to be above
    // every window of the program still, and active.  It is looked at once
    // the manager has handled the click, and again once the manager has
    // handled what the program asked of it meanwhile (told of the click on a
    // window its dialog blocks, Qt asks for that window, or the dialog, to
    // be activated).  One look for all the clicks: the first that failed,
    // else the last.
    void clickBesideAndLook(const QList<QWidget*>& windows, QWidget& dialog, QList<const QWidget*> covering = {})
    {
        covering << &dialog;
        Look seen;
        for (QWidget* window : windows) {
            clickBeside(*window, covering);
            if (HasFatalFailure())
                return;
            seen = look(dialog, true);
            if (seen.above) {
                const X11Stacking::ManagerQuestion asked;
                EXPECT_TRUE(QTest::qWaitFor([&] { return asked.answered(); }, kWait));
                seen = look(dialog, true);
            }
            if (!seen.above) {
                seen.why = QStringLiteral("after a click on \"%1\": %2").arg(titleOf(*window), seen.why);
                break;
            }
        }
        looks << seen;
    }

    ClosedDesktopDialogs* desktop = nullptr;
    Window_Main* w = nullptr;
    QList<Look> looks;

private:
    int mPictures = 0;
};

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

// The pin let go, Clear Tape asks, and the user minimises the calculator:
// the question goes with it.  Each way the user asks for the calculator
// again (the task bar, Alt+Tab, a second start) brings it back with the
// question above it and active (the manager sends such a request to the
// question that holds the calculator).
TEST_F(DialogStacking, AMinimisedCalculatorComesBackWithItsQuestion)
{
    unpin();
    // This calculator answers a second start, as the program does once it
    // has started.
    SingleInstance running(App::instance().DB.path());
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(running.listen(&Window_Main::ShowInFront));
    const struct {
        const char* what;
        std::function<void()> askForTheCalculator;
    } ways[] = {
        {"the task bar", [this] { X11Stacking::activate(*w); }},
        {"Alt+Tab",
         [] {
             EXPECT_TRUE(X11Stacking::pressKeys({X11Stacking::kAlt, X11Stacking::kTab}));
         }},
        {"a second start",
         [] {
             QProcess start;
             start.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
             EXPECT_TRUE(start.waitForFinished(kWait));
             EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
         }},
    };
    desktop->whenUp = [&](QWidget& question) {
        for (const auto& way : ways) {
            SCOPED_TRACE(way.what);
            settle(question);
            ASSERT_NO_FATAL_FAILURE(minimiseWithItsQuestion(*w, question));
            way.askForTheCalculator();
            Look seen;
            seen.title = titleOf(question);
            seen.above = QTest::qWaitFor(
                [&] { return X11Stacking::viewable(*w) && X11Stacking::aboveOwnWindows(question, true, &seen.why); },
                kWait);
            if (!X11Stacking::viewable(*w))
                seen.why = QStringLiteral("the calculator stays minimised; ") + seen.why;
            seen.why = QStringLiteral("%1: %2").arg(QString::fromLatin1(way.what), seen.why);
            looks << seen;
            // The picture once both are drawn again.
            if (seen.above) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(w, kWait));
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&question, kWait));
                QCoreApplication::processEvents();
            }
            if (QScreen* screen = QGuiApplication::primaryScreen())
                WindowTestKit::screenshot(screen->grabWindow(0).toImage(), pictureName(seen.title));
        }
    };
    looks.clear();
    shiftEscape();
    ASSERT_EQ(looks.size(), std::size(ways));
    for (const Look& seen : looks) {
        EXPECT_EQ(seen.title, QStringLiteral("Clear Tape"));
        EXPECT_TRUE(seen.above) << seen.why.toStdString();
    }
    EXPECT_FALSE(w->isMinimized());
}

// The loan window, opened while the calculator is pinned, floats with it
// and holds the loan "Car"; its Remove key asks "Delete Loan Profile".  The
// user minimises the calculator, which takes the loan window along, and the
// question goes with them.  Each way the user asks for the calculator again
// (the task bar, Alt+Tab, a second start) brings back the calculator, the
// loan window above it and the question above both, active.  With the loan
// window alone minimised, the question stays in sight over the calculator,
// which it holds, and a second start brings the loan window back beneath
// it.
TEST_F(DialogStacking, AMinimisedCalculatorComesBackWithTheLoanWindowAndItsQuestion)
{
    SingleInstance running(App::instance().DB.path());
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(running.listen(&Window_Main::ShowInFront));
    const auto secondStart = [] {
        QProcess start;
        start.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
        EXPECT_TRUE(start.waitForFinished(kWait));
        EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
    };
    Window_Loans* loans = nullptr;
    const struct {
        const char* what;
        bool loanWindowAlone;   // the loan window minimised, not the calculator
        std::function<void()> askForTheCalculator;
    } ways[] = {
        {"the task bar", false, [this] { X11Stacking::activate(*w); }},
        {"Alt+Tab", false,
         [] {
             EXPECT_TRUE(X11Stacking::pressKeys({X11Stacking::kAlt, X11Stacking::kTab}));
         }},
        {"a second start", false, secondStart},
        {"a second start, the loan window alone minimised", true, secondStart},
    };
    // The first question names the first loan; the Remove key's question
    // is the one looked at.
    desktop->whenUp = [&](QWidget& question) {
        if (auto* name = question.findChild<QLineEdit*>(QStringLiteral("TextField_LoanName"))) {
            QTest::keyClicks(name, QStringLiteral("Car"));
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
        ASSERT_NE(loans, nullptr);
        for (const auto& way : ways) {
            SCOPED_TRACE(way.what);
            settle(question);
            if (way.loanWindowAlone) {
                X11Stacking::minimise(*loans);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !X11Stacking::viewable(*loans); }, kWait)) << "not minimised";
                // The calculator stays, held by the question: the question
                // stays with it, above it.  Looked at once the program has
                // the manager's word on the loan window, and the manager
                // has handled what the program asked of it then.
                ASSERT_TRUE(QTest::qWaitFor([&] { return loans->isMinimized(); }, kWait));
                QCoreApplication::processEvents();
                const X11Stacking::ManagerQuestion asked;
                ASSERT_TRUE(QTest::qWaitFor([&] { return asked.answered(); }, kWait));
                EXPECT_TRUE(X11Stacking::viewable(question)) << "the calculator stays without its question";
            } else {
                ASSERT_NO_FATAL_FAILURE(minimiseWithItsQuestion(*w, question));
                ASSERT_TRUE(QTest::qWaitFor([&] { return !X11Stacking::viewable(*loans); }, kWait))
                    << "the loan window stays on the screen";
            }
            way.askForTheCalculator();
            Look seen;
            seen.title = titleOf(question);
            const auto loanWindowAboveTheCalculator = [&] {
                const QList<WId> order = X11Stacking::stacking();
                return order.indexOf(loans->windowHandle()->winId()) > order.indexOf(w->windowHandle()->winId());
            };
            seen.above = QTest::qWaitFor(
                [&] {
                    return X11Stacking::viewable(*w) && X11Stacking::viewable(*loans) &&
                           loanWindowAboveTheCalculator() && X11Stacking::aboveOwnWindows(question, true, &seen.why);
                },
                kWait);
            if (!X11Stacking::viewable(*w))
                seen.why = QStringLiteral("the calculator stays minimised; ") + seen.why;
            else if (!X11Stacking::viewable(*loans))
                seen.why = QStringLiteral("the loan window stays minimised; ") + seen.why;
            else if (!loanWindowAboveTheCalculator())
                seen.why = QStringLiteral("the loan window is beneath the calculator; ") + seen.why;
            seen.why = QStringLiteral("%1: %2").arg(QString::fromLatin1(way.what), seen.why);
            looks << seen;
            if (seen.above) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&question, kWait));
                QCoreApplication::processEvents();
            }
            if (QScreen* screen = QGuiApplication::primaryScreen())
                WindowTestKit::screenshot(screen->grabWindow(0).toImage(), pictureName(seen.title));
            if (!seen.above)
                return;
        }
    };
    loans = &openLoans();
    ASSERT_TRUE(loans->windowFlags() & Qt::WindowStaysOnTopHint);
    auto* list = control<QListWidget>(loans, "Listbox_LoanNames");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    activate(*loans);
    looks.clear();
    click(control(loans, "ZQ_CalcButton_Remove"));
    EXPECT_EQ(looks.size(), std::size(ways));
    for (const Look& seen : looks) {
        EXPECT_EQ(seen.title, QStringLiteral("Delete Loan Profile"));
        EXPECT_TRUE(seen.above) << seen.why.toStdString();
    }
    EXPECT_FALSE(w->isMinimized());
    EXPECT_FALSE(loans->isMinimized());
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
