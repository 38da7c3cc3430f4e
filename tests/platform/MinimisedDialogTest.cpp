// Under a real window manager, a question goes down and comes back with the
// windows it holds: the calculator minimised while a question asks comes
// back with it, and with the window the question belongs to (a side window,
// the settings window under its notice), whichever way the user asks for
// it; the question comes back above them all and active.  A question the
// user minimises on its own while the calculator is on the screen comes
// back: the calculator takes no input without its question in sight.
// (DialogStacking.h: the fixture, the display and the manager.)

#include "DialogStacking.h"
#include "X11Stacking.h"
#include "loans/Window_Loans.h"
#include "mainwindow/shell/Window_Main.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <functional>

using WindowTestKit::control;

namespace {

// Where `dialog` is the settings window: it is kept in `settings`, its
// thousands separator is set to the decimal one and Return pressed, so that
// its OK refuses the two in the notice "Abacor Settings" over the window,
// which is looked at and closed before this returns.  False for another
// dialog.
bool refuseTheSeparatorsIn(QWidget& dialog, QWidget*& settings)
{
    auto* thousands = dialog.findChild<QLineEdit*>(QStringLiteral("TextField_ThousSep"));
    if (!thousands)
        return false;
    settings = &dialog;
    thousands->setText(QStringLiteral("."));
    QTest::keyClick(thousands, Qt::Key_Return);
    return true;
}

// The pin let go, Clear Tape asks, and the user minimises the calculator:
// the question goes with it.  Each way the user asks for the calculator
// again brings it back with the question above it and active (the manager
// sends such a request to the question that holds the calculator).
TEST_F(DialogStacking, AMinimisedCalculatorComesBackWithItsQuestion)
{
    unpin();
    answerSecondStarts();
    const QList<Way> ways = waysBack();
    desktop->whenUp = [&](QWidget& question) {
        minimiseAndBringBack(question, {{"the question", &question}}, {{"the calculator", w}}, ways);
    };
    looks.clear();
    shiftEscape();
    expectLooks(ways.size(), QStringLiteral("Clear Tape"));
    EXPECT_FALSE(w->isMinimized());
}

// The loan window, opened while the calculator is pinned, floats with it
// and holds the loan "Car"; its Remove key asks "Delete Loan Profile".  The
// user minimises the calculator, which takes the loan window along, and the
// question goes with them.  Each way the user asks for the calculator again
// brings back the calculator, the loan window above it and the question
// above both, active.  With the loan window alone minimised, the question
// stays in sight over the calculator, which it holds, and a second start
// brings the loan window back beneath it.
TEST_F(DialogStacking, AMinimisedCalculatorComesBackWithTheLoanWindowAndItsQuestion)
{
    answerSecondStarts();
    Window_Loans* loans = nullptr;
    struct LoanWay {
        Way way;
        bool loanWindowAlone;   // the loan window minimised, not the calculator
    };
    QList<LoanWay> ways;
    for (const Way& way : waysBack())
        ways << LoanWay{way, false};
    ways << LoanWay{{"a second start, the loan window alone minimised", ways.last().way.ask}, true};
    // The first question names the first loan; the Remove key's question
    // is the one looked at.
    desktop->whenUp = [&](QWidget& question) {
        if (auto* name = question.findChild<QLineEdit*>(QStringLiteral("TextField_LoanName"))) {
            QTest::keyClicks(name, QStringLiteral("Car"));
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
        ASSERT_NE(loans, nullptr);
        for (const LoanWay& each : ways) {
            const Way& way = each.way;
            SCOPED_TRACE(way.what);
            settle(question);
            if (each.loanWindowAlone) {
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
                ASSERT_NO_FATAL_FAILURE(
                    minimiseTakingAlong(*w, {{"the question", &question}, {"the loan window", loans}}));
            }
            way.ask();
            looks << lookBack(way.what, question, {{"the calculator", w}, {"the loan window", loans}});
            if (!looks.last().above)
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
    expectLooks(ways.size(), QStringLiteral("Delete Loan Profile"));
    EXPECT_FALSE(w->isMinimized());
    EXPECT_FALSE(loans->isMinimized());
}

// A box over a box: the settings window (a modal box over the calculator)
// refuses a thousands separator equal to the decimal one in its notice
// "Abacor Settings".  The user minimises the calculator: the settings
// window and the notice go with it.  Each way the user asks for the
// calculator again brings back the calculator, the settings window above
// it and the notice above both, active.
TEST_F(DialogStacking, AMinimisedCalculatorComesBackWithTheSettingsWindowAndItsNotice)
{
    answerSecondStarts();
    const QList<Way> ways = waysBack();
    QWidget* settings = nullptr;
    desktop->whenUp = [&](QWidget& dialog) {
        if (refuseTheSeparatorsIn(dialog, settings))
            return;
        ASSERT_NE(settings, nullptr);
        minimiseAndBringBack(dialog, {{"the settings window", settings}, {"the notice", &dialog}},
                             {{"the calculator", w}, {"the settings window", settings}}, ways);
    };
    activate(*w);
    looks.clear();
    choose(control(w, "ZQ_CalcButton_MenuOptions"), {QStringLiteral("Other Options")});
    expectLooks(ways.size(), QStringLiteral("Abacor Settings"));
    EXPECT_FALSE(w->isMinimized());
}

// The user minimises a question on its own, as the manager offers it,
// while the calculator it holds is on the screen: the question comes back
// above the calculator (and above the settings window it opened over) and
// active.  Clear Tape, and the settings window's notice.
TEST_F(DialogStacking, AQuestionMinimisedOnItsOwnComesBack)
{
    QWidget* settings = nullptr;
    desktop->whenUp = [&](QWidget& dialog) {
        if (refuseTheSeparatorsIn(dialog, settings))
            return;
        settle(dialog);
        ASSERT_NO_FATAL_FAILURE(minimiseOnItsOwn(dialog));
        QList<Named> held = {{"the calculator", w}};
        if (settings)
            held << Named{"the settings window", settings};
        looks << lookBack("minimised on its own", dialog, held);
    };
    const struct {
        const char* what;
        QString title;
        std::function<void()> open;
    } questions[] = {
        {"Shift+Escape", QStringLiteral("Clear Tape"), [this] { shiftEscape(); }},
        {"Options > Other Options, two equal separators", QStringLiteral("Abacor Settings"),
         [this] { choose(control(w, "ZQ_CalcButton_MenuOptions"), {QStringLiteral("Other Options")}); }},
    };
    for (const auto& question : questions) {
        SCOPED_TRACE(question.what);
        settings = nullptr;
        activate(*w);
        looks.clear();
        question.open();
        expectLooks(1, question.title);
    }
}

}   // namespace
