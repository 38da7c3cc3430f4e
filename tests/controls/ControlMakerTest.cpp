// Creating controls at their designed bounds, and the look helpers.

#include "controls/ControlMaker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TEST(ControlMaker, PlacesNamesAndRecordsControlsInCreationOrder)
{
    QWidget window;
    window.resize(300, 200);
    EdgeLocks locks;
    QList<QObject*> controls;
    ControlMaker make(&window, &locks, &controls);

    // The panel is placed at its designed bounds directly, because it is a child of the window
    // itself.
    auto* panel = make.control<QWidget>(&window, "Panel", {20, 30, 200, 100});
    // Bounds are designed in window coordinates, also inside the panel.
    auto* button = make.control<QPushButton>(panel, "PushButton_OK", {40, 50, 80, 22}, QStringLiteral("OK"));
    // add() takes an object that is not a widget and has no bounds, and names and records it like
    // the widgets.
    auto* timer = make.add(new QTimer(&window), "Timer_Main");
    QLabel* label = make.label(&window, "Label1", {5, 5, 60, 20}, QStringLiteral("Tax"));
    QCheckBox* box = make.checkBox(panel, "CheckBox_Dec", {25, 35, 58, 20}, QStringLiteral("Dec"));
    QLineEdit* field = make.lineEdit(&window, "TextField_Rate", {191, 60, 50, 22});

    EXPECT_EQ(panel->geometry(), QRect(20, 30, 200, 100));
    EXPECT_EQ(button->parentWidget(), panel);
    // The button was designed at (40, 50) in window coordinates and the panel sits at (20, 30), so
    // the expected geometry inside the panel is (40 - 20, 50 - 30) = (20, 20).
    EXPECT_EQ(button->geometry(), QRect(20, 20, 80, 22));
    EXPECT_EQ(button->text(), "OK");
    // The check box follows the same rule: (25 - 20, 35 - 30) = (5, 5) inside the panel.
    EXPECT_EQ(box->geometry(), QRect(5, 5, 58, 20));
    EXPECT_EQ(box->text(), "Dec");
    EXPECT_EQ(label->text(), "Tax");
    EXPECT_EQ(field->geometry(), QRect(191, 60, 50, 22));
    EXPECT_EQ(button->objectName(), "PushButton_OK");
    EXPECT_EQ(timer->objectName(), "Timer_Main");
    // The list holds every control, the timer included, in exactly the order the maker calls were
    // made.
    EXPECT_EQ(controls, (QList<QObject*>{panel, button, timer, label, box, field}));

    // Widgets start locked to the left and top edges; lock() replaces that.
    EXPECT_EQ(locks.locks(button), EdgeLocks::LockLeft | EdgeLocks::LockTop);
    make.lock(button, EdgeLocks::LockRight | EdgeLocks::LockBottom);
    EXPECT_EQ(locks.locks(button), EdgeLocks::LockRight | EdgeLocks::LockBottom);
    // The designed size of 300 x 200 is captured before apply(), so that the resize to 340 wide is
    // measured against that size.
    locks.captureDesign(&window, window.size());
    locks.apply(&window, QSize(340, 200));
    EXPECT_EQ(panel->geometry(), QRect(20, 30, 200, 100));   // locked left and top: unmoved
}

TEST(ControlMaker, WorksWithoutLocksOrList)
{
    QWidget dialog;
    // Only the parent is given here, so the maker has no edge locks and no list to fill.
    ControlMaker make(&dialog);
    QLabel* label = make.label(&dialog, "Label8", {54, 6, 216, 32}, QStringLiteral("Abacor Settings"));
    make.lock(label, EdgeLocks::LockRight);   // nothing to lock: no effect
    // Both the geometry and the name match a maker that has locks and a list, and lock() leaves
    // the bounds as they were.
    EXPECT_EQ(label->geometry(), QRect(54, 6, 216, 32));
    EXPECT_EQ(label->objectName(), "Label8");
}

TEST(ControlLooks, ColoursAndPixelFonts)
{
    // rgb() reads a 0xRRGGBB value: 0xD4D36B splits into red 0xD4, green 0xD3 and blue 0x6B.
    EXPECT_EQ(ControlLooks::rgb(0xD4D36B), QColor(0xD4, 0xD3, 0x6B));
    EXPECT_EQ(ControlLooks::rgb(0x000000), QColor(Qt::black));

    QLabel label;
    ControlLooks::setFontPixels(&label, 22, true);
    EXPECT_EQ(label.font().pixelSize(), 22);
    EXPECT_TRUE(label.font().bold());
    ControlLooks::setFontPixels(&label, 0, false);   // 0 keeps the size
    EXPECT_EQ(label.font().pixelSize(), 22);
    // A zero size still applies the bold flag, so bold can be switched off without changing the
    // pixel size.
    EXPECT_FALSE(label.font().bold());

    ControlLooks::setTextColor(&label, QColor(0x99, 0x99, 0x99));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x99, 0x99, 0x99));
    ControlLooks::setBackground(&label, QColor(0xE4, 0xE4, 0xE4));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0xE4, 0xE4, 0xE4));
    // A QLabel paints the palette's Window colour only when it fills its background, so the test
    // expects setBackground() to turn that fill on as well.
    EXPECT_TRUE(label.autoFillBackground());
}
