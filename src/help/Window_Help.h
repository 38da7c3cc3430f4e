#pragma once

// The help window: the topic tree (read from the help folder's "toc.inc")
// beside the page view, divided by a bar the user drags, under a dark
// header with the logo and the title "Abacor Help".  800 x 500; widening the
// window widens the page view only.
//
// Public API:
//   Window_Help::instance()      the one help window, created (with its tree
//                                filled and "index.html" shown) on first use;
//                                closing it ends it, the next use makes a new one
//   Show()                       shows it and brings it to the front
//   Window_Help::showKeyboardEquivalents()
//                                the "Keyboard Equivalents" action: shows the
//                                window, expands "MenuButtons" and "Help",
//                                selects row 10 and shows the page at the
//                                anchor "KeyboardEquivalents"
//   setChapter(key)              shows the page of a topic (empty: nothing)
//
// The window keeps its controls to itself; each carries its member's name
// as its object name (the tree "treeVIEW1", the page view "HTMLViewer1",
// the bar "GraffitiSplitter1").

#include <QPointer>
#include <QUrl>
#include <QWidget>

class HeaderBand;
class HeaderLogo;
class HelpTree;
class HelpViewer;
class QLabel;
class QSplitter;
class QTreeWidgetItem;

class Window_Help : public QWidget {
    Q_OBJECT
public:
    // The one help window; creates it when none exists.
    static Window_Help& instance();
    // The open help window, or nullptr (creates nothing).
    static Window_Help* existing();
    // Shows the help window at the keyboard-equivalents topic.
    static void showKeyboardEquivalents();

    void Show();

    // Setting a key shows its page, as a click on its node does; an empty
    // key does nothing.  Reading always gives the empty text.
    void setChapter(const QString& key);
    QString Chapter() const { return QString(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit Window_Help(QWidget* parent = nullptr);

    // The tree row the keyboard-equivalents topic has once "MenuButtons"
    // and "Help" are expanded (counted from 0 at the root row).
    static constexpr int kKeyboardEquivalentsRow = 10;

    QWidget* Canvas_Body = nullptr;
    HelpTree* treeVIEW1 = nullptr;
    HelpViewer* HTMLViewer1 = nullptr;
    QSplitter* GraffitiSplitter1 = nullptr;
    HeaderBand* Canvas_Header = nullptr;
    HeaderLogo* Canvas_Logo = nullptr;
    QLabel* Label7 = nullptr;

    void CreateControls();
    void treeVIEW1_Open();
    void treeVIEW1_NodeClick(QTreeWidgetItem* node);
    void treeVIEW1_NodeExpanded(QTreeWidgetItem* node);
    void treeVIEW1_NodeCollapsed(QTreeWidgetItem* node);
    void HTMLViewer1_Open();
    void Event_Open();
    // The bar's look: 1 in dark mode, 0 otherwise (set at each paint).
    void applySplitterStyle(int style);
    // The page address of a key ("index.html" alone for an empty key); an
    // empty address when no help folder was found.
    QUrl pageUrl(const QString& key) const;

    // The help folder this window read its contents from (empty: none found).
    QString mHelpFolder;
    int mSplitterStyle = -1;
};
