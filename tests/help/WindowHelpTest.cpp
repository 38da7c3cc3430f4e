// The help window, driven offscreen: the shipped help, fixture contents,
// the keyboard-equivalents action, odd folder names and resizing.

#include "controls/HeaderBand.h"
#include "Screenshot.h"
#include "help/HelpLocation.h"
#include "help/HelpPictures.h"
#include "help/HelpTree.h"
#include "help/HelpViewer.h"
#include "help/Window_Help.h"

#include "app/App.h"
#include "app/Globals.h"
#include "controls/ZQ_CalcButton.h"
#include "mainwindow/shell/Window_Main.h"
#include "ScriptedDialogService.h"
#include "settings/Window_Options.h"

#include "TestEnv.h"
#include "WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using WindowTestKit::control;

namespace {

// The program folder set at build time. SetUp points the help lookup at it, so by default the
// tests use the shipped help.
const QString kProgramDir = QStringLiteral(ABACOR_PROGRAM_DIR);

// Creates the parent folders first. The ASSERT in this void helper leaves only the helper, not the
// test.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A tiny help folder with the given contents and one anchor per key.
void writeFixtureHelp(const QString& programDir, const QByteArray& toc, const QStringList& keys)
{
    // Each key gets a heading with its anchor and a "Text of <key>." paragraph, so a test can tell
    // which topic the view reached.
    QByteArray page = "<html><body>";
    for (const QString& k : keys)
        page +=
            "<h2><a name=\"" + k.toUtf8() + "\"></a>Topic " + k.toUtf8() + "</h2><p>Text of " + k.toUtf8() + ".</p>";
    page += "</body></html>";
    writeFile(programDir + QStringLiteral("/help/toc.inc"), toc);
    writeFile(programDir + QStringLiteral("/help/index.html"), page);
}

// Compares 16 by 16 renderings of the two icons.
bool sameIcon(const QIcon& icon, const QPixmap& picture)
{
    return icon.pixmap(QSize(16, 16)).toImage() == QIcon(picture).pixmap(QSize(16, 16)).toImage();
}

// The window's controls by their names.
HelpTree* topicTree(const Window_Help* w) { return control<HelpTree>(w, "treeVIEW1"); }
// The lookups go by object name, so renaming a control in the window breaks these helpers.
HelpViewer* pageView(const Window_Help* w) { return control<HelpViewer>(w, "HTMLViewer1"); }
QSplitter* splitter(const Window_Help* w) { return control<QSplitter>(w, "GraffitiSplitter1"); }

// The help folder the program finds, and the address of a topic's page in it.
QString helpFolder() { return HelpLocation::helpFolder(); }
// An empty key gives the start page with no anchor.
QUrl page(const QString& key) { return HelpLocation::pageUrl(helpFolder(), key); }

// The colour in the middle of the bar between tree and page view.
QColor barColour(const Window_Help* w)
{
    // Handle 1 is the bar between the tree and the page view. The middle pixel keeps away from the
    // bar's edges.
    QSplitterHandle* bar = splitter(w)->handle(1);
    return bar->grab().toImage().pixelColor(bar->width() / 2, bar->height() / 2);
}

// TearDown deletes the window and clears the test folder, so each test reads its help afresh and
// the normal lookup comes back.
class WindowHelp : public ::testing::Test {
protected:
    void SetUp() override { HelpLocation::setExecutableDirForTesting(kProgramDir); }
    void TearDown() override
    {
        delete Window_Help::existing();
        HelpLocation::setExecutableDirForTesting(QString());
    }

    // Waits until the window is exposed, so that sizes, positions and grabs reflect a real layout.
    Window_Help* open()
    {
        Window_Help* w = &Window_Help::instance();
        w->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, TestEnv::kPatienceMs));
        return w;
    }

    // Clicks the row showing `caption`, as the user does.
    static void clickRow(HelpTree* tree, const QString& caption)
    {
        // The search also looks inside books and needs exactly one match, so a caption used twice
        // fails here instead of clicking the wrong row.
        const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        tree->scrollToItem(found.first());
        const QRect r = tree->visualItemRect(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Clicks the arrow in front of the node with `key`, which opens or
    // closes it.
    static void clickArrow(HelpTree* tree, const QString& key)
    {
        // Half an indentation to the left of the row's rectangle is where the branch arrow is
        // drawn.
        tree->scrollToItem(tree->node(key));
        const QRect r = tree->visualItemRect(tree->node(key));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() - tree->indentation() / 2, r.center().y()));
    }
};

TEST_F(WindowHelp, ShippedHelpOpensWithTheRootExpandedAndRowOneSelected)
{
    Window_Help* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Abacor Help"));
    EXPECT_EQ(w->size(), QSize(800, 500));
    EXPECT_EQ(helpFolder(), QDir::cleanPath(kProgramDir + QStringLiteral("/help")));

    HelpTree* tree = topicTree(w);
    const QStringList rows = tree->shownCaptions();
    ASSERT_GT(rows.size(), 10);
    EXPECT_EQ(rows.first(), QStringLiteral("Abacor Help"));
    EXPECT_EQ(rows.at(1), QStringLiteral("Welcome to Abacor"));
    EXPECT_TRUE(rows.contains(QStringLiteral("The Menu Keys")));
    EXPECT_FALSE(rows.contains(QStringLiteral("File"))) << "top-level topics start collapsed";
    // Row 1 is the first topic under the root row.
    EXPECT_EQ(tree->ListIndex(), 1);
    EXPECT_TRUE(sameIcon(tree->node(QStringLiteral("Root"))->icon(0), HelpPictures::openBook(2.0)));

    // The start page is index.html without an anchor.
    EXPECT_EQ(pageView(w)->lastLoaded(), page(QString()));
    EXPECT_TRUE(pageView(w)->toPlainText().contains(QStringLiteral("adding machine")));
}

TEST_F(WindowHelp, KeyboardEquivalentsActionSelectsRowTenAndShowsItsPage)
{
    // Called with no window open, so the action has to create the window itself.
    Window_Help::showKeyboardEquivalents();
    Window_Help* w = Window_Help::existing();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, TestEnv::kPatienceMs));
    // Lets pending events run so that the view can scroll to the anchor before it is checked.
    QCoreApplication::processEvents();

    HelpTree* tree = topicTree(w);
    EXPECT_TRUE(tree->node(QStringLiteral("MenuButtons"))->isExpanded());
    EXPECT_TRUE(tree->node(QStringLiteral("Help"))->isExpanded());
    // The same row 10 that the contents test works out with Root, MenuButtons and Help expanded.
    EXPECT_EQ(tree->ListIndex(), 10);
    EXPECT_EQ(HelpTree::Tag(tree->itemAtRow(10)), QStringLiteral("KeyboardEquivalents"));

    const QUrl loaded = pageView(w)->lastLoaded();
    EXPECT_EQ(loaded.fragment(), QStringLiteral("KeyboardEquivalents"));
    EXPECT_EQ(loaded.toLocalFile(), helpFolder() + QStringLiteral("/index.html"));
    EXPECT_GT(pageView(w)->verticalScrollBar()->value(), 0) << "the view scrolled to the anchor";

    EXPECT_FALSE(WindowTestKit::screenshot(w, QStringLiteral("help_keyboard_equivalents")).isEmpty());

    // Again, with the window open and another book opened meanwhile.
    clickArrow(tree, QStringLiteral("Tape"));
    clickRow(tree, QStringLiteral("Welcome to Abacor"));
    ASSERT_EQ(tree->ListIndex(), 1);
    Window_Help::showKeyboardEquivalents();
    EXPECT_EQ(Window_Help::existing(), w);
    EXPECT_EQ(tree->ListIndex(), 10);
    EXPECT_EQ(HelpTree::Tag(tree->itemAtRow(10)), QStringLiteral("KeyboardEquivalents"));
}

TEST_F(WindowHelp, KeyboardEquivalentsActionOpensARootTheUserClosed)
{
    Window_Help* w = open();
    HelpTree* tree = topicTree(w);
    // Clicking the root's arrow closes it, so only the root row is left.
    clickArrow(tree, QStringLiteral("Root"));
    ASSERT_EQ(tree->shownCaptions(), QStringList{QStringLiteral("Abacor Help")});

    Window_Help::showKeyboardEquivalents();
    EXPECT_EQ(tree->ListIndex(), 10);
    EXPECT_EQ(HelpTree::Tag(tree->itemAtRow(tree->ListIndex())), QStringLiteral("KeyboardEquivalents"));
}

TEST_F(WindowHelp, ShowingAMinimisedWindowBringsItBack)
{
    Window_Help* w = open();
    w->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isMinimized());

    // Help Topics (or F1) while the window lies minimised.
    Window_Help::instance().Show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(800, 500));

    w->showMinimized();
    QCoreApplication::processEvents();
    Window_Help::showKeyboardEquivalents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isMinimized());
}

TEST_F(WindowHelp, ClickingTopicsShowsTheirPagesAndTheRootShowsNothing)
{
    Window_Help* w = open();
    HelpTree* tree = topicTree(w);
    HelpViewer* view = pageView(w);

    clickRow(tree, QStringLiteral("The Stopwatch"));
    EXPECT_EQ(view->lastLoaded(), page(QStringLiteral("Stopwatch")));
    EXPECT_EQ(view->source().fragment(), QStringLiteral("Stopwatch"));

    clickRow(tree, QStringLiteral("Abacor Help"));
    // The root row has no tag, so clicking it keeps the page already loaded.
    EXPECT_EQ(view->lastLoaded(), page(QStringLiteral("Stopwatch"))) << "the root row loads nothing";

    // A book's own row shows its page too.
    clickRow(tree, QStringLiteral("Number Bases"));
    EXPECT_EQ(view->lastLoaded(), page(QStringLiteral("Bases")));

    // Chapter works like a click; empty does nothing; reading gives nothing.
    w->setChapter(QStringLiteral("Settings"));
    EXPECT_EQ(view->lastLoaded(), page(QStringLiteral("Settings")));
    w->setChapter(QString());
    EXPECT_EQ(view->lastLoaded(), page(QStringLiteral("Settings")));
    EXPECT_EQ(w->Chapter(), QString());
}

TEST_F(WindowHelp, PagesOpenFromAFolderWhosePathHoldsABlankAndAHash)
{
    QTemporaryDir tmp;
    // In a page address the blank must be encoded as %20 and the hash as %23. An unencoded hash
    // would be read as the start of the anchor and cut the path short.
    const QString program = tmp.filePath(QStringLiteral("my calc #2/bin"));
    QDir().mkpath(program + QStringLiteral("/help"));
    for (const QString& name : {QStringLiteral("toc.inc"), QStringLiteral("index.html")})
        ASSERT_TRUE(
            QFile::copy(kProgramDir + QStringLiteral("/help/") + name, program + QStringLiteral("/help/") + name));
    HelpLocation::setExecutableDirForTesting(program);

    Window_Help* w = open();
    EXPECT_EQ(helpFolder(), program + QStringLiteral("/help"));
    EXPECT_TRUE(pageView(w)->toPlainText().contains(QStringLiteral("Welcome to Abacor"))) << "the start page was read";

    clickRow(topicTree(w), QStringLiteral("The Unit Converter"));
    const QUrl loaded = pageView(w)->lastLoaded();
    EXPECT_TRUE(loaded.toString(QUrl::FullyEncoded).contains(QStringLiteral("my%20calc%20%232")));
    EXPECT_EQ(loaded.toLocalFile(), program + QStringLiteral("/help/index.html"));
    EXPECT_EQ(loaded.fragment(), QStringLiteral("Converter"));
    EXPECT_TRUE(pageView(w)->toPlainText().contains(QStringLiteral("Data Transfer")));
}

TEST_F(WindowHelp, WideningGrowsThePageViewOnly)
{
    Window_Help* w = open();
    QCoreApplication::processEvents();
    const int treeWidth = topicTree(w)->width();
    const int viewWidth = pageView(w)->width();
    // The tree starts 240 wide and sits 49 down, below the header band.
    EXPECT_EQ(treeWidth, 240);
    EXPECT_EQ(topicTree(w)->mapTo(w, QPoint(0, 0)), QPoint(0, 49));

    w->resize(1000, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(topicTree(w)->width(), treeWidth);
    // All 200 extra pixels go to the page view, and the header band follows the window's full
    // width.
    EXPECT_EQ(pageView(w)->width(), viewWidth + 200);
    EXPECT_EQ(control<HeaderBand>(w, "Canvas_Header")->width(), 1000);

    w->resize(1000, 700);
    QCoreApplication::processEvents();
    // Both sides fill the window's height below the 49-pixel header.
    EXPECT_EQ(topicTree(w)->height(), 700 - 49);
    EXPECT_EQ(pageView(w)->height(), 700 - 49);
}

TEST_F(WindowHelp, DraggingTheBarKeepsBothSidesAtLeastFiftyWide)
{
    Window_Help* w = open();
    QSplitterHandle* bar = splitter(w)->handle(1);
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    // Drags 1000 to the left and then 2000 to the right, moving in two steps so that the splitter
    // follows. Each side must stay at least 50 wide, and after the right drag the page view sits
    // at exactly 50.
    for (int towards : {-1000, 2000}) {
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, grip + QPoint(towards / 2, 0));
        QTest::mouseMove(bar, grip + QPoint(towards, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(towards, 0));
        QCoreApplication::processEvents();
        EXPECT_GE(topicTree(w)->width(), 50);
        EXPECT_GE(pageView(w)->width(), 50);
    }
    EXPECT_EQ(pageView(w)->width(), 50) << "the last drag went all the way right";
}

TEST_F(WindowHelp, FixtureContentsBuildTheTreeWithItsIcons)
{
    QTemporaryDir tmp;
    // In this fixture the last field matches the number of children: Alpha (2) holds Alpha one and
    // Alpha two, Alpha two (1) holds Deep, and the entries with 0 show as pages.
    writeFixtureHelp(
        tmp.path(), "A~Alpha~~2\nA1~Alpha one~~0\nA2~Alpha two~~1\nA2x~Deep~~0\nB~Beta~~0\n",
        {QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A2x"), QStringLiteral("B")});
    HelpLocation::setExecutableDirForTesting(tmp.path());

    Window_Help* w = open();
    HelpTree* tree = topicTree(w);
    EXPECT_EQ(tree->shownCaptions(), (QStringList{"Abacor Help", "Alpha", "Beta"}));
    EXPECT_EQ(tree->ListIndex(), 1);
    QTreeWidgetItem* alpha = tree->node(QStringLiteral("A"));
    EXPECT_TRUE(sameIcon(alpha->icon(0), HelpPictures::closedBook(2.0)));
    EXPECT_TRUE(sameIcon(tree->node(QStringLiteral("B"))->icon(0), HelpPictures::page(2.0)));
    EXPECT_EQ(HelpTree::Tag(alpha), QStringLiteral("A"));
    // The root row's tag is empty, which is why clicking it loads nothing.
    EXPECT_EQ(HelpTree::Tag(tree->node(QStringLiteral("Root"))), QString());

    // The user opens Alpha with its arrow, then closes it again.
    clickArrow(tree, QStringLiteral("A"));
    ASSERT_TRUE(alpha->isExpanded());
    // The arrow also selects its row, so Alpha's page loads.
    EXPECT_EQ(pageView(w)->lastLoaded().fragment(), QStringLiteral("A")) << "the arrow's row shows its page";
    EXPECT_EQ(tree->shownCaptions(), (QStringList{"Abacor Help", "Alpha", "Alpha one", "Alpha two", "Beta"}));
    EXPECT_TRUE(sameIcon(alpha->icon(0), HelpPictures::openBook(2.0)));
    EXPECT_TRUE(sameIcon(tree->node(QStringLiteral("A2"))->icon(0), HelpPictures::closedBook(2.0)));
    clickArrow(tree, QStringLiteral("A"));
    EXPECT_FALSE(alpha->isExpanded());
    EXPECT_TRUE(sameIcon(alpha->icon(0), HelpPictures::closedBook(2.0)));

    clickRow(tree, QStringLiteral("Beta"));
    EXPECT_EQ(pageView(w)->lastLoaded().fragment(), QStringLiteral("B"));
    EXPECT_TRUE(pageView(w)->toPlainText().contains(QStringLiteral("Text of B.")));
}

TEST_F(WindowHelp, LinksInsideThePagesStayHereAndOthersGoToTheDesktop)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("help/toc.inc")), "A~Alpha~~0\nB~Beta~~0\n");
    // One link inside the page, one to an outside address and one with an empty address.
    writeFile(tmp.filePath(QStringLiteral("help/index.html")),
              "<html><body><h2><a name=\"A\"></a>Alpha</h2><p><a href=\"#B\">inner</a> "
              "<a href=\"https://www.abacor.invalid/x\">outer</a> <a href=\"\">nowhere</a></p>"
              "<h2><a name=\"B\"></a>Beta</h2></body></html>");
    HelpLocation::setExecutableDirForTesting(tmp.path());
    ScriptedDialogService& dialogs = ScriptedDialogService::installNew();

    Window_Help* w = open();
    HelpViewer* view = pageView(w);
    auto clickText = [view](const QString& text) {
        const QTextCursor found = view->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor inside(view->document());
        // One character into the found text, so the click lands inside the link and not on its
        // edge.
        inside.setPosition(found.selectionStart() + 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(inside).center());
    };

    clickText(QStringLiteral("outer"));
    EXPECT_EQ(dialogs.urlsOpened, QList<QUrl>{QUrl(QStringLiteral("https://www.abacor.invalid/x"))});
    clickText(QStringLiteral("nowhere"));
    // The empty link opens nothing and leaves the start page in place.
    EXPECT_EQ(dialogs.urlsOpened.size(), 1) << "an empty address opens nothing";
    EXPECT_EQ(view->lastLoaded(), page(QString()));
    clickText(QStringLiteral("inner"));
    EXPECT_EQ(view->lastLoaded(), page(QStringLiteral("B")));
    // The inner link loads inside the view, and nothing more goes to the desktop.
    EXPECT_EQ(dialogs.urlsOpened.size(), 1);
}

TEST_F(WindowHelp, WithoutContentsTheTreeHoldsTheRootAlone)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("help/index.html")), "<html><body><p>Pages only</p></body></html>");
    HelpLocation::setExecutableDirForTesting(tmp.path());

    Window_Help* w = open();
    EXPECT_EQ(topicTree(w)->shownCaptions(), QStringList{QStringLiteral("Abacor Help")});
    EXPECT_TRUE(sameIcon(topicTree(w)->node(QStringLiteral("Root"))->icon(0), HelpPictures::openBook(2.0)));
    // Without topics, no row is selected.
    EXPECT_EQ(topicTree(w)->ListIndex(), -1);
    EXPECT_TRUE(pageView(w)->toPlainText().contains(QStringLiteral("Pages only")));
}

TEST_F(WindowHelp, WithoutAnyHelpFolderTheWindowStillOpensEmpty)
{
    QTemporaryDir tmp;
    HelpLocation::setExecutableDirForTesting(tmp.path());
    Window_Help::showKeyboardEquivalents();
    Window_Help* w = Window_Help::existing();
    ASSERT_NE(w, nullptr);
    // When no help is found in the temporary folder, the lookup may still find an installed copy,
    // and then the empty case cannot be checked.
    if (!helpFolder().isEmpty())
        GTEST_SKIP() << "an installed copy of the help exists on this machine";
    EXPECT_EQ(topicTree(w)->shownCaptions(), QStringList{QStringLiteral("Abacor Help")});
    EXPECT_TRUE(pageView(w)->lastLoaded().isEmpty());
    // With no help folder, setting a chapter has no page to load.
    w->setChapter(QStringLiteral("Help"));
    EXPECT_TRUE(pageView(w)->lastLoaded().isEmpty()) << "no page to show";
}

TEST_F(WindowHelp, OneWindowAtATimeAndClosingEndsIt)
{
    Window_Help* first = open();
    clickArrow(topicTree(first), QStringLiteral("Tape"));
    ASSERT_TRUE(topicTree(first)->node(QStringLiteral("Tape"))->isExpanded());
    EXPECT_EQ(&Window_Help::instance(), first);
    first->Show();
    // `Show` on an open window keeps the tree as the user left it.
    EXPECT_TRUE(topicTree(first)->node(QStringLiteral("Tape"))->isExpanded()) << "showing again rebuilds nothing";

    first->close();
    // Runs the deferred deletion that closing started, so that `existing()` can report no window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window_Help::existing(), nullptr);
    Window_Help* second = open();
    EXPECT_FALSE(topicTree(second)->node(QStringLiteral("Tape"))->isExpanded()) << "a new window reads afresh";
}

TEST_F(WindowHelp, TheBarTakesTheDarkLookInDarkMode)
{
    Window_Help* w = open();
    // Only the palette's Window colour changes below, and that is enough for the bar to switch.
    const QColor lightBar(0xE6, 0xE6, 0xE6);
    const QColor darkBar(0x2C, 0x2C, 0x2E);
    EXPECT_EQ(barColour(w), lightBar);
    const QPalette light = qApp->palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x2A, 0x2A, 0x2A));
    qApp->setPalette(dark);
    w->repaint();
    EXPECT_EQ(barColour(w), darkBar);
    // Restores the light palette, so the bar goes back and later tests are not affected.
    qApp->setPalette(light);
    w->repaint();
    EXPECT_EQ(barColour(w), lightBar);
}

TEST_F(WindowHelp, FloatsWhenTheMainWindowFloatsAsItOpens)
{
    QDir().mkpath(QFileInfo(App::defaultDatabasePath()).path());
    TestEnv::freshDatabase();
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    ZQ_CalcButton* pin = control(&Window_Main::instance(), "ZQ_CalcButton_TopMost");

    for (bool floating : {true, false}) {
        pin->setPressed(floating);
        Window_Help* w = open();
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), floating);
        // The level is decided once: the key changing later leaves it.
        pin->setPressed(!floating);
        Window_Help::instance().Show();
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), floating);
        // Deleting the window makes the next pass open a new one, which decides its level again.
        delete w;
    }
    delete Window_Main::existing();
}

// The pages name the status fields and the settings as the windows show them.
TEST_F(WindowHelp, PagesNameTheFieldsAsTheWindowsShowThem)
{
    QDir().mkpath(QFileInfo(App::defaultDatabasePath()).path());
    TestEnv::freshDatabase();
    Globals::setMainWindowLink([]() -> Globals::MainWindowLink& { return Window_Main::instance(); });
    Window_Main& main = Window_Main::instance();
    const QString page = pageView(open())->toPlainText();

    const qsizetype bar = page.indexOf(QStringLiteral("The Status Bar"));
    ASSERT_GE(bar, 0);
    // The status bar topic runs from its heading to the "Two's Complement" heading. If that
    // heading is missing, the negative length makes `mid` take the rest of the page.
    const QString barTopic = page.mid(bar, page.indexOf(QStringLiteral("Two's Complement"), bar) - bar);
    for (ZQ_CalcButton* field : {control(&main, "Status_Mem"), control(&main, "Status_Avg"),
                                 control(&main, "Status_Items"), control(&main, "Status_RT")}) {
        // The part of the field's text up to its colon, plus the colon: a text "X: 5" gives "X:".
        const QString name = field->Text().section(QLatin1Char(':'), 0, 0) + QLatin1Char(':');
        EXPECT_TRUE(barTopic.contains(name)) << name.toStdString();
    }
    // An older field name that the status bar topic must no longer use.
    EXPECT_FALSE(barTopic.contains(QStringLiteral("Count:")));

    Window_Options* options = &Window_Options::instance();
    const QString updates = control<QCheckBox>(options, "CheckBox_Updates")->text();
    EXPECT_TRUE(page.contains(updates)) << updates.toStdString();
    delete options;
    delete Window_Main::existing();
}

TEST(HeaderLogo, IsScaledToFourFifthsOfItsCanvasAtTheLeftEdge)
{
    const struct {
        QSize canvas;
        QSizeF picture;
        QRectF placed;
    } rows[] = {
        {{32, 32}, {32, 32}, {4, 3, 25.6, 25.6}},   // the help window's header
        {{40, 40}, {32, 32}, {4, 4, 32, 32}},       // the about box's header
        {{40, 40}, {64, 64}, {4, 4, 32, 32}},       // a larger picture
        {{40, 40}, {48, 32}, {4, 4, 48, 32}},       // a wide picture keeps its left edge
    };
    // In each row the logo's height is four fifths of the canvas height (25.6 of 32, or 32 of 40)
    // and its left edge is at 4. A 48 by 32 picture keeps its shape at 48 by 32 and is not
    // squeezed into the space.
    for (const auto& r : rows) {
        HeaderLogo logo;
        logo.resize(r.canvas);
        EXPECT_EQ(logo.logoRect(r.picture), r.placed);
    }
}

TEST(HeaderBand, RunsFromTheTopColourDownward)
{
    HeaderBand header;
    header.resize(800, 49);
    const QImage image = header.grab().toImage();
    // The top row must match the top colour exactly. The bottom row only has to come within 1 in
    // red and blue, since a gradient's last row may fall just short of its end colour.
    EXPECT_EQ(image.pixelColor(10, 0), HeaderBand::topColor());
    const QColor bottom = image.pixelColor(10, image.height() - 1);
    EXPECT_NEAR(bottom.red(), HeaderBand::bottomColor().red(), 1);
    EXPECT_NEAR(bottom.blue(), HeaderBand::bottomColor().blue(), 1);
}

}   // namespace
