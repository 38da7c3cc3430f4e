#include "loans/AmortizationList.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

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

    // The longest text of the "#" column, which it is kept wide enough for.
    void setLongestNumber(const QString& text)
    {
        mLongestNumber = text;
        applyShares();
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

    // "#" takes its share of the width, or what its longest number needs if
    // that is more (100 and more no longer fit 8 % at the window's size);
    // the other columns share the rest in their proportions, the last
    // taking what is left.
    void applyShares()
    {
        const int width = mList->viewport()->width();
        const auto& percents = LoanCalc::kScheduleColumnPercents;
        const int numberWidth = std::max(width * percents[0] / 100, neededNumberWidth());
        const int rest = std::max(0, width - numberWidth);
        const int restPercent = 100 - percents[0];
        mList->setColumnWidth(0, numberWidth);
        for (int c = 1; c < LoanCalc::kScheduleColumns - 1; ++c)
            mList->setColumnWidth(c, rest * percents[size_t(c)] / restPercent);
    }

    // The width a cell needs to show the longest number whole: the text and
    // the margins the item view draws on either side of it.
    int neededNumberWidth() const
    {
        if (mLongestNumber.isEmpty())
            return 0;
        const int margin = mList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mList) + 1;
        return mList->fontMetrics().horizontalAdvance(mLongestNumber) + 2 * margin + 2;
    }

    QTreeWidget* mList;
    QString mLongestNumber;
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

}   // namespace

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
    QString longestNumber;
    for (LoanCalc::ScheduleRow& row : rows) {
        if (!row.cells.isEmpty() && row.cells.first().size() > longestNumber.size())
            longestNumber = row.cells.first();
        items.append(new ScheduleItem(std::move(row), items.size()));
    }
    list->addTopLevelItems(items);
    ListBehaviour* b = behaviour(list);
    b->setLongestNumber(longestNumber);
    b->sortBy(kDateColumn, Qt::AscendingOrder);
    list->setUpdatesEnabled(updates);
}

}   // namespace AmortizationList
