/*
 * Builds the help window: a header band above a splitter that holds the topic tree and the page
 * viewer, placed by hand in resizeEvent. The constructor looks up the help folder once, fills the
 * tree from toc.inc through HelpContents, and loads index.html. Without a folder the tree holds
 * only its root and no page loads. Tree signals go to three handlers that load a node's page and
 * swap the book icons on expand and collapse. The splitter's look follows dark mode; it is checked
 * on every paint and changed only when the mode differs.
 */
#include "help/Window_Help.h"

#include "help/HelpContents.h"
#include "controls/ControlMaker.h"
#include "controls/HeaderBand.h"
#include "controls/SideWindow.h"
#include "controls/SingleWindow.h"
#include "help/HelpLocation.h"
#include "help/HelpPictures.h"
#include "help/HelpTree.h"
#include "help/HelpViewer.h"
#include "platform/DarkMode.h"

#include <QDir>
#include <QLabel>
#include <QSplitter>


namespace {

SingleWindow<Window_Help> gWindow;
// Header height; resizeEvent places the body directly below it.
constexpr int kHeaderHeight = 49;
constexpr int kTreeWidth = 240;
constexpr int kBarWidth = 12;
constexpr int kMinimumSide = 50;

QIcon iconOf(HelpNode::Icon icon)
{
    // Drawn at pixel ratio 2, so the icons stay sharp on dense screens while the tree shows them
    // at 16 x 16.
    return QIcon(icon == HelpNode::Icon::ClosedBook ? HelpPictures::closedBook(2.0) : HelpPictures::page(2.0));
}
}   // namespace

Window_Help& Window_Help::instance()
{
    return gWindow.instance([] { return new Window_Help(); });
}

Window_Help* Window_Help::existing() { return gWindow.existing(); }

void Window_Help::showKeyboardEquivalents()
{
    Window_Help* help = &instance();
    help->Show();
    // The row is counted with the root open; the user may have closed it.
    help->treeVIEW1->ExpandNode(QString::fromLatin1(HelpContents::kRootKey));
    help->treeVIEW1->ExpandNode(QStringLiteral("MenuButtons"));
    help->treeVIEW1->ExpandNode(QStringLiteral("Help"));
    // setListIndex counts shown rows, so the expansions above must happen first for the row to
    // land on the right topic; it raises no NodeClick, which is why the page is loaded explicitly
    // next.
    help->treeVIEW1->setListIndex(kKeyboardEquivalentsRow);
    help->HTMLViewer1->LoadURL(help->pageUrl(QStringLiteral("KeyboardEquivalents")));
}

Window_Help::Window_Help(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Closing deletes the window, so nothing in it lasts from one opening to the next.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Abacor Help"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(800, 500);

    // Looked up only once; the tree build and pageUrl both use this value for the whole life of
    // the window.
    mHelpFolder = HelpLocation::helpFolder();
    // CreateControls has to come first, because the _Open steps use treeVIEW1 and HTMLViewer1.
    CreateControls();
    treeVIEW1_Open();
    HTMLViewer1_Open();
    Event_Open();
}

void Window_Help::CreateControls()
{
    Canvas_Body = new QWidget(this);
    Canvas_Body->setObjectName(QStringLiteral("Canvas_Body"));
    Canvas_Body->setFocusPolicy(Qt::NoFocus);

    GraffitiSplitter1 = new QSplitter(Qt::Horizontal, Canvas_Body);
    GraffitiSplitter1->setObjectName(QStringLiteral("GraffitiSplitter1"));
    GraffitiSplitter1->setHandleWidth(kBarWidth);
    GraffitiSplitter1->setChildrenCollapsible(false);
    GraffitiSplitter1->setOpaqueResize(true);

    treeVIEW1 = new HelpTree(GraffitiSplitter1);
    treeVIEW1->setObjectName(QStringLiteral("treeVIEW1"));
    treeVIEW1->setMinimumWidth(kMinimumSide);
    QPalette treePalette = treeVIEW1->palette();
    treePalette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    treePalette.setColor(QPalette::Text, Qt::black);
    treePalette.setColor(QPalette::Highlight, QColor(0x45, 0xA9, 0xFC));
    treePalette.setColor(QPalette::HighlightedText, Qt::black);
    treeVIEW1->setPalette(treePalette);

    HTMLViewer1 = new HelpViewer(GraffitiSplitter1);
    HTMLViewer1->setObjectName(QStringLiteral("HTMLViewer1"));
    HTMLViewer1->setMinimumWidth(kMinimumSide);

    GraffitiSplitter1->addWidget(treeVIEW1);
    GraffitiSplitter1->addWidget(HTMLViewer1);
    GraffitiSplitter1->setStretchFactor(0, 0);
    GraffitiSplitter1->setStretchFactor(1, 1);
    // width() is still 800 from resize() above, so the viewer starts at 800 - 240 - 12 = 548
    // pixels.
    GraffitiSplitter1->setSizes({kTreeWidth, width() - kTreeWidth - kBarWidth});
    setTabOrder(treeVIEW1, HTMLViewer1);

    Canvas_Header = new HeaderBand(this);
    Canvas_Header->setObjectName(QStringLiteral("Canvas_Header"));

    Canvas_Logo = new HeaderLogo(Canvas_Header);
    Canvas_Logo->setObjectName(QStringLiteral("Canvas_Logo"));
    Canvas_Logo->setGeometry(10, 8, 32, 32);

    Label7 = new QLabel(QStringLiteral("Abacor Help"), Canvas_Header);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(54, 8, 216, 32);
    ControlLooks::setFontPixels(Label7, 22, true);
    ControlLooks::setTextColor(Label7, ControlLooks::rgb(0xD4D36B));
    Label7->setAttribute(Qt::WA_TranslucentBackground);
    Label7->setTextInteractionFlags(Qt::NoTextInteraction);

    connect(treeVIEW1, &HelpTree::NodeClick, this, &Window_Help::treeVIEW1_NodeClick);
    connect(treeVIEW1, &HelpTree::NodeExpanded, this, &Window_Help::treeVIEW1_NodeExpanded);
    connect(treeVIEW1, &HelpTree::NodeCollapsed, this, &Window_Help::treeVIEW1_NodeCollapsed);

    // Sets the first style; later changes come from paintEvent.
    applySplitterStyle(IsDarkMode() ? 1 : 0);
}

void Window_Help::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Canvas_Header->setGeometry(0, 0, width(), kHeaderHeight);
    // qMax keeps the body height at zero or more if the window is ever shorter than the 49-pixel
    // header.
    Canvas_Body->setGeometry(0, kHeaderHeight, width(), qMax(0, height() - kHeaderHeight));
    GraffitiSplitter1->setGeometry(Canvas_Body->rect());
}

void Window_Help::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Checked on every paint so that a dark-mode switch reaches the splitter; applySplitterStyle
    // returns at once when nothing changed.
    applySplitterStyle(IsDarkMode() ? 1 : 0);
}

void Window_Help::applySplitterStyle(int style)
{
    // Skipping an unchanged style avoids setting the stylesheet again on every paint.
    if (style == mSplitterStyle)
        return;
    mSplitterStyle = style;
    // 0: a plain bar in the window's colour; 1: the darker bar of dark mode.
    GraffitiSplitter1->setStyleSheet(
        style == 1 ? QStringLiteral("QSplitter::handle { background: #2c2c2e; border-left: 1px solid #1c1c1e; "
                                    "border-right: 1px solid #1c1c1e; }")
                   : QStringLiteral("QSplitter::handle { background: #e6e6e6; border-left: 1px solid #b8b8b8; "
                                    "border-right: 1px solid #b8b8b8; }"));
}

QUrl Window_Help::pageUrl(const QString& key) const
{
    // Without a help folder there is no page to address.
    if (mHelpFolder.isEmpty())
        return QUrl();
    return HelpLocation::pageUrl(mHelpFolder, key);
}

void Window_Help::setChapter(const QString& key)
{
    if (key.isEmpty())
        return;
    // Without a help folder pageUrl is empty, and LoadURL ignores an empty address.
    HTMLViewer1->LoadURL(pageUrl(key));
}

void Window_Help::treeVIEW1_Open()
{
    // Repainting stays off through the bulk adds and the collapse and expand that follow.
    treeVIEW1->setAutoUpdate(false);
    const QString root = QString::fromLatin1(HelpContents::kRootKey);
    // The root is added at the top level (empty parent key), and its tag is cleared so that
    // clicking it loads nothing.
    treeVIEW1->Add(QString(), root, QString::fromLatin1(HelpContents::kRootCaption));
    HelpTree::setTag(treeVIEW1->CurrentNode(), QString());

    if (!mHelpFolder.isEmpty()) {
        const QString toc = QDir(mHelpFolder).filePath(QStringLiteral("toc.inc"));
        // Nodes arrive in tree order, so each parent exists before its children; Add returns
        // nullptr for a missing parent, and such nodes get no tag.
        for (const HelpNode& node : HelpContents::readFile(toc)) {
            if (QTreeWidgetItem* item = treeVIEW1->Add(node.parentKey, node.key, node.caption, iconOf(node.icon)))
                HelpTree::setTag(item, node.key);
        }
    }

    // CollapseAll raises NodeCollapsed for the root, which gives it its first icon; ExpandNode
    // then reopens it, so the first level shows and the root gets the open book.
    treeVIEW1->CollapseAll();
    treeVIEW1->ExpandNode(root);
    treeVIEW1->setIconSize(QSize(16, 16));
    treeVIEW1->setIndentation(16);
    treeVIEW1->setAutoUpdate(true);
    // Row 0 is the root and row 1 is its first topic; selecting it loads nothing, and
    // HTMLViewer1_Open loads index.html next.
    treeVIEW1->setListIndex(1);
}

void Window_Help::treeVIEW1_NodeClick(QTreeWidgetItem* node)
{
    const QString tag = HelpTree::Tag(node);
    // The root's empty tag ends here, so clicking the root leaves the current page as it is.
    if (tag.isEmpty())
        return;
    HTMLViewer1->LoadURL(pageUrl(tag));
}

void Window_Help::treeVIEW1_NodeExpanded(QTreeWidgetItem* node)
{
    node->setIcon(0, QIcon(HelpPictures::openBook(2.0)));
}

void Window_Help::treeVIEW1_NodeCollapsed(QTreeWidgetItem* node)
{
    node->setIcon(0, QIcon(HelpPictures::closedBook(2.0)));
}

// An empty key gives index.html with no anchor.
void Window_Help::HTMLViewer1_Open() { HTMLViewer1->LoadURL(pageUrl(QString())); }

void Window_Help::Event_Open() { SideWindow::floatWithMain(*this); }

void Window_Help::Show() { SideWindow::bringToFront(*this); }
