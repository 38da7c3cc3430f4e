// The area and volume windows: opening from the main window's keys and
// restoring the preferences, the calculations with their tape blocks, the
// unit menus, Clear and Close, the floating level and minimising.

#include "GeometryWindowTestSupport.h"

#include "controls/ZQ_Group.h"
#include "controls/HeaderBand.h"

#include <QLabel>

using WindowTestKit::control;

// Opening on a store with no rows falls back to the standard system and each menu's first row,
// Inches and Sq.Inches. The prefs comparison shows that these defaults are only shown, never
// stored.
TEST_F(GeometryWindowTest, FirstAreaOpeningOnAnEmptyStoreShowsStandardInchesAndWritesNothing)
{
    const Prefs before = allPrefs();
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(w->windowTitle(), "Area Calculator");
    EXPECT_EQ(w->size(), QSize(389, 258));
    EXPECT_TRUE(radio(w, "RadioButton1")->isChecked());
    EXPECT_FALSE(radio(w, "RadioButton2")->isChecked());
    EXPECT_EQ(menu(w, "PopupMenu1")->currentText(), "Inches");
    EXPECT_EQ(menu(w, "PopupMenu2")->currentText(), "Inches");
    EXPECT_EQ(menu(w, "PopupMenu3")->currentText(), "Sq.Inches");
    // Only the volume window has a fourth menu, so the area window has no child of that name.
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("PopupMenu4")), nullptr);
    EXPECT_EQ(field(w, "TextField_Length")->text(), "");
    EXPECT_EQ(field(w, "TextField_Width")->text(), "");
    EXPECT_EQ(result(w), "");
    EXPECT_EQ(QApplication::focusWidget(), field(w, "TextField_Length"));

    EXPECT_EQ(allPrefs(), before);
    EXPECT_TRUE(newTapeRows().isEmpty());
    screenshot(w, "area_first_opening");
}

// The volume window is 282 high against the area window's 258 and adds a depth field. Its opening
// also stores nothing and writes no tape.
TEST_F(GeometryWindowTest, FirstVolumeOpeningShowsFourMenusAndTheExample)
{
    const Prefs before = allPrefs();
    Window_Volume* w = openVolume();
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(w->windowTitle(), "Volume Calculator");
    EXPECT_EQ(w->size(), QSize(389, 282));
    EXPECT_EQ(menu(w, "PopupMenu1")->currentText(), "Inches");
    EXPECT_EQ(menu(w, "PopupMenu2")->currentText(), "Inches");
    EXPECT_EQ(menu(w, "PopupMenu3")->currentText(), "Inches");
    EXPECT_EQ(menu(w, "PopupMenu4")->currentText(), "Cu.Inches");
    EXPECT_EQ(field(w, "TextField_Depth")->text(), "");
    EXPECT_EQ(control<QLabel>(w, "Label8")->text(), "Abacor Volume Calculator");
    // The label's example is the same 10 ft x 10 ft x 4 in case that the volume calculation test
    // below works out.
    EXPECT_TRUE(control<QLabel>(w, "Label11")->text().startsWith("-Example-\nA 10' x 10' x 4\" area"));
    EXPECT_EQ(QApplication::focusWidget(), field(w, "TextField_Length"));
    EXPECT_EQ(allPrefs(), before);
    EXPECT_TRUE(newTapeRows().isEmpty());
}

TEST_F(GeometryWindowTest, ControlsLieAtTheirDesignedPlaces)
{
    Window_Volume* w = openVolume();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(control<ZQ_Group>(w, "ZQ_Group1")->geometry(), QRect(20, 65, 200, 25));
    // The radios sit inside the group, so their top-left corners are mapped into window
    // coordinates before comparing: the group is at 20,65, so the first radio is 8 across and 2
    // down within it.
    EXPECT_EQ(radio(w, "RadioButton1")->mapTo(w, QPoint(0, 0)), QPoint(28, 67));
    EXPECT_EQ(radio(w, "RadioButton2")->mapTo(w, QPoint(0, 0)), QPoint(127, 67));
    EXPECT_EQ(field(w, "TextField_Depth")->geometry(), QRect(100, 162, 130, 22));
    EXPECT_EQ(menu(w, "PopupMenu3")->geometry(), QRect(242, 162, 127, 22));
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_Result")->geometry(), QRect(100, 203, 130, 22));
    EXPECT_EQ(button(w, "PushButton_Calculate")->geometry(), QRect(197, 250, 80, 22));
    EXPECT_EQ(button(w, "PushButton_Clear")->geometry(), QRect(319, 65, 50, 22));

    // Widening stretches only the header.
    w->resize(600, 282);
    // The resize is applied through events, so they are handled before the new geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(control<HeaderBand>(w, "Canvas_Header")->geometry(), QRect(0, 0, 600, 48));
    // The Close button keeps x 289 after the window widens, so the buttons do not move with the
    // right edge.
    EXPECT_EQ(button(w, "PushButton_Close")->geometry(), QRect(289, 250, 80, 22));
}

// 3 yards are 9 feet, so 12 x 9 gives 108 sq.ft. The tape block is a heading, one row per input
// with its short unit, the result row and an empty row.
TEST_F(GeometryWindowTest, AreaOfTwelveFeetByThreeYardsInSquareFeet)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    calculate(w, {{"12", "Feet"}, {"3", "Yards"}}, "Sq.Feet");

    EXPECT_EQ(result(w), "108");
    EXPECT_EQ(newTapeRows(), (QStringList{"<RC2><B>Area Calculation...</B>", "<RC0><B>Length: </B>12 ft",
                                          "<RC0><B>Width: </B>3 yd", "<RC0><B>Result: </B>108 sq.ft", ""}));
    // A calculation stores each input's text and each menu's row: Feet is row 1, Yards row 2, and
    // Sq.Feet row 1 of the result menu.
    EXPECT_EQ(pref("AreaLength"), "12");
    EXPECT_EQ(pref("AreaWidth"), "3");
    EXPECT_EQ(pref("AreaLengthList"), "1");
    EXPECT_EQ(pref("AreaWidthList"), "2");
    EXPECT_EQ(pref("AreaResultList"), "1");
    screenshot(w, "area_108");
    screenshot(main, "area_tape");
}

// 10 ft x 10 ft x 4 in is 10 x 10 x 1/3 = 33.33 cu.ft, and dividing by 27 gives 1.2346 cu.yd,
// shown to four decimals.
TEST_F(GeometryWindowTest, VolumeOfTenFeetByTenFeetByFourInchesInCubicYards)
{
    Window_Volume* w = openVolume();
    ASSERT_NE(w, nullptr);
    type(field(w, "TextField_Length"), "10");
    choose(menu(w, "PopupMenu1"), "Feet");
    type(field(w, "TextField_Width"), "10");
    choose(menu(w, "PopupMenu2"), "Feet");
    choose(menu(w, "PopupMenu4"), "Cu.Yards");
    // Return presses Calculate.
    type(field(w, "TextField_Depth"), "4", false);
    QTest::keyClick(field(w, "TextField_Depth"), Qt::Key_Return);

    EXPECT_EQ(result(w), "1.2346");
    EXPECT_EQ(newTapeRows(),
              (QStringList{"<RC2><B>Volume Calculation...</B>", "<RC0><B>Length: </B>10 ft", "<RC0><B>Width: </B>10 ft",
                           "<RC0><B>Depth: </B>4 in", "<RC0><B>Result: </B>1.2346 cu.yd", ""}));
    EXPECT_EQ(pref("VolumeDepth"), "4");
    screenshot(w, "volume_1_2346");
}

// Each case picks its system first, so the unit menus hold that system's names before its rows are
// chosen.
TEST_F(GeometryWindowTest, ResultsAcrossUnits)
{
    struct Case {
        bool volume;
        bool metric;
        QStringList inputs;
        QList<const char*> units;
        const char* resultUnit;
        const char* shown;
        const char* suffix;
    };
    // A square mile is 63,360 x 63,360 = 4,014,489,600 sq.in, and a cubic mile is 63,360 cubed =
    // 254,358,061,056,000 cu.in. 2 m x 50 cm gives 1 sq.m. Grouping commas appear in both the
    // label and the tape, and a negative input is calculated, unlike a zero one.
    const Case cases[] = {
        {false, true, {"2", "50"}, {"Meters", "Centimeters"}, "Sq.Meters", "1", " sq.m"},
        {false, false, {"1", "1"}, {"Miles", "Miles"}, "Sq.Inches", "4,014,489,600", " sq.in"},
        {false, false, {"1", "1"}, {"Miles", "Miles"}, "Sq.Miles", "1", " sq.mi"},
        // the length is re-formatted to four decimals first
        {false, false, {"1.00004", "10000"}, {"Inches", "Inches"}, "Sq.Inches", "10,000", " sq.in"},
        {false, false, {"-2", "3"}, {"Feet", "Feet"}, "Sq.Feet", "-6", " sq.ft"},
        {true, true, {"1", "1", "1"}, {"Meters", "Meters", "Meters"}, "Cu.Meters", "1", " cu.m"},
        {true, true, {"1", "1", "1"}, {"Meters", "Meters", "Meters"}, "Cu.Centimeters", "1,000,000", " cu.cm"},
        {true, false, {"1", "1", "1"}, {"Miles", "Miles", "Miles"}, "Cu.Inches", "254,358,061,056,000", " cu.in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Both window types derive from GeometryWindow, and the conditional needs one common
        // pointer type, hence the cast on one branch.
        GeometryWindow* w = c.volume ? static_cast<GeometryWindow*>(openVolume()) : openArea();
        ASSERT_NE(w, nullptr);
        click(c.metric ? radio(w, "RadioButton2") : radio(w, "RadioButton1"));
        QList<Input> inputs;
        for (int i = 0; i < c.inputs.size(); ++i)
            inputs.append({c.inputs.at(i), c.units.at(i)});
        calculate(w, inputs, c.resultUnit);
        EXPECT_EQ(result(w), QString::fromUtf8(c.shown));
        const QStringList rows = newTapeRows();
        ASSERT_GE(rows.size(), 2);
        // The last row of a block is empty, so the result row is the one before it.
        EXPECT_EQ(rows.at(rows.size() - 2), "<RC0><B>Result: </B>" + QString::fromUtf8(c.shown) + c.suffix);
        // The window is closed and its deferred deletion run, so the next case's opening creates a
        // new window instead of showing this one. That new window restores the inputs this case
        // stored, which the next case then types over.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Row 1 of the length, width and result menus is Feet, Feet and Sq.Feet, so the restored 12 x 10
// gives 120 at once.
TEST_F(GeometryWindowTest, OpeningRestoresTheStoredSettingsAndRecalculatesSilently)
{
    setPref("AreaStandard", "True");
    setPref("AreaLengthList", "1");
    setPref("AreaWidthList", "1");
    setPref("AreaResultList", "1");
    setPref("AreaLength", "12");
    setPref("AreaWidth", "10");
    const Prefs before = allPrefs();
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(menu(w, "PopupMenu1")->currentText(), "Feet");
    EXPECT_EQ(menu(w, "PopupMenu3")->currentText(), "Sq.Feet");
    EXPECT_EQ(field(w, "TextField_Length")->text(), "12");
    EXPECT_EQ(result(w), "120");
    // After the restore, the length field has the focus with its text selected, ready to be typed
    // over.
    EXPECT_EQ(field(w, "TextField_Length")->selectedText(), "12");
    // The opening's calculation is silent: it adds no tape block and, by the prefs comparison,
    // writes nothing, not even the values it just read.
    EXPECT_TRUE(newTapeRows().isEmpty());
    EXPECT_EQ(allPrefs(), before);

    // The next click writes the block.
    click(button(w, "PushButton_Calculate"));
    // The silent state ends with the opening, so this first user click writes the full five-row
    // block.
    EXPECT_EQ(newTapeRows().size(), 5);
}

TEST_F(GeometryWindowTest, OpeningTheVolumeWindowRestoresItsResult)
{
    setPref("VolumeLengthList", "1");
    setPref("VolumeWidthList", "1");
    // Depth row 0 is Inches and result row 2 is Cu.Yards, the same 10 ft x 10 ft x 4 in case as
    // above. With no VolumeStandard row, the standard system is used.
    setPref("VolumeDepthList", "0");
    setPref("VolumeResultList", "2");
    setPref("VolumeLength", "10");
    setPref("VolumeWidth", "10");
    setPref("VolumeDepth", "4");
    const Prefs before = allPrefs();
    Window_Volume* w = openVolume();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(result(w), "1.2346");
    EXPECT_TRUE(newTapeRows().isEmpty());
    EXPECT_EQ(allPrefs(), before);
}

// Prefs carry over from case to case, and each case overwrites only these two keys. A fractional
// row is cut to its whole part (2.9 gives Yards, row 2), text reads as row 0, and a row outside
// the menu leaves no row selected. Lowercase "false" also selects the metric system. With no
// result row stored, the result menu shows row 0.
TEST_F(GeometryWindowTest, StoredRowsAndSystems)
{
    struct Case {
        const char* standard;
        const char* lengthRow;
        const char* lengthShown;   // "" for no row selected
        const char* resultShown;
    };
    const Case cases[] = {
        {"False", "1", "Centimeters", "Sq.Millimeters"},
        {"True", "2.9", "Yards", "Sq.Inches"},
        {"True", "abc", "Inches", "Sq.Inches"},
        {"True", "-1", "", "Sq.Inches"},
        {"True", "7", "", "Sq.Inches"},
        {"false", "0", "Millimeters", "Sq.Millimeters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lengthRow);
        setPref("AreaStandard", c.standard);
        setPref("AreaLengthList", c.lengthRow);
        const Prefs before = allPrefs();
        Window_Area* w = openArea();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(menu(w, "PopupMenu1")->currentText(), QString::fromLatin1(c.lengthShown));
        EXPECT_EQ(menu(w, "PopupMenu3")->currentText(), QString::fromLatin1(c.resultShown));
        EXPECT_EQ(allPrefs(), before);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(GeometryWindowTest, AMenuWithoutARowCalculatesWithoutAFactorAndGetsRowZeroOnASwitch)
{
    // -1 leaves the length menu without a row (index -1). The length is then used without a
    // factor, 2 x 3 = 6, and its tape row carries no unit.
    setPref("AreaLengthList", "-1");
    setPref("AreaLength", "2");
    setPref("AreaWidth", "3");
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(menu(w, "PopupMenu1")->currentIndex(), -1);
    EXPECT_EQ(result(w), "6");
    click(button(w, "PushButton_Calculate"));
    EXPECT_EQ(newTapeRows().at(1), "<RC0><B>Length: </B>2");

    // A system switch replaces the menu's rows. A menu without a row gets row 0, and that row is
    // stored at once.
    click(radio(w, "RadioButton2"));
    EXPECT_EQ(menu(w, "PopupMenu1")->currentText(), "Millimeters");
    EXPECT_EQ(pref("AreaLengthList"), "0");
}

TEST_F(GeometryWindowTest, SwitchingTheSystemKeepsRowsStoresAtOnceAndRecalculatesSilently)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    // 3 ft x 1 yd is 36 in x 36 in = 1,296 sq.in.
    calculate(w, {{"3", "Feet"}, {"1", "Yards"}}, "Sq.Inches");
    EXPECT_EQ(result(w), "1,296");
    const int rows = newTapeRows().size();

    // Each menu keeps its row index across the switch: Feet at row 1 becomes Centimeters, Yards at
    // row 2 becomes Meters, and Sq.Inches at row 0 becomes Sq.Millimeters.
    click(radio(w, "RadioButton2"));
    EXPECT_EQ(menu(w, "PopupMenu1")->currentText(), "Centimeters");
    EXPECT_EQ(menu(w, "PopupMenu2")->currentText(), "Meters");
    EXPECT_EQ(menu(w, "PopupMenu3")->currentText(), "Sq.Millimeters");
    EXPECT_EQ(pref("AreaStandard"), "False");
    EXPECT_EQ(pref("AreaLengthList"), "1");
    // The numbers stay; only their units change: 30 mm x 1000 mm.
    EXPECT_EQ(result(w), "30,000");
    // The switch's recalculation is silent and adds no tape rows.
    EXPECT_EQ(newTapeRows().size(), rows);

    click(radio(w, "RadioButton1"));
    EXPECT_EQ(rowsOf(menu(w, "PopupMenu2")), (QStringList{"Inches", "Feet", "Yards", "Miles"}));
    EXPECT_EQ(menu(w, "PopupMenu2")->currentText(), "Yards");
    EXPECT_EQ(pref("AreaStandard"), "True");

    // Another unit leaves the result until the next calculation, which is
    // the user's again and writes its block.
    choose(menu(w, "PopupMenu3"), "Sq.Feet");
    EXPECT_EQ(result(w), "1,296");
    // Choosing a result unit stores its row at once, without a calculation.
    EXPECT_EQ(pref("AreaResultList"), "1");
    click(button(w, "PushButton_Calculate"));
    // 3 ft x 3 ft = 9 sq.ft.
    EXPECT_EQ(result(w), "9");
    EXPECT_EQ(newTapeRows().size(), rows + 5);
}

// An input that reads as zero stops the calculation; here that is text, a literal 0 and an empty
// field.
TEST_F(GeometryWindowTest, AZeroInputTakesTheFocusAndCalculatesNothing)
{
    Window_Volume* w = openVolume();
    ASSERT_NE(w, nullptr);
    // The units stay at their first rows, so 2 x 3 x 4 gives 24.
    calculate(w, {{"2"}, {"3"}, {"4"}});
    ASSERT_EQ(result(w), "24");
    const int rows = newTapeRows().size();

    struct Case {
        const char *length, *width, *depth;
        int focused;
    };
    // Each case sets all three fields again, and focused is the index of the field that should end
    // with the focus, 0 for length to 2 for depth.
    for (const Case& c : {Case{"abc", "3", "4", 0}, Case{"2", "0", "4", 1}, Case{"2", "3", "", 2}}) {
        calculate(w, {{c.length}, {c.width}, {c.depth}});
        // The focus change is checked only after pending events are handled.
        QCoreApplication::processEvents();
        QLineEdit* field = inputFields(w).at(c.focused);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->selectedText(), field->text());
        EXPECT_EQ(result(w), "24");
        EXPECT_EQ(newTapeRows().size(), rows);
        // Fields before the failing one hold their typed text in the store, while the failing
        // field's key reads empty.
        EXPECT_EQ(pref("VolumeLength"), c.focused == 0 ? "" : "2");
        EXPECT_EQ(pref("VolumeWidth"), c.focused == 1 ? "" : "3");
    }
}

// Clear writes "0" into both inputs and stores it, but empties the result and writes no tape.
TEST_F(GeometryWindowTest, ClearSetsTheInputsToZeroAndStoresThem)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    calculate(w, {{"5"}, {"6"}});
    const int rows = newTapeRows().size();

    click(button(w, "PushButton_Clear"));
    EXPECT_EQ(field(w, "TextField_Length")->text(), "0");
    EXPECT_EQ(field(w, "TextField_Width")->text(), "0");
    EXPECT_EQ(result(w), "");
    EXPECT_EQ(pref("AreaLength"), "0");
    EXPECT_EQ(pref("AreaWidth"), "0");
    EXPECT_EQ(QApplication::focusWidget(), field(w, "TextField_Length"));
    EXPECT_EQ(newTapeRows().size(), rows);

    // Calculating the cleared zeros stops at the length, so the focus returns there and no block
    // is written.
    click(button(w, "PushButton_Calculate"));
    EXPECT_EQ(QApplication::focusWidget(), field(w, "TextField_Length"));
    EXPECT_EQ(newTapeRows().size(), rows);
}

TEST_F(GeometryWindowTest, CloseAndEscapeEndTheWindowAndTheNextOpeningRestoresIt)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    calculate(w, {{"7"}, {"8"}});
    type(field(w, "TextField_Length"), "9");   // not calculated: not stored
    const Prefs before = allPrefs();
    // The guarded pointer turns null once the window is deleted, which shows that Close destroys
    // the window rather than hiding it.
    QPointer<Window_Area> first(w);
    click(button(w, "PushButton_Close"));
    // Deletion is deferred, so the posted deletions are run before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(allPrefs(), before);

    w = openArea();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(field(w, "TextField_Length")->text(), "7");
    // The reopened window restores the last calculated inputs, 7 and 8, not the typed 9, and
    // recalculates 7 x 8 = 56.
    EXPECT_EQ(result(w), "56");

    // Escape in a field ends the window the same way as Close.
    QTest::keyClick(field(w, "TextField_Length"), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window_Area::existing(), nullptr);
}

// A second press while the window exists returns the same object and restores it from minimised,
// without reloading the stored text over the typed 42.
TEST_F(GeometryWindowTest, ASecondPressShowsTheSameWindowAsItIs)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    type(field(w, "TextField_Length"), "42", false);
    w->showMinimized();
    EXPECT_EQ(openArea(), w);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(field(w, "TextField_Length")->text(), "42");
}

TEST_F(GeometryWindowTest, AWindowFloatsWhenItOpensWhileTheMainWindowFloats)
{
    // Clicks the main window's pin key only when its state differs, then asserts that the wanted
    // state was reached.
    auto setPin = [this](bool pressed) {
        if (control(main, "ZQ_CalcButton_TopMost")->Pressed() != pressed)
            control(main, "ZQ_CalcButton_TopMost")->ProcessClick(ZQ_CalcButton::ClickOrigin::User);
        ASSERT_EQ(control(main, "ZQ_CalcButton_TopMost")->Pressed(), pressed);
    };
    // A window floats when its flags hold Qt::WindowStaysOnTopHint.
    auto floats = [](QWidget* w) { return bool(w->windowFlags() & Qt::WindowStaysOnTopHint); };

    // The floating flag is taken once, when a window opens. Changing the pin afterwards leaves
    // both open windows as they were.
    setPin(true);
    Window_Area* area = openArea();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(floats(area));
    setPin(false);
    EXPECT_TRUE(floats(area));

    Window_Volume* volume = openVolume();
    ASSERT_NE(volume, nullptr);
    EXPECT_FALSE(floats(volume));
    setPin(true);
    EXPECT_FALSE(floats(volume));
}

TEST_F(GeometryWindowTest, MinimisingTheMainWindowMinimisesOpenCalculatorsOnly)
{
    // Only the open volume window follows the main window into the minimised state. Minimising
    // creates no area window.
    Window_Volume* w = openVolume();
    ASSERT_NE(w, nullptr);
    main->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isMinimized());
    EXPECT_EQ(Window_Area::existing(), nullptr);
}

// A class of the test's own that throws from the preference store's message box.
class ThrowingDialogs : public ScriptedDialogService {
public:
    // Turns any message box into a std::runtime_error that carries the box's text.
    void messageBox(const QString& text, QWidget*) override { throw std::runtime_error(text.toStdString()); }
};

// A change of system recalculates silently.  When that calculation ends in
// an exception (storing the length fails, and the message box throws), the
// next Calculate is still the user's and writes its block.
TEST_F(GeometryWindowTest, ACalculationThatThrowsStillEndsItsSilentRun)
{
    Window_Area* w = openArea();
    ASSERT_NE(w, nullptr);
    type(field(w, "TextField_Length"), "2");
    type(field(w, "TextField_Width"), "3");
    // From here on, any message box throws.
    DialogService::install(std::make_unique<ThrowingDialogs>());
    Database& db = App::instance().DB;
    // The triggers abort every insert and update of the key AREALENGTH in Prefs, so storing the
    // length fails during the switch's silent recalculation.
    for (const char* change : {"INSERT", "UPDATE"})
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER no_length_%1 BEFORE %1 ON Prefs WHEN NEW.Key = "
                                           "'AREALENGTH' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                .arg(QLatin1String(change))));
    const int rows = newTapeRows().size();
    click(radio(w, "RadioButton2"));
    // The system is stored even though the later store of the length fails.
    EXPECT_EQ(pref("AreaStandard"), "False");
    EXPECT_EQ(newTapeRows().size(), rows);

    for (const char* change : {"INSERT", "UPDATE"})
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TRIGGER no_length_%1").arg(QLatin1String(change))));
    // With the triggers gone, a recording service replaces the throwing one, and the fixture's
    // dialogs pointer follows it.
    dialogs = &RecordingDialogService::installNew();
    click(button(w, "PushButton_Calculate"));
    // Five new rows show that the silent state was reset despite the exception.
    EXPECT_EQ(newTapeRows().size(), rows + 5);
}
