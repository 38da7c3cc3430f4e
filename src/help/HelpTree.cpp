#include "help/HelpTree.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

HelpTree::HelpTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(false);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(true);

    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        mCurrent = item;
        emit NodeClick(item);
    });
    // Return or Enter on a row shows its page, as a click does.
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        mCurrent = item;
        emit NodeClick(item);
    });
    connect(this, &QTreeWidget::itemExpanded, this, &HelpTree::NodeExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &HelpTree::NodeCollapsed);
}

void HelpTree::mousePressEvent(QMouseEvent* event)
{
    // A click on a node's expander counts as a click on its row too: the
    // page shows, then the node opens or closes.
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    if (item && event->button() == Qt::LeftButton && pos.x() < visualItemRect(item).left()) {
        mCurrent = item;
        emit NodeClick(item);
    }
    QTreeWidget::mousePressEvent(event);
}

QTreeWidgetItem* HelpTree::Add(const QString& parentKey, const QString& key, const QString& caption, const QIcon& icon)
{
    if (key.isEmpty())
        return nullptr;
    QTreeWidgetItem* item = nullptr;
    if (parentKey.isEmpty()) {
        item = new QTreeWidgetItem(this);
    } else {
        QTreeWidgetItem* parent = mNodes.value(parentKey);
        if (!parent)
            return nullptr;
        item = new QTreeWidgetItem(parent);
    }
    item->setText(0, caption);
    item->setIcon(0, icon);
    // Keys are meant to be unique; should one come twice, lookups find the
    // first node, and the second still shows.
    if (!mNodes.contains(key))
        mNodes.insert(key, item);
    mCurrent = item;
    return item;
}

QString HelpTree::Tag(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toString() : QString(); }

void HelpTree::setTag(QTreeWidgetItem* item, const QString& tag)
{
    if (item)
        item->setData(0, Qt::UserRole, tag);
}

void HelpTree::CollapseAll()
{
    // Nodes that were expanded raise NodeCollapsed as they close; the root
    // raises it in any case, so it always shows the closed book afterwards.
    QTreeWidgetItem* root = topLevelItem(0);
    const bool rootWasExpanded = root && root->isExpanded();
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setExpanded(false);
    if (root && !rootWasExpanded)
        emit NodeCollapsed(root);
}

void HelpTree::ExpandNode(const QString& key)
{
    if (QTreeWidgetItem* item = mNodes.value(key))
        item->setExpanded(true);
}

QTreeWidgetItem* HelpTree::itemAtRow(int row) const
{
    if (row < 0)
        return nullptr;
    QModelIndex index = model()->index(0, 0);
    for (int i = 0; i < row && index.isValid(); ++i)
        index = indexBelow(index);
    return index.isValid() ? itemFromIndex(index) : nullptr;
}

int HelpTree::ListIndex() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return -1;
    int row = 0;
    for (QModelIndex index = model()->index(0, 0); index.isValid(); index = indexBelow(index), ++row) {
        if (itemFromIndex(index) == selected.first())
            return row;
    }
    return -1;
}

void HelpTree::setListIndex(int row)
{
    QTreeWidgetItem* item = itemAtRow(row);
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

QStringList HelpTree::shownCaptions() const
{
    QStringList captions;
    for (QModelIndex index = model()->index(0, 0); index.isValid(); index = indexBelow(index))
        captions << itemFromIndex(index)->text(0);
    return captions;
}

void HelpTree::setAutoUpdate(bool on) { setUpdatesEnabled(on); }
