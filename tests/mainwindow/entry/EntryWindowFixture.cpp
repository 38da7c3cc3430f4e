#include "EntryWindowFixture.h"

#include "MainWindowTestEnv.h"
#include "TestEnv.h"
#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/KeyboardState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QTest>

void EntryWindow::SetUp()
{
    clock = MainWindowTestEnv::reset().clock;
    dialogs = &ScriptedDialogService::installNew();
    w = &Window_Main::instance();
    mTapeStart = w->Listbox_Tape->RowCount();
}

void EntryWindow::TearDown() { MainWindowTestEnv::tearDown(); }

void EntryWindow::press(ZQ_CalcButton* key)
{
    ASSERT_NE(key, nullptr);
    clock->advanceMs(200);
    QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, QPoint(key->width() / 2, key->height() / 2));
}

void EntryWindow::type(const QString& keys)
{
    const QHash<QChar, ZQ_CalcButton*> map = {
        {u'0', w->ZQ_CalcButton_0}, {u'1', w->ZQ_CalcButton_1}, {u'2', w->ZQ_CalcButton_2},
        {u'3', w->ZQ_CalcButton_3}, {u'4', w->ZQ_CalcButton_4}, {u'5', w->ZQ_CalcButton_5},
        {u'6', w->ZQ_CalcButton_6}, {u'7', w->ZQ_CalcButton_7}, {u'8', w->ZQ_CalcButton_8},
        {u'9', w->ZQ_CalcButton_9}, {u'.', w->ZQ_CalcButton_Dot}, {u'+', w->ZQ_CalcButton_Plus},
        {u'-', w->ZQ_CalcButton_Minus}, {u'*', w->ZQ_CalcButton_Multiply}, {u'/', w->ZQ_CalcButton_Divide},
        {u'=', w->ZQ_CalcButton_Equals}, {u'<', w->ZQ_CalcButton_Del}, {u'~', w->ZQ_CalcButton_PosNeg},
        {u'c', w->ZQ_CalcButton_AC}, {u'A', w->ZQ_CalcButton_Inv_A}, {u'B', w->ZQ_CalcButton_Per_B},
        {u'C', w->ZQ_CalcButton_Chg_C}, {u'D', w->ZQ_CalcButton_Tax_D}, {u'E', w->ZQ_CalcButton_SqRt_E},
        {u'F', w->ZQ_CalcButton_Sq_F},
    };
    for (QChar c : keys) {
        ASSERT_TRUE(map.contains(c)) << "no key for " << QString(c).toStdString();
        press(map.value(c));
    }
}

void EntryWindow::chooseDecimals(const QString& caption)
{
    dialogs->menuAnswers.push_back({caption});
    press(w->ZQ_CalcButton_Floats);
}

void EntryWindow::reopenWithSymbols(const QString& decimal, const QString& thousands)
{
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    App::instance().SetPrefs(QStringLiteral("DecimalSymbol"), decimal);
    App::instance().SetPrefs(QStringLiteral("ThousandSymbol"), thousands);
    w = &Window_Main::instance();
    mTapeStart = w->Listbox_Tape->RowCount();
}

void EntryWindow::switchBase(int base)
{
    switch (base) {
    case 16: press(w->ZQ_CalcButton_Hex); break;
    case 2: press(w->ZQ_CalcButton_Bin); break;
    case 8: press(w->ZQ_CalcButton_Oct); break;
    default: press(w->ZQ_CalcButton_Dec); break;
    }
}

QStringList EntryWindow::newTapeRows() const
{
    return w->Listbox_Tape->rows().mid(mTapeStart);
}

void EntryWindow::screenshot(const QString& name) const
{
    w->grab().save(TestEnv::screenshotDir() + QStringLiteral("/entry_") + name + QStringLiteral(".png"));
}
