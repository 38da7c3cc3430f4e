#include "TapeWindowFixture.h"

#include "MainWindowTestEnv.h"
#include "WindowTestKit.h"
#include "mainwindow/tape/TapeList.h"

TapeWindow::TapeWindow()
    : dialogs(&RecordingDialogService::installNew()), messages(dialogs->dialogTexts)
{
    dialogs->menuPicturePrefix = QStringLiteral("tape_menu_");
}

void TapeWindow::SetUp()
{
    clock = MainWindowTestEnv::reset().clock;
    // No automatic update check at start: today's check counts as done.
    WindowTestKit::setPref(QStringLiteral("UpdateLastChecked"), clock->now().date().toString(Qt::ISODate));
    w = &Window_Main::instance();
}

void TapeWindow::TearDown() { MainWindowTestEnv::tearDown(); }

void TapeWindow::press(ZQ_CalcButton* key)
{
    WindowTestKit::click(key, *clock);
}

void TapeWindow::choose(ZQ_CalcButton* key, const QString& itemText)
{
    dialogs->chooseNext({itemText});
    press(key);
}

void TapeWindow::answerNextDialog(bool ok)
{
    dialogs->answerNext(ok);
}

void TapeWindow::recordNextDialog()
{
    answerNextDialog(true);
}

QStringList TapeWindow::rows() const
{
    return w->Listbox_Tape->rows();
}

QString TapeWindow::pref(const QString& key) const
{
    return WindowTestKit::pref(key);
}

void TapeWindow::screenshot(const QString& name) const
{
    WindowTestKit::screenshot(w, QStringLiteral("tape_") + name);
}
