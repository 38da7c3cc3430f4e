// The unit converter's menu and the tape rows it writes, driven on the real
// main window.

#include "../shell/WindowMainTestSupport.h"
#include "Screenshot.h"

#include "KeyScript.h"

#include "mainwindow/tape/TapeList.h"
#include "settings/OptionsLogic.h"

#include <QAction>
#include <QMenu>

using WindowTestKit::control;

namespace {

class WindowMainConverter : public OpenMainWindowTest {
protected:
    WindowMainConverter() : OpenMainWindowTest(QStringLiteral("converter_")) {}

    // The tape rows the conversion added.
    QStringList convert(const QStringList& path)
    {
        // Counting first lets mid(before) return just the rows this conversion appended, not tape
        // text from earlier steps of the same test.
        const int before = control<TapeList>(w, "Listbox_Tape")->RowCount();
        // The button pops its menu inside click(), so the answer is queued first; each entry is
        // the item text at one menu level, and an empty path dismisses the menu.
        dialogs->menuAnswers.push_back(path);
        click(control(w, "ZQ_CalcButton_Conv"));
        return control<TapeList>(w, "Listbox_Tape")->rows().mid(before);
    }
};

// Looks at the converter's menu as it pops up, then dismisses it.
class MenuRecorder : public ScriptedDialogService {
public:
    QStringList items;   // top-level texts; submenus as "name (unit count)"
    // Each Length unit as text/data, for example Inches/Length, showing that the unit actions
    // carry their category name as data.
    QStringList lengthUnits;
    QImage picture;

    // Records the items as the converter built them, then leaves choosing or dismissing to the
    // base class.
    QAction* popupMenu(QMenu& menu, const QPoint& pos) override
    {
        for (QAction* a : menu.actions()) {
            if (a->isSeparator())
                items << "-";
            else if (a->menu())
                items << QStringLiteral("%1 (%2)").arg(a->text()).arg(a->menu()->actions().size());
            else
                items << a->text();
            if (a->text() == "Length")
                for (QAction* unit : a->menu()->actions())
                    lengthUnits << unit->text() + "/" + unit->data().toString();
        }
        // The menu has not been shown yet, so adjustSize lays it out to fit its items before grab
        // renders it.
        menu.adjustSize();
        picture = menu.grab().toImage();
        return ScriptedDialogService::popupMenu(menu, pos);
    }
};

TEST_F(WindowMainConverter, MenuListsTheNineCategories)
{
    type("1234.5");
    // The reference is taken before ownership moves into install, so the test can still read the
    // recording after the click.
    auto recorder = std::make_unique<MenuRecorder>();
    MenuRecorder& menu = *recorder;
    DialogService::install(std::move(recorder));
    click(control(w, "ZQ_CalcButton_Conv"));
    // The heading repeats the display grouped, 1234.5 as 1,234.5, and each bracketed count is the
    // number of actions in that submenu.
    EXPECT_EQ(menu.items,
              (QStringList{"Convert From 1,234.5", "-", "Temperature (3)", "Length (10)", "Volume (14)", "Weight (9)",
                           "Area (10)", "Speed (10)", "Time (7)", "Data Storage (18)", "Data Transfer (10)"}));
    EXPECT_EQ(menu.lengthUnits.first(), "Inches/Length");
    EXPECT_EQ(menu.lengthUnits.last(), "Light Years/Length");
    WindowTestKit::screenshot(menu.picture, QStringLiteral("converter_menu"));
}

TEST_F(WindowMainConverter, TwoFeetWritesTheLengthTable)
{
    type("2");
    const QStringList rows = convert({"Length", "Feet"});
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows.first(), "<RC2>(Length) Feet: 2");
    EXPECT_EQ(rows[1], "<RC0>" + QString(26, '-'));
    EXPECT_TRUE(rows.contains("<RC0><B>Inches: </B>24"));
    // Worked values at four shown places: 2 ft is 24 in, 24 / 36 = 0.6667 yd, 2 x 0.3048 = 0.6096
    // m, and light years come out as 0.
    EXPECT_TRUE(rows.contains("<RC0><B>Yards: </B>0.6667"));
    EXPECT_TRUE(rows.contains("<RC0><B>Meters: </B>0.6096"));
    EXPECT_TRUE(rows.contains("<RC0><B>Light Years: </B>0"));
    EXPECT_FALSE(rows.filter("Feet: </B>").size());
    // Ten Length units less the source leave nine unit rows, plus heading, divider and the blank
    // closing row: 12.
    EXPECT_EQ(rows.size(), 2 + 9 + 1);
    EXPECT_EQ(rows.last(), "");
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), "Cnv");
    // Second() on AC is false after a conversion but stays true when the menu is dismissed, as the
    // last test checks.
    EXPECT_FALSE(control(w, "ZQ_CalcButton_AC")->Second());
    EXPECT_EQ(control(w, "LCD_Main")->Text(), "2");
    EXPECT_EQ(dialogs->menusShown.last(), "Convert From 2");
    screenshot("length_table");
}

// Shows menus the way some desktops do: a keyboard accelerator ("&") is
// put into the text of every item before the menu pops up.
class AcceleratingDialogService : public ScriptedDialogService {
public:
    static void accelerate(QMenu& menu)
    {
        for (QAction* a : menu.actions()) {
            if (a->isSeparator())
                continue;
            // The ampersand goes after the first character, so Length becomes L&ength; qMin keeps
            // the index at 0 for an empty text, and submenus are rewritten recursively.
            a->setText(a->text().insert(qMin<qsizetype>(1, a->text().size()), QLatin1Char('&')));
            if (a->menu())
                accelerate(*a->menu());
        }
    }
    QAction* popupMenu(QMenu& menu, const QPoint& pos) override
    {
        // Texts are rewritten before the base class answers, so the plain texts the test queues
        // must still select the items.
        accelerate(menu);
        return ScriptedDialogService::popupMenu(menu, pos);
    }
};

TEST_F(WindowMainConverter, AcceleratorsTheDesktopAddsToTheMenuChangeNoRow)
{
    auto service = std::make_unique<AcceleratingDialogService>();
    AcceleratingDialogService& accelerating = *service;
    DialogService::install(std::move(service));
    type("2");
    accelerating.menuAnswers.push_back({"Length", "Feet"});
    click(control(w, "ZQ_CalcButton_Conv"));
    // From Feet, a Length conversion writes 12 rows, so these are exactly this conversion's rows.
    const QStringList feet =
        control<TapeList>(w, "Listbox_Tape")->rows().mid(control<TapeList>(w, "Listbox_Tape")->RowCount() - 12);
    EXPECT_EQ(feet.first(), "<RC2>(Length) Feet: 2");
    EXPECT_TRUE(feet.contains("<RC0><B>Inches: </B>24"));
    EXPECT_EQ(feet.last(), "");

    // The heading item writes just the frame, with empty brackets where the category goes.
    accelerating.menuAnswers.push_back({"Convert From 2"});
    click(control(w, "ZQ_CalcButton_Conv"));
    EXPECT_EQ(control<TapeList>(w, "Listbox_Tape")->rows().mid(control<TapeList>(w, "Listbox_Tape")->RowCount() - 3),
              (QStringList{"<RC2>() Convert From 2: 2", "<RC0>" + QString(26, '-'), ""}));
}

TEST_F(WindowMainConverter, RowsOfOtherCategories)
{
    struct Case {
        QString display;
        QStringList path;
        QString row;
    };
    // Worked values: 100 C is 212 F and 373.15 K, a gallon is 231 cubic inches and 3,785.4118 ml,
    // and 1 KiB is 1,024 bytes or 8,192 bits.
    const QList<Case> cases = {
        {"100", {"Temperature", "Celsius"}, "<RC0><B>Fehrenheit: </B>212"},
        {"100", {"Temperature", "Celsius"}, "<RC0><B>Kelvin: </B>373.15"},
        {"1", {"Volume", "Gallons"}, "<RC0><B>Cu.Inches: </B>231"},
        {"1", {"Volume", "Gallons"}, "<RC0><B>Milliliters (cc): </B>3,785.4118"},
        {"1", {"Data Storage", "Kilobyte-Binary (KiB)"}, "<RC0><B>Bit: </B>8,192"},
    };
    for (const Case& c : cases) {
        // Clearing first keeps the typed digits from extending the value the previous case left.
        click(control(w, "ZQ_CalcButton_AC"));
        type(c.display);
        EXPECT_TRUE(convert(c.path).contains(c.row)) << c.row.toStdString();
    }
}

// With Round Decimal off the rows are cut, not rounded: exact constants keep
// 373.15 from showing as 373.1499.
TEST_F(WindowMainConverter, TemperatureRowsAreExactWithRoundingOff)
{
    dialogs->menuAnswers.push_back({"Round Decimal"});
    click(control(w, "ZQ_CalcButton_Floats"));
    // Item 11 of the Floats menu is Round Decimal; the click must have unchecked it.
    ASSERT_FALSE(menuItems(control(w, "ZQ_CalcButton_Floats")).at(11).checked);   // "Round Decimal"
    const struct {
        const char* display;
        QStringList path;
        QStringList rows;
    } cases[] = {
        {"100", {"Temperature", "Celsius"}, {"<RC0><B>Fehrenheit: </B>212", "<RC0><B>Kelvin: </B>373.15"}},
        {"212", {"Temperature", "Fahrenheit"}, {"<RC0><B>Celsius: </B>100", "<RC0><B>Kelvin: </B>373.15"}},
        {"40 +/-", {"Temperature", "Fahrenheit"}, {"<RC0><B>Celsius: </B>-40", "<RC0><B>Kelvin: </B>233.15"}},
    };
    for (const auto& c : cases) {
        click(control(w, "ZQ_CalcButton_AC"));
        type(c.display);
        const QStringList rows = convert(c.path);
        // mid(2, 2) skips heading and divider to the first two unit rows; in the last case "40
        // +/-" enters -40, and -40 F is -40 C and 233.15 K.
        EXPECT_EQ(rows.mid(2, 2), c.rows) << c.display;
    }
}

TEST_F(WindowMainConverter, HexDisplayConvertsItsOwnValue)
{
    click(control(w, "ZQ_CalcButton_Hex"));
    type("FF");
    const std::int64_t places = w->settingsInForce().flDecimalPlaces;
    const QStringList rows = convert({"Length", "Meters"});
    // The heading shows the display text FF, but the unit rows are decimal: FF is 255, so 255 m is
    // 0.255 km and 255,000 mm.
    EXPECT_EQ(rows.first(), "<RC2>(Length) Meters: FF");
    EXPECT_TRUE(rows.contains("<RC0><B>Kilometers: </B>0.255"));
    EXPECT_TRUE(rows.contains("<RC0><B>Millimeters: </B>255,000"));
    EXPECT_TRUE(rows.filter("<B>Meters: ").isEmpty());
    EXPECT_EQ(w->settingsInForce().flDecimalPlaces, places);
    EXPECT_EQ(Globals::CurrentNumberSystem, 16);
}

TEST_F(WindowMainConverter, HeadingItemWritesOnlyTheFrame)
{
    type("5");
    const QStringList rows = convert({"Convert From 5"});
    EXPECT_EQ(rows, (QStringList{"<RC2>() Convert From 5: 5", "<RC0>" + QString(26, '-'), ""}));
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), "Cnv");
}

TEST_F(WindowMainConverter, DismissingTheMenuChangesNothing)
{
    type("5");
    const QString lastCommand = control(w, "LCD_LastCommand")->Text();
    // An empty path dismisses the menu: no rows, the last command and AC's Second() unchanged, and
    // one menu recorded.
    EXPECT_TRUE(convert({}).isEmpty());
    EXPECT_EQ(control(w, "LCD_LastCommand")->Text(), lastCommand);
    EXPECT_TRUE(control(w, "ZQ_CalcButton_AC")->Second());
    EXPECT_EQ(dialogs->menusShown.size(), 1);
}

}   // namespace
