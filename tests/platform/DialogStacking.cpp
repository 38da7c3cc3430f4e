/*
 * Helpers that drive the program's real windows through an X window manager and check how it
 * stacks them. SetUp installs a desktop dialog service whose `whenUp` hook looks at each modal
 * dialog as it comes up, so each dialog a test opens appends a Look to `looks`;
 * expectOneDialogAbove, expectLooks and the tests then read that list. Most waits poll for up to
 * kWait and end on an answered ManagerQuestion, so the manager has handled earlier requests before
 * the next step. Each look saves a screenshot named by pictureName, whose counter belongs to the
 * fixture object of the running test.
 */
#include "DialogStacking.h"

#include "X11Stacking.h"
#include "app/App.h"
#include "help/Window_Help.h"
#include "loans/Window_Loans.h"
#include "mainwindow/shell/Window_Main.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <algorithm>

using WindowTestKit::control;

void DialogStacking::SetUp()
{
    WindowTest::SetUp();
    // Stacking is read from the X server, so on any platform but xcb the whole test is skipped.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display with a window manager (tests/support/on-window-manager)";
    ASSERT_TRUE(QTest::qWaitFor([] { return X11Stacking::windowManagerRunning(); }, kWait))
        << "no window manager on the display";
    X11Stacking::followFocus();
    // The installed service is kept both as `desktop`, whose hook and messageBoxes tests use, and
    // as `dialogs`.
    desktop = &DialogService::installNew<ClosedDesktopDialogs>();
    dialogs = desktop;
    // Each modal dialog is looked at once it is up, then closed.
    desktop->whenUp = [this](QWidget& dialog) { looks << look(dialog, true); };
    w = &Window_Main::instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kWait));
    // The main window's native window must be stacked and viewable before any stacking check can
    // find it.
    ASSERT_TRUE(managed(*w));
    // Fresh settings: the window opens pinned.
    ASSERT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
}

void DialogStacking::TearDown()
{
    // The side windows go with the test that opened them: one left
    // floating would stack among the next test's windows.
    if (Window_Loans* loans = Window_Loans::existing())
        loans->close();
    if (Window_Help* help = Window_Help::existing())
        help->close();
    // Deferred deletes queued by the closes run now, so those windows are gone before the base
    // TearDown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WindowTest::TearDown();
}

DialogStacking::Look DialogStacking::look(QWidget& window, bool active)
{
    Look seen;
    seen.title = titleOf(window);
    // Polls aboveOwnWindows until it holds or kWait runs out; on a timeout `above` is false and
    // `why` keeps the reason from the last poll.
    seen.above = QTest::qWaitFor([&] { return X11Stacking::aboveOwnWindows(window, active, &seen.why); }, kWait);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        WindowTestKit::screenshot(screen->grabWindow(0).toImage(), pictureName(seen.title));
    return seen;
}

QString DialogStacking::titleOf(const QWidget& window)
{
    // Titles in looks and in calculatorBoxes are compared against this, so a window without a
    // title is matched by its object name.
    return window.windowTitle().isEmpty() ? window.objectName() : window.windowTitle();
}

QString DialogStacking::pictureName(const QString& title)
{
    QString name = QStringLiteral("dialog_stacking_%1_%2_%3")
                       .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .arg(mPictures++)
                       .arg(title);
    // Every character that is not a letter or digit becomes '_': picture 0 of "Clear Tape" in test
    // Foo is named "dialog_stacking_Foo_0_Clear_Tape".
    for (QChar& c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return name;
}

QWidget& DialogStacking::openHelp()
{
    QTest::keyClick(w, Qt::Key_F1);
    QWidget* help = Window_Help::existing();
    EXPECT_NE(help, nullptr);
    EXPECT_TRUE(help && QTest::qWaitForWindowExposed(help, kWait));
    // When no help window appeared the failure is already recorded, and the main window is
    // returned so the caller still gets a reference.
    return help ? *help : *w;
}

Window_Loans& DialogStacking::openLoans()
{
    click(control(w, "ZQ_CalcButton_Loan"));
    Window_Loans* loans = Window_Loans::existing();
    EXPECT_NE(loans, nullptr);
    EXPECT_TRUE(loans && QTest::qWaitForWindowExposed(loans, kWait));
    return *loans;
}

Window_Loans* DialogStacking::loansFloatingOverTheCalculator()
{
    Window_Loans* loans = nullptr;
    expectOneDialogAbove("the loan key", QStringLiteral("Add Loan Profile"), [&] { loans = &openLoans(); });
    if (!loans)
        return nullptr;
    unpin();
    // The loan window was opened while the main window was pinned and is expected to keep its
    // stay-on-top flag after unpinning.
    EXPECT_TRUE(loans->windowFlags() & Qt::WindowStaysOnTopHint);
    moveOver(*loans, *w);
    // HasFailure counts every failure of the test so far, including the expectations above, so any
    // of them gives nullptr.
    return HasFailure() ? nullptr : loans;
}

void DialogStacking::unpin()
{
    click(control(w, "ZQ_CalcButton_TopMost"));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Unpinning gives the main window a new native window, so it is waited for until exposed and
    // managed again.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w, kWait));
    EXPECT_TRUE(managed(*w));
}

bool DialogStacking::managed(QWidget& window)
{
    return QTest::qWaitFor(
        [&] {
            // windowHandle is checked first because it is null until the widget has a native
            // window; the id must also be in the manager's stacking list and viewable.
            return window.windowHandle() && X11Stacking::stacking().contains(window.windowHandle()->winId()) &&
                   X11Stacking::viewable(window);
        },
        kWait);
}

void DialogStacking::moveOver(QWidget& side, const QWidget& under)
{
    // The target is a quarter of `under`'s size in from its corner: under at (100,100), 400x300,
    // gives (200,175).
    const QPoint to = under.pos() + QPoint(under.width() / 4, under.height() / 4);
    side.move(to);
    // Waits until pos() reports the target, so later geometry checks see the window where it was
    // moved.
    EXPECT_TRUE(QTest::qWaitFor([&] { return side.pos() == to; }, kWait));
}

void DialogStacking::activate(QWidget& window)
{
    ASSERT_TRUE(managed(window));
    // Active means that Qt, the manager and the focus all agree on `window`.
    const auto active = [&] {
        return QApplication::activeWindow() == &window &&
               X11Stacking::activeWindow() == window.windowHandle()->winId() && X11Stacking::focusSettledIn(window);
    };
    QDeadlineTimer deadline(kWait);
    bool settled = false;
    // Each round asks for activation only when it is missing and gives it a second; a lost request
    // is sent again on the next round until the kWait deadline.
    while (!settled && !deadline.hasExpired()) {
        if (!active()) {
            X11Stacking::activate(window);
            if (!QTest::qWaitFor(active, 1000))
                continue;
        }
        const X11Stacking::ManagerQuestion asked;
        // The manager may move focus while it handles earlier requests, so activity is checked
        // again after the question is answered.
        settled = QTest::qWaitFor([&] { return asked.answered(); }, kWait) && active();
    }
    EXPECT_TRUE(settled) << window.windowTitle().toStdString()
                         << " not active; active: " << activeTitles().toStdString();
}

void DialogStacking::minimiseTakingAlong(QWidget& window, const QList<Named>& along)
{
    X11Stacking::minimise(window);
    // A fatal assert here only leaves this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !X11Stacking::viewable(window); }, kWait)) << "not minimised";
    for (const Named& other : along)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !X11Stacking::viewable(*other.window); }, kWait))
            << other.name << " stays on the screen";
}

void DialogStacking::minimiseOnItsOwn(QWidget& question)
{
    // The watcher exists before the keys or the request go out, so the unmapping they cause comes
    // after it.
    const X11Stacking::Unmapping unmapping(question);
    if (qgetenv("ABACOR_TEST_WINDOW_MANAGER") == "fluxbox") {
        // fluxbox minimises a dialog from its window menu only; typing
        // picks the menu's item, Return chooses it.
        constexpr quint32 kI = 0x69;
        ASSERT_TRUE(X11Stacking::pressKeys({X11Stacking::kAlt, X11Stacking::kSpace}));
        ASSERT_TRUE(X11Stacking::pressKeys({kI}));
        ASSERT_TRUE(X11Stacking::pressKeys({X11Stacking::kReturn}));
    } else {
        X11Stacking::minimise(question);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return unmapping.seen(); }, kWait)) << "the manager did not minimise it";
}

void DialogStacking::answerSecondStarts()
{
    // Built on the database's path and claimed, this instance listens so a second start of the
    // program calls Window_Main::ShowInFront here.
    mRunning = std::make_unique<SingleInstance>(App::instance().DB.path());
    ASSERT_EQ(mRunning->claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(mRunning->listen(&Window_Main::ShowInFront));
}

QList<DialogStacking::Way> DialogStacking::waysBack()
{
    return {
        {"the task bar", [this] { X11Stacking::activate(*w); }},
        {"Alt+Tab",
         [] {
             EXPECT_TRUE(X11Stacking::pressKeys({X11Stacking::kAlt, X11Stacking::kTab}));
         }},
        {"a second start",
         [] {
             QProcess start;
             // The started program gets no arguments and must exit with code 0 within kWait; its
             // error output is shown when it does not.
             start.start(QStringLiteral(ABACOR_PROGRAM), QStringList());
             EXPECT_TRUE(start.waitForFinished(kWait));
             EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
         }},
    };
}

DialogStacking::Look DialogStacking::lookBack(const char* way, QWidget& question, const QList<Named>& windows)
{
    Look seen;
    seen.title = titleOf(question);
    QString wrong;   // what of `windows` is not as it should be
    // In the stacking list a smaller index is lower, so each held window must be viewable and not
    // below the one before it; with {calculator, loans}, loans' index must not be smaller than the
    // calculator's.
    seen.above = QTest::qWaitFor(
        [&] {
            const bool above = X11Stacking::aboveOwnWindows(question, true, &seen.why);
            const QList<WId> order = X11Stacking::stacking();
            const Named* beneath = nullptr;
            for (const Named& held : windows) {
                if (!X11Stacking::viewable(*held.window)) {
                    wrong = QStringLiteral("%1 stays minimised").arg(QString::fromLatin1(held.name));
                    return false;
                }
                if (beneath && order.indexOf(held.window->windowHandle()->winId()) <
                                   order.indexOf(beneath->window->windowHandle()->winId())) {
                    wrong = QStringLiteral("%1 is beneath %2")
                                .arg(QString::fromLatin1(held.name), QString::fromLatin1(beneath->name));
                    return false;
                }
                beneath = &held;
            }
            // Once the held windows are all right, no earlier complaint stays, and the result
            // rests on the question alone.
            wrong.clear();
            return above;
        },
        kWait);
    if (!wrong.isEmpty())
        seen.why = QStringLiteral("%1; %2").arg(wrong, seen.why);
    // The reason reads, for example, "Alt+Tab: help is beneath calculator; " followed by the
    // question's own stacking reason.
    seen.why = QStringLiteral("%1: %2").arg(QString::fromLatin1(way), seen.why);
    // The picture once all are drawn again.
    if (seen.above) {
        for (const Named& held : windows)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(held.window, kWait));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&question, kWait));
        // Pending paints run so the picture shows the windows drawn again.
        QCoreApplication::processEvents();
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        WindowTestKit::screenshot(screen->grabWindow(0).toImage(), pictureName(seen.title));
    return seen;
}

void DialogStacking::settle(QWidget& dialog)
{
    ASSERT_TRUE(managed(dialog));
    // Unlike activate, no request is sent: the dialog must become active by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return X11Stacking::activeWindow() == dialog.windowHandle()->winId(); }, kWait))
        << "not active; active: " << activeTitles().toStdString();
    const X11Stacking::ManagerQuestion asked;
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.answered(); }, kWait)) << "the manager does not answer";
    QCoreApplication::processEvents();
}

QString DialogStacking::activeTitles()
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

void DialogStacking::expectOneDialogAbove(const char* what, const QString& title, const std::function<void()>& act)
{
    SCOPED_TRACE(what);
    // The hook appends one look per dialog, so the list is emptied to count only the dialogs `act`
    // opens.
    looks.clear();
    act();
    ASSERT_EQ(looks.size(), 1);
    EXPECT_EQ(looks.first().title, title);
    EXPECT_TRUE(looks.first().above) << looks.first().why.toStdString();
}

void DialogStacking::shiftEscape() { QTest::keyClick(w, Qt::Key_Escape, Qt::ShiftModifier); }

QList<DialogStacking::Box> DialogStacking::calculatorBoxes()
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

void DialogStacking::clickBeside(QWidget& window, const QList<const QWidget*>& covering)
{
    QPoint at;
    // Points of a 5 by 5 grid inside the window, 8 pixels in from each edge, are tried row by row;
    // the first not inside another covering frame is clicked.
    const QRect inside = window.geometry().adjusted(8, 8, -8, -8);
    for (int row = 0; row <= 4 && at.isNull(); ++row)
        for (int column = 0; column <= 4 && at.isNull(); ++column) {
            const QPoint p(inside.left() + inside.width() * column / 4, inside.top() + inside.height() * row / 4);
            if (std::none_of(covering.cbegin(), covering.cend(), [&](const QWidget* other) {
                    // The window itself is in `covering` for some callers, so it is skipped.
                    return other != &window && other->frameGeometry().contains(p);
                }))
                at = p;
        }
    ASSERT_FALSE(at.isNull()) << titleOf(window).toStdString() << " is covered all over";
    ASSERT_TRUE(X11Stacking::click(at)) << "the X server has no XTest";
    const X11Stacking::ManagerQuestion asked;
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.answered(); }, kWait)) << "the window manager does not answer";
}

void DialogStacking::clickBesideAndLook(const QList<QWidget*>& windows, QWidget& dialog, QList<const QWidget*> covering)
{
    // The dialog counts as covering, so no click lands on it.
    covering << &dialog;
    Look seen;
    for (QWidget* window : windows) {
        clickBeside(*window, covering);
        // After a fatal failure no look is added, so a caller counting looks fails too.
        if (HasFatalFailure())
            return;
        seen = look(dialog, true);
        // A second look only when the first passed, after the manager has handled what the program
        // asked of it in between.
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
    // One look per call: the first failing one, else the last.
    looks << seen;
}

void DialogStacking::minimiseAndBringBack(QWidget& question, const QList<Named>& along, const QList<Named>& held,
                                          const QList<Way>& ways)
{
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Each round starts once the question is active and the manager settled, so the previous
        // way's requests do not mix with this one.
        settle(question);
        ASSERT_NO_FATAL_FAILURE(minimiseTakingAlong(*w, along));
        way.ask();
        looks << lookBack(way.what, question, held);
        // Later ways are skipped after the first failed look, so `looks` holds at most one
        // failure.
        if (!looks.last().above)
            return;
    }
}

void DialogStacking::expectLooks(qsizetype count, const QString& title)
{
    EXPECT_EQ(looks.size(), count);
    for (const Look& seen : looks) {
        EXPECT_EQ(seen.title, title);
        EXPECT_TRUE(seen.above) << seen.why.toStdString();
    }
}
