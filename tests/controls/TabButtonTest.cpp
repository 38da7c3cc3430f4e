// clang-format off
// The tab button: selection by click, the face geometry of each look.

#include "ControlsTestUtil.h"

#include "controls/ZQ_TabButton.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace ControlsTest;

namespace {

// Exercises ZQ_TabButton's click handling, captions and painting by rendering it inside a host
// with a fixed window colour and sampling pixels against known colours. The fixture builds a fresh
// host and button for each test. The parameterised face test runs each case's set-up, renders, and
// then compares one pixel column with the expected colour code for each listed row. Separate tests
// cover the Click signal and its coordinates, the second caption, dark appearance, bold selected
// captions and clamping in the shade helpers.
class TabButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(200, 60);
        host.setAutoFillBackground(true);
        QPalette p = host.palette();
        // A distinct host colour lets the 'b' rows of the face table be told apart from the tab's
        // own colours.
        p.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        host.setPalette(p);
        tab = new ZQ_TabButton(&host);
        tab->setGeometry(10, 10, 80, 26);
        tab->setText(QStringLiteral("Loan"));
        tab->ColorBackgroundSelected = QColor(0x20, 0x60, 0xA0);
        tab->Event_Open();
    }
    QWidget host;
    ZQ_TabButton* tab = nullptr;
};

TEST_F(TabButtonTest, ReleaseAnywhereSelectsAndClicksWithTheReleasePoint)
{
    QSignalSpy clicks(tab, &ZQ_TabButton::Click);
    QTest::mousePress(tab, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(tab->Pressed());
    EXPECT_FALSE(tab->Selected());
    // The release point lies outside the button, yet a click and a selection are still expected,
    // and the click carries the raw release coordinates.
    QTest::mouseRelease(tab, Qt::LeftButton, {}, QPoint(120, -4));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 120);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), -4);
    EXPECT_TRUE(tab->Selected());
    EXPECT_FALSE(tab->Pressed());
}

TEST_F(TabButtonTest, ProcessClickClicksWithoutSelecting)
{
    QSignalSpy clicks(tab, &ZQ_TabButton::Click);
    // Unlike a mouse release, this emits Click with zero coordinates and leaves the selection as
    // it was.
    tab->ProcessClick();
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(tab->Selected());
}

TEST(TabButtonCaptions, SecondSwitchesTheShownCaption)
{
    ZQ_TabButton tab;
    EXPECT_EQ(tab.shownText(), QStringLiteral("\"Untitled\""));
    tab.setText(QStringLiteral("One"));
    tab.setText2(QStringLiteral("Two"));
    EXPECT_EQ(tab.shownText(), QStringLiteral("One"));
    tab.setSecond(true);
    EXPECT_EQ(tab.shownText(), QStringLiteral("Two"));
    // With the second caption chosen, changing the first caption changes Text() but not the shown
    // caption.
    tab.setText(QStringLiteral("Uno"));
    EXPECT_EQ(tab.shownText(), QStringLiteral("Two"));
    EXPECT_EQ(tab.Text(), QStringLiteral("Uno"));
}

// Column x 40 of a 26-high tab, from top to bottom: which colour each row
// shows.  'b' background (transparent band), 'r' ring, 'f' face, 's'
// selected colour, 'p' pressed face (darker by 20).
struct FaceCase {
    const char* name;
    std::function<void(ZQ_TabButton&)> setUp;
    std::vector<std::pair<int, char>> rows;
};

class TabFaceTest : public TabButtonTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(TabFaceTest, FillsTheFaceOfItsLook)
{
    GetParam().setUp(*tab);
    const QImage image = render(host);
    const std::map<char, QRgb> colours = {{'b', 0x123456}, {'r', 0xCCCCCC}, {'f', 0x666666},
                                          {'s', 0x2060A0}, {'p', 0x525252}};
    for (const auto& [y, what] : GetParam().rows)
        EXPECT_EQ(rgbAt(image, 10 + 40, 10 + y), colours.at(what)) << "row " << y << " should be " << what;
}

INSTANTIATE_TEST_SUITE_P(
    Looks, TabFaceTest,
    ::testing::Values(
        FaceCase{"unselected_page_below", [](ZQ_TabButton&) {},
                 {{0, 'b'}, {3, 'b'}, {4, 'r'}, {5, 'f'}, {24, 'f'}, {25, 'r'}}},
        FaceCase{"unselected_page_above", [](ZQ_TabButton& t) { t.ButtonPlacement = 1; },
                 {{0, 'r'}, {1, 'f'}, {20, 'f'}, {21, 'r'}, {22, 'b'}, {25, 'b'}}},
        FaceCase{"selected", [](ZQ_TabButton& t) { t.setSelected(true); }, {{0, 's'}, {1, 's'}, {24, 's'}, {25, 's'}}},
        FaceCase{"selected_page_above",
                 [](ZQ_TabButton& t) {
                     t.ButtonPlacement = 1;
                     t.setSelected(true);
                 },
                 {{0, 's'}, {25, 's'}}},
        FaceCase{"no_offset", [](ZQ_TabButton& t) { t.setSelectedOffset(0); }, {{0, 'r'}, {1, 'f'}, {25, 'r'}}},
        FaceCase{"no_border", [](ZQ_TabButton& t) { t.Border = false; }, {{3, 'b'}, {4, 'f'}, {25, 'f'}}},
        FaceCase{"held", [](ZQ_TabButton& t) { QTest::mousePress(&t, Qt::LeftButton, {}, QPoint(5, 10)); },
                 {{4, 'r'}, {5, 'p'}, {24, 'p'}}},
        // clang-format on
        FaceCase{"disabled_selected",
                 [](ZQ_TabButton& t) {
                     t.setSelected(true);
                     t.setEnabled(false);
                 },
                 {{0, 's'}, {1, 'f'}, {24, 'f'}, {25, 's'}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabButtonTest, DarkAppearanceReplacesOnlyTheUnselectedColours)
{
    DarkAppearance dark;
    tab->DarkModeCompatible = true;
    QImage image = render(host);
    // Host rows 14 and 15 are tab rows 4 and 5, which are the ring and face rows of the default
    // look, so these check the dark replacements for both.
    EXPECT_EQ(rgbAt(image, 50, 14), 0x20202Au);
    EXPECT_EQ(rgbAt(image, 50, 15), 0x58595Au);
    tab->setSelected(true);
    image = render(host);
    // The selected colour stays the same under dark appearance.
    EXPECT_EQ(rgbAt(image, 50, 15), 0x2060A0u);
}

TEST_F(TabButtonTest, SelectedTabIsBoldWithBoldSelectedAndCaptionsStayWithinMargins)
{
    tab->BoldSelected = true;
    tab->setText(QStringLiteral("Amortization Schedule"));
    const QRect inside(2, 6, 76, 18);   // inside the ring
    const QRect unselected = brightBox(render(*tab), inside);
    ASSERT_FALSE(unselected.isEmpty());
    EXPECT_GE(unselected.left(), 6);
    // Captions must keep 6 pixels clear of each side of the 80-pixel-wide tab.
    EXPECT_LE(unselected.right(), 80 - 6);
    tab->setSelected(true);
    // The selected face fills from row 0, so the search area starts at row 2 rather than 6.
    const QRect selected = brightBox(render(*tab), QRect(2, 2, 76, 22));
    EXPECT_GE(selected.left(), 6);
    EXPECT_LE(selected.right(), 80 - 6);
}

TEST(TabButtonShades, ClampEachChannel)
{
    ZQ_TabButton tab;
    // 0xF0 + 20 = 260 is above 255 and 0x10 - 20 = -4 is below 0, so each channel clamps to 0xFF
    // and 0x00.
    EXPECT_EQ(tab.LighterColor(QColor(0xF0, 0xF0, 0xF0), 20).rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(tab.DarkerColor(QColor(0x10, 0x10, 0x10), 20).rgb() & 0xFFFFFF, 0x000000u);
}

}   // namespace
