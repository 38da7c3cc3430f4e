#include "platform/AbacorApplication.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// A widget whose click handler throws, as a failing key handler would.
class Throwing : public QPushButton {
public:
    Throwing() { connect(this, &QPushButton::clicked, this, [] { throw std::runtime_error("boom"); }); }
};

}  // namespace

TEST(ExceptionBoundary, AnExceptionInAHandlerIsShownAndTheProgramGoesOn)
{
    QStringList reported;
    AbacorApplication::setReporter([&](const QString& m) { reported << m; });
    Throwing button;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().contains(QStringLiteral("boom")));
    // Still alive and still delivering events.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QTest::qWait(20);
    EXPECT_TRUE(ran);
    AbacorApplication::setReporter({});
}

TEST(ScriptedDialogs, DriveTheRealDialogWithoutBlocking)
{
    auto& dialogs = ScriptedDialogService::installNew();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Question"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialogs.dialogHandlers.push_back([ok](QDialog&) { QTest::mouseClick(ok, Qt::LeftButton); });
    EXPECT_EQ(DialogService::instance().execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(DialogService::instance().execDialog(dialog), QDialog::Rejected);   // nothing scripted: closed
    EXPECT_EQ(dialogs.dialogsShown, QStringList({"Question", "Question"}));
}

TEST(ScriptedDialogs, PopupMenusChooseByPath)
{
    auto& dialogs = ScriptedDialogService::installNew();
    QMenu menu;
    QMenu* sub = menu.addMenu(QStringLiteral("&Length"));
    QAction* feet = sub->addAction(QStringLiteral("Feet"));
    int triggered = 0;
    QObject::connect(feet, &QAction::triggered, [&] { ++triggered; });
    dialogs.menuAnswers.push_back({"Length", "Feet"});
    EXPECT_EQ(DialogService::instance().popupMenu(menu, {}), feet);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(DialogService::instance().popupMenu(menu, {}), nullptr);
}

TEST(ManualClock, IsTheClockInForceUntilReplaced)
{
    ManualClock& clock = ManualClock::installNew();
    const auto start = Clock::instance().microseconds();
    clock.advanceMs(150);
    EXPECT_EQ(Clock::instance().microseconds() - start, 150000);
    Clock::install(nullptr);
    EXPECT_NE(&Clock::instance(), static_cast<Clock*>(&clock));
}
