#pragma once

// The topic tree of the help window: a QTreeWidget whose nodes are found by
// key.  Each node carries its key as its tag (Qt::UserRole); the root node
// "Root" carries an empty tag.
//
// Other windows use ExpandNode and setListIndex (the main window's
// keyboard-equivalents action).

#include <QHash>
#include <QIcon>
#include <QTreeWidget>

class HelpTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit HelpTree(QWidget* parent = nullptr);

    // Adds a node under the node with `parentKey` (an empty parent key adds a
    // top-level node).  A node with an empty key, or whose parent does not
    // exist, is not added; the result is then nullptr.
    QTreeWidgetItem* Add(const QString& parentKey, const QString& key, const QString& caption,
                         const QIcon& icon = QIcon());
    // The node added last (before any row was clicked), or the clicked one.
    QTreeWidgetItem* CurrentNode() const { return mCurrent; }

    QTreeWidgetItem* node(const QString& key) const { return mNodes.value(key); }
    static QString Tag(const QTreeWidgetItem* item);
    static void setTag(QTreeWidgetItem* item, const QString& tag);

    // Hides every node below the root; NodeCollapsed is raised for the root.
    void CollapseAll();
    // Shows the children of the node with `key` (raises NodeExpanded when it
    // was collapsed).  Unknown keys do nothing.
    void ExpandNode(const QString& key);

    // The selected row among the rows shown, counted from 0 at the first
    // row; -1 when none is selected.  Setting it selects and highlights that
    // row without raising NodeClick; a row beyond the last selects nothing.
    int ListIndex() const;
    void setListIndex(int row);
    // The node on the shown row `row`, or nullptr.
    QTreeWidgetItem* itemAtRow(int row) const;
    // The captions of the rows shown, top to bottom.
    QStringList shownCaptions() const;

    void setAutoUpdate(bool on);

signals:
    void NodeClick(QTreeWidgetItem* node);
    void NodeExpanded(QTreeWidgetItem* node);
    void NodeCollapsed(QTreeWidgetItem* node);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QHash<QString, QTreeWidgetItem*> mNodes;
    QTreeWidgetItem* mCurrent = nullptr;
};
