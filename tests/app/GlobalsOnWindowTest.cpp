// The program-wide helpers against the real main window: the display they
// read, the tape they write and the display formatter they borrow.

#include "WindowTestKit.h"
#include "app/App.h"
#include "app/Globals.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"
#include "settings/OptionsLogic.h"

#include <gtest/gtest.h>

using WindowTestKit::control;

namespace {

// The main window is shared, so its tape may already hold rows; SetUp records the row count so
// that newRows returns only the rows added since then.
class GlobalsOnWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w = &Window_Main::instance();
        startRows = control<TapeList>(w, "Listbox_Tape")->RowCount();
    }

    QStringList newRows() const { return control<TapeList>(w, "Listbox_Tape")->rows().mid(startRows); }

    Window_Main* w = nullptr;
    int startRows = 0;
};

}   // namespace

TEST_F(GlobalsOnWindow, ReadsTheDisplayAndWritesTheTape)
{
    w->display().setText(QStringLiteral("1,234.50"));
    // Empty text with base -1 reads the display, dropping the grouping comma and the trailing
    // zero.
    EXPECT_EQ(Globals::bgVAL(QString(), -1).toString(), QStringLiteral("1234.5"));

    Globals::Tape(QStringLiteral("Prefs File Location:"), QStringLiteral("Blue"));
    Globals::Tape(QStringLiteral("4 -"));
    Globals::Tape(QString());
    // "Blue" tags a row RC2 and the uncoloured "4 -" gets RC1, while empty text adds an untagged
    // empty row.
    EXPECT_EQ(newRows(), (QStringList{"<RC2>Prefs File Location:", "<RC1>4 -", QString()}));
}

TEST_F(GlobalsOnWindow, CTapeUsesTheDisplayFormatterAtFourPlaces)
{
    w->display().setText(QStringLiteral("2"));
    // Kept so the last check can show that cTape leaves the window's decimal places as they were.
    const int places = w->settingsInForce().flDecimalPlaces;
    Globals::cTape(QStringLiteral("Feet"), BigNumber::fromString(QStringLiteral("1234.56789")));
    // This value equals the display's 2, so no row is written.
    Globals::cTape(QStringLiteral("Same"), BigNumber(2));
    EXPECT_EQ(newRows(), QStringList{"<RC0><B>Feet: </B>1,234.5679"});
    EXPECT_EQ(w->settingsInForce().flDecimalPlaces, places);
}
