#pragma once

// The fixture of the tests of how a real window manager stacks the
// program's dialogs (DialogStackingTest.cpp, MinimisedDialogTest.cpp): the
// calculator of a fresh settings file on Qt's xcb platform, its modal
// dialogs the desktop's own, each looked at once it is up (`looks`), then
// closed.  The stacking is the X server's, of the frames the manager put
// the windows in.  The ctest entries run the tests under a display and an
// openbox, or a fluxbox, of its own (tests/support/on-window-manager); on
// another platform the tests skip.

#include "ClosedDesktopDialogs.h"
#include "WindowTestKit.h"
#include "platform/SingleInstance.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class Window_Loans;
class Window_Main;

class DialogStacking : public WindowTest {
protected:
    // Far beyond what a loaded machine needs for the manager to map, stack
    // and activate a window; a window stacked wrong waits it out and fails.
    static constexpr int kWait = 30000;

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

    // One way the user asks for the calculator again.
    struct Way {
        const char* what;
        std::function<void()> ask;
    };

    // A window of the program, and what the user calls it.
    struct Named {
        const char* name;
        QWidget* window;
    };

    void SetUp() override;
    void TearDown() override;

    // Waits until the manager stacks `window` above the program's other
    // windows (and makes it active, with `active`); a picture of the whole
    // screen as it then is goes to the screenshot folder.
    Look look(QWidget& window, bool active);

    static QString titleOf(const QWidget& window);

    // "dialog_stacking_<test>_<n>_<title>", n counting the test's pictures.
    QString pictureName(const QString& title);

    // F1: the help window, floating while the main window is pinned.
    QWidget& openHelp();

    // The loan key: the loan window, asking for a first loan name as it
    // opens (the question is looked at, then cancelled unless the look
    // answered it).
    Window_Loans& openLoans();

    // The loan window opened pinned (its question as it opens looked at and
    // cancelled), the pin let go and the loan window, floating on, moved
    // over the calculator; nullptr when any of it failed.
    Window_Loans* loansFloatingOverTheCalculator();

    // The pin clicked off: the main window goes to the normal level (in a
    // native window made anew, which the manager takes on).
    void unpin();

    // Waits until the manager stacks `window`'s native window and shows it.
    static bool managed(QWidget& window);

    // `side` moved over `under`, as far in as its top-left quarter.
    static void moveOver(QWidget& side, const QWidget& under);

    // `window` made the active window as the user's click in a task bar
    // does.  The request goes again now and then: one the manager reads
    // while a window of the program is still coming or going can be lost.
    // Active means settled too: the manager has handled all that came
    // before (a dialog's window gone, the focus it had given back), and the
    // program the focus events that brought it (a window it opens next, the
    // date field's calendar, is not closed by a focus still coming back).
    static void activate(QWidget& window);

    // Minimises `window` and waits until the manager has taken it down, and
    // each of `along` (a question, the windows it holds) with it.
    static void minimiseTakingAlong(QWidget& window, const QList<Named>& along);

    // The user minimises the question `question` on its own, as the manager
    // offers it: fluxbox's window menu (Alt+Space, then Iconify) or openbox's
    // minimise (WM_CHANGE_STATE, as its title-bar button does).  Returns
    // once the manager has taken it down.
    static void minimiseOnItsOwn(QWidget& question);

    // This calculator answers a second start from now on, as the program
    // does once it has started.
    void answerSecondStarts();

    // Each way the user asks for the calculator again: the task bar
    // (_NET_ACTIVE_WINDOW from a pager), Alt+Tab (real keys) and a second
    // start of the real program (answerSecondStarts).
    QList<Way> waysBack();

    // Waits until each of `windows` is on the screen, each above the one
    // before it, and `question` above them all and active.  The look at
    // `question`, its reason led by `way` when not; a picture of the screen
    // goes to the screenshot folder.
    Look lookBack(const char* way, QWidget& question, const QList<Named>& windows);

    // Each of `ways` in turn, while `question` is up: the calculator
    // minimised, taking `along` with it, asked for again that way, and
    // `question` looked at (lookBack, over `held`) into `looks`.  Stops at
    // the first look that fails.
    void minimiseAndBringBack(QWidget& question, const QList<Named>& along, const QList<Named>& held,
                              const QList<Way>& ways);

    // Expects `count` looks, each at `title`, above the program's other
    // windows and active.
    void expectLooks(qsizetype count, const QString& title);

    // Waits until `dialog` is the manager's active window and the manager
    // and the program have handled what came before: what the program asked
    // of the manager as the dialog came up is not handled after what the
    // test does next.
    static void settle(QWidget& dialog);

    // The active window as Qt and as the manager see it, by title.
    static QString activeTitles();

    // Runs `act`, which opens one dialog, and expects it above every other
    // window of the program and active.
    void expectOneDialogAbove(const char* what, const QString& title, const std::function<void()>& act);

    // Shift+Escape: Clear Tape asks.
    void shiftEscape();

    // Every kind of dialog the calculator opens: a question, About, the
    // settings, a file dialog and the print dialog.
    QList<Box> calculatorBoxes();

    // The user clicks `window` once, at a point none of the other windows
    // `covering` covers, with a real click through the X server; returns
    // once the manager has handled it (raised and activated what it would).
    static void clickBeside(QWidget& window, const QList<const QWidget*>& covering);

    // A dialog up: the user clicks each of `windows` in turn beside it (and
    // beside `covering`), and after each click the dialog is to be above
    // every window of the program still, and active.  It is looked at once
    // the manager has handled the click, and again once the manager has
    // handled what the program asked of it meanwhile (told of the click on a
    // window its dialog blocks, Qt asks for that window, or the dialog, to
    // be activated).  One look for all the clicks: the first that failed,
    // else the last.
    void clickBesideAndLook(const QList<QWidget*>& windows, QWidget& dialog, QList<const QWidget*> covering = {});

    ClosedDesktopDialogs* desktop = nullptr;
    Window_Main* w = nullptr;
    QList<Look> looks;

private:
    int mPictures = 0;
    std::unique_ptr<SingleInstance> mRunning;
};
