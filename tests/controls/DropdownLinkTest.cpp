// The drop-down list and the link label, with pop-ups and URLs answered by
// the scripted dialog service.

#include "ControlsTestUtil.h"

#include "controls/LinkLabel.h"
#include "controls/ZQ_Dropdown.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>

using namespace ControlsTest;

namespace {

// Each test gets a newly installed scripted dialog service and a 150 by 22 drop-down at (10, 10)
// on a 300 by 100 host; the host owns the box, so the box is destroyed with the fixture.
class DropdownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = &ScriptedDialogService::installNew();
        host.resize(300, 100);
        box = new ZQ_Dropdown(&host);
        box->setGeometry(10, 10, 150, 22);
    }
    // Opens the box first and then appends, so each row's index is its position in the list given.
    void open(const QStringList& rows)
    {
        box->Event_Open();
        for (const QString& r : rows)
            box->Append(r);
    }
    // Reads the checks from the menu's actions rather than from Selected, returning each checked
    // action's data text in menu order; an empty list means no row is checked.
    QStringList checkedRows() const
    {
        QStringList out;
        for (QAction* a : box->ZQ_Menu()->actions())
            if (a->isChecked())
                out << a->data().toString();
        return out;
    }
    ScriptedDialogService* service = nullptr;
    QWidget host;
    ZQ_Dropdown* box = nullptr;
};

// Before Event_Open there is no selection to move, so neither setSelected call may raise Change.
TEST_F(DropdownTest, BeforeOpenNothingIsSelectableAndAppendIsSafe)
{
    QSignalSpy changes(box, &ZQ_Dropdown::Change);
    EXPECT_EQ(box->Selected(), -1);
    EXPECT_TRUE(box->Caption().isEmpty());
    box->setSelected(0);
    box->setSelected(-1);
    EXPECT_EQ(changes.count(), 0);

    box->Append(QStringLiteral("Early"));   // makes the menu rather than failing
    EXPECT_EQ(box->rowCount(), 1);
    box->Event_Open();
    EXPECT_EQ(box->rowCount(), 1) << "rows added before Open are kept";
}

// Each row sets one value, then expects the selection, caption, checked rows and running total of
// Change signals: setting row 1 twice raises Change both times (1, then 2), values 3, 99, -2 and
// -100 leave everything and the total at 2, and -1 clears the selection and still counts as a
// change (3).
TEST_F(DropdownTest, SelectedAcceptsOnlyExistingRowsAndMinusOne)
{
    open({"Feet", "Metres", "Inches"});
    QSignalSpy changes(box, &ZQ_Dropdown::Change);

    struct Row {
        int set;
        int selected;
        QString caption;
        QStringList checked;
        int changes;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {1, 1, "Metres", {"Metres"}, 1},   {1, 1, "Metres", {"Metres"}, 2},   // the same row again
        {3, 1, "Metres", {"Metres"}, 2},   {99, 1, "Metres", {"Metres"}, 2},  // past the end: ignored
        {-2, 1, "Metres", {"Metres"}, 2},  {-100, 1, "Metres", {"Metres"}, 2}, // below -1: ignored
        {-1, -1, "", {}, 3},               {2, 2, "Inches", {"Inches"}, 4},
    };
    // clang-format on
    for (const Row& r : rows) {
        box->setSelected(r.set);
        EXPECT_EQ(box->Selected(), r.selected) << "set " << r.set;
        EXPECT_EQ(box->Caption(), r.caption) << "set " << r.set;
        EXPECT_EQ(checkedRows(), r.checked) << "set " << r.set;
        EXPECT_EQ(changes.count(), r.changes) << "set " << r.set;
    }

    // With ShowChecks off, a selection still sets the caption but checks no menu action.
    box->ShowChecks = false;
    box->setSelected(0);
    EXPECT_TRUE(checkedRows().isEmpty());
    EXPECT_EQ(box->Caption(), QStringLiteral("Feet"));
}

// The service answers the pop-up with "a", yet row 0 "A" is selected ahead of row 2 "a", so the
// expected match ignores case; ZQ_MenuResult still holds the action answered, whose data is "a".
TEST_F(DropdownTest, PickingFromThePopUpSelectsTheFirstRowWithThatText)
{
    open({"A", "B", "a"});
    QSignalSpy changes(box, &ZQ_Dropdown::Change);
    service->menuAnswers.push_back({"a"});
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(service->menusShown.size(), 1);
    EXPECT_EQ(box->Selected(), 0);
    EXPECT_EQ(checkedRows(), QStringList({"A"}));
    EXPECT_EQ(changes.count(), 1);
    ASSERT_NE(box->ZQ_MenuResult(), nullptr);
    EXPECT_EQ(box->ZQ_MenuResult()->data().toString(), QStringLiteral("a"));

    service->menuAnswers.push_back({"B"});
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(box->Selected(), 1);
    EXPECT_EQ(box->Caption(), QStringLiteral("B"));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(DropdownTest, DismissingOrReleasingOutsideChangesNothing)
{
    open({"A", "B"});
    box->setSelected(1);
    QSignalSpy changes(box, &ZQ_Dropdown::Change);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(40, 10));   // no answer queued: dismissed
    EXPECT_EQ(service->menusShown.size(), 1);
    EXPECT_EQ(box->ZQ_MenuResult(), nullptr);

    // Each press is inside, but the releases fall on the left edge (x 0), the top edge (y 0), one
    // past the right (x 150), one past the bottom (y 22) and beyond the corner, so only a release
    // strictly inside pops the menu up.
    for (const QPoint outside : {QPoint(0, 10), QPoint(40, 0), QPoint(150, 10), QPoint(40, 22), QPoint(-5, -5)}) {
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(40, 10));
        QTest::mouseRelease(box, Qt::LeftButton, {}, outside);
    }
    EXPECT_EQ(service->menusShown.size(), 1) << "a release outside pops nothing up";
    EXPECT_EQ(box->Selected(), 1);
    EXPECT_EQ(changes.count(), 0);
}

// Clear raises a single Change however many rows go; a caption set afterwards is taken as given
// and raises nothing.
TEST_F(DropdownTest, ClearRaisesOneChangeAndLeavesNoRows)
{
    open({"A", "B"});
    box->setSelected(0);
    QSignalSpy changes(box, &ZQ_Dropdown::Change);
    box->Clear();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(box->rowCount(), 0);
    EXPECT_EQ(box->Selected(), -1);
    EXPECT_TRUE(box->Caption().isEmpty());
    box->setCaption(QStringLiteral("Anything"));
    EXPECT_EQ(box->Caption(), QStringLiteral("Anything"));
    EXPECT_EQ(changes.count(), 1);
}

// Row 0 is selected after the menu has been shown, and its caption must still carry the single
// ampersand.
TEST_F(DropdownTest, RowsWithAmpersandsKeepTheirText)
{
    open({"Tax & Tip", "Other"});
    service->menuAnswers.push_back({"Other"});
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(40, 10));
    box->setSelected(0);
    EXPECT_EQ(box->Caption(), QStringLiteral("Tax & Tip"));
}

// The actions build on one another with no reset between rows, so "held" is also hovered and
// "disabled" is also held; the face is sampled at (60, 3) and the frame at (0, 10).
TEST_F(DropdownTest, FacesFollowTheMouseAndDisabledLooksGrey)
{
    open({"A"});
    struct Row {
        const char* look;
        std::function<void()> act;
        QRgb face, frame;
    };
    const std::vector<Row> rows = {
        {"normal", [] {}, 0xFFFFFF, 0xAEAEAE},
        {"hover", [this] { hover(*box); }, 0xF0F0FF, 0xAEAEAE},
        {"held", [this] { QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 10)); }, 0xE6E6FF, 0xAEAEAE},
        {"disabled", [this] { box->setEnabled(false); }, 0xFFFFFF, 0xE8E8E8},
    };
    for (const Row& r : rows) {
        r.act();
        const QImage image = render(*box);
        EXPECT_EQ(rgbAt(image, 60, 3), r.face) << r.look;
        EXPECT_EQ(rgbAt(image, 0, 10), r.frame) << r.look;
    }
    // Undoes all three states so the arrow is read on the normal face.
    box->setEnabled(true);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-1, -1));
    unhover(*box);
    // The arrow: r = 22 / 8 rounded = 3, top edge at 9, 10 wide from x 134.
    const QImage image = render(*box);
    EXPECT_EQ(rgbAt(image, 139, 10), 0x0000FFu);
    // Row 7 lies above the arrow's top edge at 9, so it shows the white face.
    EXPECT_EQ(rgbAt(image, 139, 7), 0xFFFFFFu);
}

// The link is 120 by 20 at (10, 10), has both its text and its URL set, and is opened before each
// test.
class LinkLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = &ScriptedDialogService::installNew();
        host.resize(300, 100);
        link = new LinkLabel(&host);
        link->setGeometry(10, 10, 120, 20);
        link->setText(QStringLiteral("www.abacor.invalid"));
        link->URL = QStringLiteral("https://www.abacor.invalid/");
        link->Event_Open();
    }
    ScriptedDialogService* service = nullptr;
    QWidget host;
    LinkLabel* link = nullptr;
};

// Each row presses at (5, 5) and releases at its own point; only (5, 5) and (119, 19) fall
// strictly inside 0 < x < 120 and 0 < y < 20, so the edges and the point past the corner open
// nothing, while every release still raises MouseUp once with its x.
TEST_F(LinkLabelTest, OpensItsUrlOnlyForAReleaseStrictlyInside)
{
    struct Row {
        QPoint release;
        bool opens;
    };
    const std::vector<Row> rows = {{{5, 5}, true},    {{119, 19}, true}, {{0, 5}, false},  {{5, 0}, false},
                                   {{120, 5}, false}, {{5, 20}, false},  {{-3, -3}, false}};
    for (const Row& r : rows) {
        // The service lives for the whole test, so its list of opened URLs is emptied before each
        // row.
        service->urlsOpened.clear();
        QSignalSpy ups(link, &LinkLabel::MouseUp);
        QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 5));
        // While the button is held the text takes HighlightColor; after the release it returns to
        // LinkColor.
        EXPECT_EQ(link->textColor(), link->HighlightColor);
        QTest::mouseRelease(link, Qt::LeftButton, {}, r.release);
        EXPECT_EQ(service->urlsOpened.size(), r.opens ? 1 : 0) << r.release.x() << "," << r.release.y();
        if (r.opens) {
            EXPECT_EQ(service->urlsOpened.at(0), QUrl(QStringLiteral("https://www.abacor.invalid/")));
        }
        ASSERT_EQ(ups.count(), 1);
        EXPECT_EQ(ups.at(0).at(0).toInt(), r.release.x());
        EXPECT_EQ(link->textColor(), link->LinkColor);
    }
}

// With the URL cleared, a click inside must open no address at all.
TEST_F(LinkLabelTest, AnEmptyAddressOpensNothing)
{
    link->URL.clear();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(service->urlsOpened.isEmpty());
}

// By default the link is blue and underlined; hovering turns it red with a pointing hand, and each
// crossing is raised again as exactly one MouseEnter and one MouseExit.
TEST_F(LinkLabelTest, ColoursFollowThePointerAndEventsAreRaisedAgain)
{
    QSignalSpy enters(link, &LinkLabel::MouseEnter);
    QSignalSpy exits(link, &LinkLabel::MouseExit);
    EXPECT_EQ(link->textColor(), QColor(0x00, 0x00, 0xFF));
    EXPECT_TRUE(link->font().underline());
    hover(*link);
    EXPECT_EQ(link->textColor(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    unhover(*link);
    EXPECT_EQ(link->textColor(), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(enters.count(), 1);
    EXPECT_EQ(exits.count(), 1);
}

// UnderlineLink is read only in Event_Open, so setting it true afterwards leaves the font as Open
// made it.
TEST(LinkLabelUnderline, IsReadOnlyAtOpen)
{
    LinkLabel link;
    link.UnderlineLink = false;
    link.Event_Open();
    EXPECT_FALSE(link.font().underline());
    link.UnderlineLink = true;
    EXPECT_FALSE(link.font().underline());
}

}   // namespace
