// The calculator key: clicks from the mouse and from code, the captions,
// and what each look paints.

#include "ControlsTestUtil.h"

#include "controls/ControlPaint.h"
#include "controls/ZQ_CalcButton.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace ControlsTest;
using Origin = ZQ_CalcButton::ClickOrigin;

namespace {

class CalcButtonTest : public ::testing::Test {
protected:
    // Each test gets a 60 x 40 key at 10,10 on a 200 x 100 host with the caption 8, opened through
    // Event_Open before the test acts.
    void SetUp() override
    {
        host.resize(200, 100);
        key = new ZQ_CalcButton(&host);
        key->setGeometry(10, 10, 60, 40);
        key->setText(QStringLiteral("8"));
        key->Event_Open();
    }

    // The host is the key's Qt parent, so the key is deleted along with the fixture.
    QWidget host;
    ZQ_CalcButton* key = nullptr;
};

TEST_F(CalcButtonTest, PressAndReleaseInsideRaisesOneUserClickAtTheReleasePoint)
{
    QSignalSpy clicks(key, &ZQ_CalcButton::Click);
    QSignalSpy downs(key, &ZQ_CalcButton::MouseDown);
    QSignalSpy ups(key, &ZQ_CalcButton::MouseUp);

    // The press alone shows the pressed look and raises no Click. Click comes on release and
    // carries the release point 25,18, not the press point, with the origin User.
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_TRUE(key->isPressedLook());
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseRelease(key, Qt::LeftButton, {}, QPoint(25, 18));

    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 25);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 18);
    EXPECT_EQ(clicks.at(0).at(2).value<Origin>(), Origin::User);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(ups.count(), 1);
    EXPECT_FALSE(key->isPressedLook());
    // After release the pointer still counts as over the key, so the hover look takes over from
    // the pressed look.
    EXPECT_TRUE(key->isHoverLook());
}

TEST_F(CalcButtonTest, DraggingOffAndReleasingStillClicksWithTheOutsidePoint)
{
    QSignalSpy clicks(key, &ZQ_CalcButton::Click);
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(20, 15));
    // A release far outside the key still clicks and reports the outside point -7,55. The hover
    // look stays until unhover.
    QTest::mouseRelease(key, Qt::LeftButton, {}, QPoint(-7, 55));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), -7);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 55);
    EXPECT_TRUE(key->isHoverLook());
    unhover(*key);
    EXPECT_FALSE(key->isHoverLook());
}

TEST_F(CalcButtonTest, ADoubleClickPressesTheKeyTwice)
{
    host.show();
    QSignalSpy clicks(key, &ZQ_CalcButton::Click);
    // Through the window system: press, release, press (a double click), release.
    QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(30, 25));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(CalcButtonTest, OnlyTheLeftButtonClicks)
{
    QSignalSpy clicks(key, &ZQ_CalcButton::Click);
    QTest::mouseClick(key, Qt::RightButton, {}, QPoint(20, 15));
    EXPECT_EQ(clicks.count(), 0);
}

class ProcessClickTest : public CalcButtonTest, public ::testing::WithParamInterface<Origin> {};

// ProcessClick raises one Click at 0,0 with the given origin and leaves the rendered image
// unchanged, so a click from code shows no pressed look.
TEST_P(ProcessClickTest, RaisesOneClickAtOriginWithTheGivenOriginAndKeepsTheLook)
{
    QSignalSpy clicks(key, &ZQ_CalcButton::Click);
    const QImage before = render(*key);
    key->ProcessClick(GetParam());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 0);
    EXPECT_EQ(clicks.at(0).at(2).value<Origin>(), GetParam());
    EXPECT_EQ(render(*key), before);
}

INSTANTIATE_TEST_SUITE_P(Origins, ProcessClickTest, ::testing::Values(Origin::User, Origin::Program));

TEST(CalcButtonCaptions, SettersKeepTheShownCaptionInStep)
{
    ZQ_CalcButton key;
    // A new key's three caption getters all give the word Untitled in quotes.
    EXPECT_EQ(key.Text(), QStringLiteral("\"Untitled\""));
    EXPECT_EQ(key.Text2(), QStringLiteral("\"Untitled\""));
    EXPECT_EQ(key.shownText(), QStringLiteral("\"Untitled\""));

    struct Step {
        std::function<void(ZQ_CalcButton&)> act;
        QString text, text2, shown;
    };
    // The steps run in order on one key. shownText follows Text while Second is off and Text2
    // while it is on. Setting the caption that is not shown changes only its own getter, as in the
    // MR and E steps.
    const std::vector<Step> steps = {
        {[](ZQ_CalcButton& k) { k.setSecond(true); }, "\"Untitled\"", "\"Untitled\"", "\"Untitled\""},
        {[](ZQ_CalcButton& k) { k.setText("MR"); }, "MR", "\"Untitled\"", "\"Untitled\""},
        {[](ZQ_CalcButton& k) { k.setText2("D"); }, "MR", "D", "D"},
        {[](ZQ_CalcButton& k) { k.setSecond(false); }, "MR", "D", "MR"},
        {[](ZQ_CalcButton& k) { k.setText2("E"); }, "MR", "E", "MR"},
        {[](ZQ_CalcButton& k) { k.setSecond(true); }, "MR", "E", "E"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].act(key);
        EXPECT_EQ(key.Text(), steps[i].text) << "step " << i;
        EXPECT_EQ(key.Text2(), steps[i].text2) << "step " << i;
        EXPECT_EQ(key.shownText(), steps[i].shown) << "step " << i;
    }
}

TEST_F(CalcButtonTest, LabelKeysRaiseMouseEventsButNeverLookPressedOrHovered)
{
    // A label key still raises mouse events and Click, but pressing, hovering and setPressed all
    // leave the painted image as it was.
    key->Label = true;
    QSignalSpy clicks(key, &ZQ_CalcButton::Click);
    const QImage plain = render(*key);
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(render(*key), plain);
    QTest::mouseRelease(key, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    hover(*key);
    key->setPressed(true);
    EXPECT_EQ(render(*key), plain);
}

TEST_F(CalcButtonTest, LatchOnADisabledKeyShowsOnceEnabled)
{
    // setPressed on a disabled key is kept, since Pressed() is true, but the face stays 0x666666.
    // The pressed 0x3E3E3E shows only once the key is enabled.
    key->setEnabled(false);
    key->setPressed(true);
    EXPECT_TRUE(key->Pressed());
    EXPECT_FALSE(key->isPressedLook());
    EXPECT_EQ(rgbAt(render(*key), 4, 4), 0x666666u);
    key->setEnabled(true);
    EXPECT_EQ(rgbAt(render(*key), 4, 4), 0x3E3E3Eu);
}

// Face colours by look, sampled inside the face of a default key.
struct FaceCase {
    const char* name;
    std::function<void(ZQ_CalcButton&)> setUp;
    // The colour expected at pixel 4,4, which lies inside the face of the default 60 x 40 key.
    QRgb face;
};

class KeyFaceTest : public CalcButtonTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(KeyFaceTest, PaintsTheFaceOfItsLook)
{
    GetParam().setUp(*key);
    EXPECT_EQ(rgbAt(render(*key), 4, 4), GetParam().face);
}

// Held and latched share the darker face. The hovered colours match LighterColor by 20 in the
// ColourShades rows; for the own colour, red and blue clamp at 0xFF. A key disabled after hovering
// paints the plain face.
INSTANTIATE_TEST_SUITE_P(Looks, KeyFaceTest,
                         ::testing::Values(FaceCase{"plain", [](ZQ_CalcButton&) {}, 0x666666},
                                           FaceCase{"held",
                                                    [](ZQ_CalcButton& k) {
                                                        QTest::mousePress(&k, Qt::LeftButton, {}, QPoint(9, 9));
                                                    },
                                                    0x3E3E3E},
                                           FaceCase{"latched", [](ZQ_CalcButton& k) { k.setPressed(true); }, 0x3E3E3E},
                                           FaceCase{"hovered", [](ZQ_CalcButton& k) { hover(k); }, 0x7A7A7A},
                                           FaceCase{"disabled and hovered",
                                                    [](ZQ_CalcButton& k) {
                                                        hover(k);
                                                        k.setEnabled(false);
                                                    },
                                                    0x666666},
                                           FaceCase{"own colour hovered",
                                                    [](ZQ_CalcButton& k) {
                                                        k.ColorBackground = QColor(0xF0, 0x10, 0xFA);
                                                        hover(k);
                                                    },
                                                    0xFF24FF}),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so blanks
                             // become underscores.
                             QString n = QString::fromLatin1(info.param.name);
                             return n.replace(' ', '_').toStdString();
                         });

// Which edge pixels show the frame (#CCCCCC) and which the face, for a
// 60 x 40 key with square corners.
struct FrameCase {
    const char* name;
    std::function<void(ZQ_CalcButton&)> setUp;
    // Each field is the number of outer pixels on that side expected to be frame; only the outer
    // three are checked.
    int left, top, right, bottom;   // frame thickness showing on each side
};

class KeyFrameTest : public CalcButtonTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(KeyFrameTest, InsetsTheFaceByLook)
{
    const FrameCase& c = GetParam();
    c.setUp(*key);
    const QImage image = render(*key);
    // midY = 6 keeps the sampled row clear of the centred caption, and midX = 30 is the middle
    // column.
    const int W = 60, H = 40, midX = 30, midY = 6;   // clear of the caption
    auto isEdge = [&](int x, int y) { return rgbAt(image, x, y) == 0xCCCCCCu; };
    // Pixel i from an edge is frame exactly when i is below that side's thickness. For example,
    // shadowed right = 2 makes x = 59 and 58 frame and x = 57 face.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(isEdge(i, midY), i < c.left) << "left " << i;
        EXPECT_EQ(isEdge(midX, i), i < c.top) << "top " << i;
        EXPECT_EQ(isEdge(W - 1 - i, midY), i < c.right) << "right " << i;
        EXPECT_EQ(isEdge(midX, H - 1 - i), i < c.bottom) << "bottom " << i;
    }
}

// The shadow adds a second frame pixel at the right and bottom, and pressing moves it to the left
// and top. No shadow, disabled and label keys show one pixel all round; no border shows none.
INSTANTIATE_TEST_SUITE_P(
    Looks, KeyFrameTest,
    ::testing::Values(FrameCase{"shadowed", [](ZQ_CalcButton&) {}, 1, 1, 2, 2},
                      FrameCase{"pressed", [](ZQ_CalcButton& k) { k.setPressed(true); }, 2, 2, 1, 1},
                      FrameCase{"no_shadow", [](ZQ_CalcButton& k) { k.Shadow = false; }, 1, 1, 1, 1},
                      FrameCase{"disabled", [](ZQ_CalcButton& k) { k.setEnabled(false); }, 1, 1, 1, 1},
                      FrameCase{"label", [](ZQ_CalcButton& k) { k.Label = true; }, 1, 1, 1, 1},
                      FrameCase{"no_border", [](ZQ_CalcButton& k) { k.Border = false; }, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalcButtonTest, PressedCaptionMovesOnePixelRightAndDown)
{
    // The inside rectangle stays two pixels clear of the edges. The caption box found in the plain
    // render, moved by 1,1, must equal the one found in the pressed render.
    const QRect inside(2, 2, 56, 36);
    const QRect plain = brightBox(render(*key), inside);
    key->setPressed(true);
    const QRect pressed = brightBox(render(*key), inside);
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(pressed, plain.translated(1, 1));
}

TEST_F(CalcButtonTest, DisabledCaptionTakesADarkerShadeOfTheFace)
{
    key->setText(QStringLiteral("8888"));
    key->setEnabled(false);
    const QImage image = render(*key);
    EXPECT_TRUE(containsColour(image, 0x3E3E3E));
    // The disabled caption is painted in the face's darker shade 0x3E3E3E, so no bright caption
    // pixels are left inside.
    EXPECT_TRUE(brightBox(image, QRect(2, 2, 56, 36)).isEmpty()) << "no white caption on a disabled key";
}

TEST_F(CalcButtonTest, DarkAppearanceUsesTheFixedColoursOnlyWhenCompatible)
{
    // Under DarkAppearance, a key not marked DarkModeCompatible still paints the light face. Once
    // marked, face, corner, caption, pressed and hovered colours take fixed dark values. The
    // pressed and hovered ones match DarkerColor by 40 and LighterColor by 20 of 0x58595A in
    // ColourShades.
    DarkAppearance dark;
    EXPECT_EQ(rgbAt(render(*key), 4, 4), 0x666666u);
    key->DarkModeCompatible = true;
    const QImage image = render(*key);
    EXPECT_EQ(rgbAt(image, 4, 4), 0x58595Au);
    EXPECT_EQ(rgbAt(image, 0, 0), 0x20202Au);
    EXPECT_TRUE(containsColour(image, 0xDCDCDC));
    key->setPressed(true);
    EXPECT_EQ(rgbAt(render(*key), 4, 4), 0x303132u);
    key->setPressed(false);
    hover(*key);
    EXPECT_EQ(rgbAt(render(*key), 4, 4), 0x6C6D6Eu);
}

TEST_F(CalcButtonTest, NegativeArcsDrawAsSquareCorners)
{
    const QImage square = render(*key);
    // Arcs of -1 and -20 must render pixel for pixel as the square-cornered default.
    for (int arc : {-1, -20}) {
        key->Arc = arc;
        EXPECT_EQ(render(*key), square) << "arc " << arc;
    }
}

TEST_F(CalcButtonTest, ArcRoundsTheOuterCorners)
{
    // With Arc 16 the corner pixel 0,0 lies outside the rounded shape, the top middle is still
    // frame, and 8,8 is already face.
    key->Arc = 16;
    const QImage image = render(*key);
    // Outside the corner the window's background shows.
    EXPECT_EQ(rgbAt(image, 0, 0), host.palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    EXPECT_EQ(rgbAt(image, 30, 0), 0xCCCCCCu);
    EXPECT_EQ(rgbAt(image, 8, 8), 0x666666u);
}

// Caption alignment: where the visible caption starts or ends.
struct AlignCase {
    int align;
    QString text;
    std::function<bool(const QRect& box)> placed;
};

class KeyAlignTest : public CalcButtonTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(KeyAlignTest, PlacesTheCaption)
{
    // The key is widened to 100 so the alignments can be told apart. Align 0 starts the caption
    // near the 6-pixel margin, 1 centres it on x = 50, 2 ends it within the right margin, and 3
    // starts it at the left edge.
    key->resize(100, 40);
    key->TextAlign = GetParam().align;
    key->setText(GetParam().text);
    const QRect box = brightBox(render(*key), QRect(1, 1, 96, 36));
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(GetParam().placed(box)) << "caption box x " << box.left() << ".." << box.right();
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, KeyAlignTest,
    ::testing::Values(AlignCase{0, "88", [](const QRect& b) { return b.left() >= 6 && b.left() <= 8; }},
                      AlignCase{1, "88", [](const QRect& b) { return std::abs((b.left() + b.right()) / 2 - 50) <= 2; }},
                      AlignCase{2, "88", [](const QRect& b) { return b.right() <= 93 && b.right() >= 90; }},
                      // Trailing blanks keep a right-aligned caption away from the edge.
                      AlignCase{2, "88    ", [](const QRect& b) { return b.right() < 88; }},
                      // ...but do not move a centred one.
                      AlignCase{1, "88    ",
                                [](const QRect& b) { return std::abs((b.left() + b.right()) / 2 - 50) <= 2; }},
                      AlignCase{3, "88", [](const QRect& b) { return b.left() <= 3; }}));

TEST(CaptionFit, ShrinksByHalfPixelsToTheFirstSizeThatFits)
{
    QWidget device;
    struct Row {
        double start;
        QString text;
        double width;
    };
    const std::vector<Row> rows = {
        {0, "8", 60},             // fits at 12 at once
        {0, "1234567890", 60},    // shrinks
        {20, "Clear Tape", 70},   // from its own size
        {0, "A very long caption indeed", 30},
        {0, "x", 10},   // narrower than both margins: 0.5
    };
    for (const Row& r : rows) {
        // fitSize starts from the given size, or 12 when that is 0, and steps down by 0.5. It
        // returns the first size whose text width plus 12 (two 6-pixel margins) fits. When even
        // size 1 is too wide it returns 0.5, as the 10-wide "x" row shows.
        const double size = ControlPaint::fitSize("System", false, r.start, r.text, r.width, 6, &device);
        const double start = r.start > 0 ? r.start : 12;
        auto needs = [&](double s) {
            return ControlPaint::stringWidth(ControlPaint::controlFont("System", s, false, &device), &device, r.text) +
                   12;
        };
        EXPECT_LE(size, start) << r.text.toStdString();
        EXPECT_DOUBLE_EQ(std::fmod(size, 0.5), 0.0);
        if (size >= 1) {
            EXPECT_LE(needs(size), r.width) << r.text.toStdString();
        } else {
            EXPECT_DOUBLE_EQ(size, 0.5);
            EXPECT_GT(needs(1.0), r.width);
        }
        if (size < start && size >= 1) {
            // One step above a shrunk size must no longer fit, so the result is the largest
            // fitting size, not just any size that fits.
            EXPECT_GT(needs(size + 0.5), r.width) << "the first fitting size, " << r.text.toStdString();
        }
    }
}

// A caption that grows at its end shows that end behind an ellipsis, at its
// own size; the rest of the text makes no difference.
TEST(CaptionFit, ElideStartKeepsTheEndOfALongText)
{
    QWidget device;
    const QFont font = ControlPaint::controlFont("System", 12, false, &device);
    const QString end = "12 + 34 + 56 + ";
    // The text fits within 400, so it comes back whole with its trailing blank removed and no
    // ellipsis.
    EXPECT_EQ(ControlPaint::elideStart(font, &device, end, 400), "12 + 34 + 56 +");   // fits: whole, blanks cut

    // Twenty thousand terms make a text far wider than 200, so only its end can be shown.
    QString longText;
    for (int i = 0; i < 20000; ++i)
        longText += QString::number(i % 97) + " + ";
    longText += end;
    const QString shown = ControlPaint::elideStart(font, &device, longText, 200);
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("56 +")) << shown.toStdString();
    EXPECT_LE(ControlPaint::stringWidth(font, &device, shown), 200);
    // The shown end must use most of the 200 pixels, not stop far short of them.
    EXPECT_GT(ControlPaint::stringWidth(font, &device, shown), 150);   // the room is used
    // Adding text at the front changes nothing, because only the end is kept.
    EXPECT_EQ(ControlPaint::elideStart(font, &device, "9 + " + longText, 200), shown);
}

TEST_F(CalcButtonTest, TooWideCaptionShrinksUntilItFitsBetweenTheMargins)
{
    key->resize(60, 40);
    // Eleven digits are too wide for 60 at full size, so the caption shrinks until it sits between
    // the 6-pixel margins.
    key->setText(QStringLiteral("88888888888"));
    const QRect narrow = brightBox(render(*key), QRect(1, 1, 56, 36));
    EXPECT_GE(narrow.left(), 6);
    EXPECT_LE(narrow.right(), 60 - 6);

    key->resize(300, 40);
    const QRect wide = brightBox(render(*key), QRect(1, 1, 296, 36));
    // At 300 wide the same caption fits without shrinking, so its box is taller.
    EXPECT_GT(wide.height(), narrow.height()) << "the wide key keeps the full size";
}

TEST(ColourShades, ClampEachChannel)
{
    struct Row {
        QRgb in;
        int n;
        bool darker;
        QRgb out;
    };
    // Each channel moves by n and is clamped to 0..255. For example, 0x66 + 20 = 0x7A; 0xF0 + 20
    // clamps to 0xFF; 0x10 - 40 clamps to 0x00.
    const std::vector<Row> rows = {
        {0xF010FA, 20, false, 0xFF24FF}, {0xF010FA, 40, true, 0xC800D2},  {0x666666, 40, true, 0x3E3E3E},
        {0x666666, 20, false, 0x7A7A7A}, {0xF0F0F0, 20, false, 0xFFFFFF}, {0x101010, 20, true, 0x000000},
        {0x58595A, 40, true, 0x303132},  {0x58595A, 20, false, 0x6C6D6E},
    };
    for (const Row& r : rows) {
        const QColor c = r.darker ? ZQ_CalcButton::DarkerColor(QColor::fromRgb(r.in), r.n)
                                  : ZQ_CalcButton::LighterColor(QColor::fromRgb(r.in), r.n);
        EXPECT_EQ(c.rgb() & 0xFFFFFF, r.out) << std::hex << r.in;
        // The alpha stays fully opaque whatever the shift.
        EXPECT_EQ(c.alpha(), 255);
    }
}

TEST_F(CalcButtonTest, PaintSignalLetsTheWindowDrawOverTheFace)
{
    // The handler's red square at 20,5 shows at 21,6 after rendering, so the Paint handler draws
    // over the face.
    QObject::connect(key, &ZQ_CalcButton::Paint, key, [](QPainter& g) { g.fillRect(QRect(20, 5, 4, 4), Qt::red); });
    EXPECT_EQ(rgbAt(render(*key), 21, 6), 0xFF0000u);
}

}   // namespace
