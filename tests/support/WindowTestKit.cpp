/*
 * Free helpers click a control after moving the manual clock on, fire QTimer controls and read or
 * write App's preferences. The WindowTest fixture takes its clock and keyboard seams from
 * MainWindowTestEnv::reset and records dialogs. Its choose, menuItems and pressKeys all go through
 * its own click.
 */
#include "WindowTestKit.h"

#include "KeyScript.h"
#include "TestEnv.h"
#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "platform/Clock.h"

#include <QTest>
#include <QTimer>

namespace WindowTestKit {

void tick(const QObject* window, const char* timerName)
{
    // The timeout signal is invoked directly, so the handler runs now on this thread, with no wait
    // for the timer's interval and no need for it to have been started.
    if (QTimer* timer = control<QTimer>(window, timerName))
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

void click(QWidget* control, ManualClock& clock, int advanceMs)
{
    ASSERT_NE(control, nullptr);
    clock.advanceMs(advanceMs);
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(control->width() / 2, control->height() / 2));
}

void setPref(const QString& key, const QString& value) { App::instance().SetPrefs(key, value); }

QString pref(const QString& key) { return App::instance().GetPrefs(key, QStringLiteral("<missing>")); }

}   // namespace WindowTestKit

// The dialog service is there from the fixture's construction on, so that a
// fixture can keep references into it.
WindowTest::WindowTest(QuietStart quiet) : dialogs(&RecordingDialogService::installNew()), mQuiet(quiet) {}

void WindowTest::SetUp()
{
    // The reset comes first: the preferences set below go into the database it makes fresh, and
    // the clock and keys it hands back are the ones installed for this test.
    const MainWindowTestEnv::Seams seams = MainWindowTestEnv::reset();
    clock = seams.clock;
    keys = seams.keys;
    // No update check at start unless a test asks for one.
    if (mQuiet == QuietStart::ChecksOff)
        setPref(QStringLiteral("CheckForUpdates"), QStringLiteral("False"));
    else
        setPref(QStringLiteral("UpdateLastChecked"), clock->now().date().toString(Qt::ISODate));
}

void WindowTest::TearDown() { MainWindowTestEnv::tearDown(); }

void WindowTest::choose(QWidget* control, const QStringList& path)
{
    dialogs->chooseNext(path);
    click(control);
}

QList<RecordingDialogService::Item> WindowTest::menuItems(QWidget* control)
{
    // A menu is known to have appeared only by the count growing: an empty path shows the menu,
    // records its items and dismisses it.
    const qsizetype before = dialogs->menus.size();
    choose(control, {});
    if (dialogs->menus.size() == before) {
        ADD_FAILURE() << "no pop-up menu";
        return {};
    }
    return dialogs->menus.constLast();
}

void WindowTest::pressKeys(Window_Main& w, const QString& script)
{
    KeyScript::run(w, script, [this](ZQ_CalcButton* key) { click(key); });
}
