// Under a real window manager, every dialog of the program opens above the
// program's other windows, the side windows that float included: a side
// window opened while the main window is pinned floats on after the pin is
// let go, and a dialog of the main window, now at the normal level, would
// open beneath it, out of sight, while its modality holds every window.
// The stacking is the manager's own (_NET_CLIENT_LIST_STACKING).  The ctest
// entry runs this program under a display and an openbox of its own
// (tests/support/on-openbox); on another platform the tests skip.

#include "ClosedDesktopDialogs.h"
#include "WindowTestKit.h"
#include "X11Stacking.h"
#include "datefield/CalendarWindow.h"
#include "datefield/DatePicker.h"
#include "help/Window_Help.h"
#include "loans/Window_Loans.h"
#include "mainwindow/shell/Window_Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <functional>

using WindowTestKit::control;

namespace {

// Far beyond what a loaded machine needs for the manager to map, stack and
// activate a window; a window stacked wrong waits it out and fails.
constexpr int kWait = 30000;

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
            GTEST_SKIP() << "needs an X display with a window manager (tests/support/on-openbox)";
        ASSERT_TRUE(QTest::qWaitFor([] { return X11Stacking::windowManagerRunning(); }, kWait))
            << "no window manager on the display";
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
        if (Window_Loans* loans = Window_Loans::existing())
            loans->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    // Waits until the manager stacks `window` above the program's other
    // windows (and makes it active, with `active`); a picture of the whole
    // screen as it then is goes to the screenshot folder.
    Look look(QWidget& window, bool active)
    {
        Look seen;
        seen.title = window.windowTitle().isEmpty() ? window.objectName() : window.windowTitle();
        seen.above = QTest::qWaitFor([&] { return X11Stacking::aboveOwnWindows(window, active, &seen.why); }, kWait);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            WindowTestKit::screenshot(screen->grabWindow(0).toImage(), pictureName(seen.title));
        return seen;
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
    static void activate(QWidget& window)
    {
        ASSERT_TRUE(managed(window));
        const auto active = [&] {
            return QApplication::activeWindow() == &window &&
                   X11Stacking::activeWindow() == window.windowHandle()->winId();
        };
        QDeadlineTimer deadline(kWait);
        while (!active() && !deadline.hasExpired()) {
            X11Stacking::activate(window);
            (void)QTest::qWaitFor(active, 1000);
        }
        EXPECT_TRUE(active()) << window.windowTitle().toStdString()
                              << " not active; active: " << activeTitles().toStdString();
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

    const struct {
        const char* what;
        QString title;
        std::function<void()> act;
    } rows[] = {
        {"Shift+Escape", QStringLiteral("Clear Tape"), [&] { shiftEscape(); }},
        {"Help > About", QStringLiteral("About Abacor"),
         [&] { choose(control(w, "ZQ_CalcButton_Help"), {QStringLiteral("About")}); }},
        {"Options > Other Options", QStringLiteral("Window_Options"),
         [&] { choose(control(w, "ZQ_CalcButton_MenuOptions"), {QStringLiteral("Other Options")}); }},
        {"File > Open", QStringLiteral("Select Abacor Tape file to load"),
         [&] { choose(control(w, "ZQ_CalcButton_MenuFile"), {QStringLiteral("Open")}); }},
        {"File > Print", QStringLiteral("Print"),
         [&] { choose(control(w, "ZQ_CalcButton_MenuFile"), {QStringLiteral("Print")}); }},
    };
    for (const auto& row : rows) {
        activate(*w);
        expectOneDialogAbove(row.what, row.title, row.act);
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
    Window_Loans* loans = nullptr;
    expectOneDialogAbove("the loan key", QStringLiteral("Add Loan Profile"), [&] { loans = &openLoans(); });
    ASSERT_NE(loans, nullptr);
    unpin();
    ASSERT_TRUE(loans->windowFlags() & Qt::WindowStaysOnTopHint);
    moveOver(*loans, *w);
    activate(*w);
    expectOneDialogAbove("Shift+Escape", QStringLiteral("Clear Tape"), [&] { shiftEscape(); });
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

}   // namespace
