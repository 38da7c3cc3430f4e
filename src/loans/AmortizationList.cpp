#include "loans/AmortizationList.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

constexpr int kDateColumn = 1;

// A row of the list with the keys it sorts by.  Rows of one month keep
// the schedule's order when sorted by date, whatever order came before.
class ScheduleItem : public QTreeWidgetItem {
public:
    ScheduleItem(LoanCalc::ScheduleRow&& row, qsizetype sequence)
        : QTreeWidgetItem(row.cells, QTreeWidgetItem::UserType), mKeys(std::move(row)), mSequence(sequence)
    {
        mKeys.cells.clear();
        if (!mKeys.yearRow)
            return;
        QFont bold;
        bold.setBold(true);
        const QColor blue(LoanCalc::kYearRowColour);
        for (int c = 0; c < LoanCalc::kScheduleColumns; ++c) {
            setFont(c, bold);
            setForeground(c, blue);
        }
    }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        if (other.type() == QTreeWidgetItem::UserType && treeWidget()) {
            const auto& o = static_cast<const ScheduleItem&>(other);
            const int column = treeWidget()->sortColumn();
            if (const std::optional<int> order = LoanCalc::compareRows(mKeys, o.mKeys, column)) {
                if (*order == 0 && column == kDateColumn)
                    return mSequence < o.mSequence;
                return *order < 0;
            }
        }
        return QTreeWidgetItem::operator<(other);
    }

private:
    LoanCalc::ScheduleRow mKeys;
    qsizetype mSequence;
};

// Keeps the column shares as the list's width changes and sorts on heading
// clicks.
class ListBehaviour : public QObject {
public:
    explicit ListBehaviour(QTreeWidget* list) : QObject(list), mList(list)
    {
        list->viewport()->installEventFilter(this);
        QHeaderView* header = list->header();
        header->setSectionsClickable(true);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(mColumn, mOrder);
        connect(header, &QHeaderView::sortIndicatorChanged, this, &ListBehaviour::indicatorChanged);
        applyShares();
    }

    void sortBy(int column, Qt::SortOrder order)
    {
        mColumn = column;
        mOrder = order;
        mList->sortItems(column, order);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            applyShares();
        return QObject::eventFilter(watched, event);
    }

private:
    void indicatorChanged(int column, Qt::SortOrder order)
    {
        if (column == mColumn && order == mOrder)
            return;
        if (column < 1 || column >= LoanCalc::kScheduleColumns) {
            // "#" has no order of its own: the indicator goes back.
            mList->header()->setSortIndicator(mColumn, mOrder);
            return;
        }
        sortBy(column, order);
    }

    void applyShares()
    {
        const int width = mList->viewport()->width();
        for (int c = 0; c < LoanCalc::kScheduleColumns - 1; ++c)
            mList->setColumnWidth(c, width * LoanCalc::kScheduleColumnPercents[size_t(c)] / 100);
    }

    QTreeWidget* mList;
    int mColumn = kDateColumn;
    Qt::SortOrder mOrder = Qt::AscendingOrder;
};

ListBehaviour* behaviour(QTreeWidget* list)
{
    for (QObject* child : list->children())
        if (auto* b = dynamic_cast<ListBehaviour*>(child))
            return b;
    return new ListBehaviour(list);
}

}  // namespace

namespace AmortizationList {

void open(QTreeWidget* list)
{
    list->setColumnCount(LoanCalc::kScheduleColumns);
    list->setHeaderLabels(LoanCalc::scheduleHeadings());
    list->header()->setStretchLastSection(true);
    behaviour(list);
}

void fill(QTreeWidget* list, std::vector<LoanCalc::ScheduleRow> rows)
{
    const bool updates = list->updatesEnabled();
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (LoanCalc::ScheduleRow& row : rows)
        items.append(new ScheduleItem(std::move(row), items.size()));
    list->addTopLevelItems(items);
    behaviour(list)->sortBy(kDateColumn, Qt::AscendingOrder);
    list->setUpdatesEnabled(updates);
}

}  // namespace AmortizationList
