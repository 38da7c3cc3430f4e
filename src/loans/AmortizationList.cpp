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
        : QTreeWidgetItem(row.cells, QTreeWidgetItem::UserType), m_keys(std::move(row)), m_sequence(sequence)
    {
        m_keys.cells.clear();
        if (!m_keys.yearRow)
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
            if (const std::optional<int> order = LoanCalc::compareRows(m_keys, o.m_keys, column)) {
                if (*order == 0 && column == kDateColumn)
                    return m_sequence < o.m_sequence;
                return *order < 0;
            }
        }
        return QTreeWidgetItem::operator<(other);
    }

private:
    LoanCalc::ScheduleRow m_keys;
    qsizetype m_sequence;
};

// Keeps the column shares as the list's width changes and sorts on heading
// clicks.
class ListBehaviour : public QObject {
public:
    explicit ListBehaviour(QTreeWidget* list) : QObject(list), m_list(list)
    {
        list->viewport()->installEventFilter(this);
        QHeaderView* header = list->header();
        header->setSectionsClickable(true);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(m_column, m_order);
        connect(header, &QHeaderView::sortIndicatorChanged, this, &ListBehaviour::indicatorChanged);
        applyShares();
    }

    void sortBy(int column, Qt::SortOrder order)
    {
        m_column = column;
        m_order = order;
        m_list->sortItems(column, order);
    }

    // The longest text of the "#" column, which it is kept wide enough for.
    void setLongestNumber(const QString& text)
    {
        m_longestNumber = text;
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
        if (column == m_column && order == m_order)
            return;
        if (column < 1 || column >= LoanCalc::kScheduleColumns) {
            // "#" has no order of its own: the indicator goes back.
            m_list->header()->setSortIndicator(m_column, m_order);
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
        const int width = m_list->viewport()->width();
        const auto& percents = LoanCalc::kScheduleColumnPercents;
        const int numberWidth = std::max(width * percents[0] / 100, neededNumberWidth());
        const int rest = std::max(0, width - numberWidth);
        const int restPercent = 100 - percents[0];
        m_list->setColumnWidth(0, numberWidth);
        for (int c = 1; c < LoanCalc::kScheduleColumns - 1; ++c)
            m_list->setColumnWidth(c, rest * percents[size_t(c)] / restPercent);
    }

    // The width a cell needs to show the longest number whole: the text and
    // the margins the item view draws on either side of it.
    int neededNumberWidth() const
    {
        if (m_longestNumber.isEmpty())
            return 0;
        const int margin = m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
        return m_list->fontMetrics().horizontalAdvance(m_longestNumber) + 2 * margin + 2;
    }

    QTreeWidget* m_list;
    QString m_longestNumber;
    int m_column = kDateColumn;
    Qt::SortOrder m_order = Qt::AscendingOrder;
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

}  // namespace AmortizationList
