#include "loans/AmortizationList.h"

#include <QEvent>
#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <array>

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

// Keeps every column wide enough for its widest text and the rest of the
// width in the columns' shares as the list's width changes, and sorts on
// heading clicks.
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
        applyWidths();
    }

    void sortBy(int column, Qt::SortOrder order)
    {
        mColumn = column;
        mOrder = order;
        mList->sortItems(column, order);
    }

    // What each column needs to show its widest text whole, measured again
    // from the rows the list holds now.
    void measure()
    {
        const QFontMetrics plain(mList->font());
        QFont boldFont = mList->font();
        boldFont.setBold(true);
        const QFontMetrics bold(boldFont);
        // Only the longest texts of a column can be its widest: each one's
        // digits, symbols and style are measured once.
        struct Longest {
            qsizetype length = 0;
            QSet<QString> texts;
        };
        std::array<std::array<Longest, 2>, LoanCalc::kScheduleColumns> longest;
        for (int i = 0; i < mList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = mList->topLevelItem(i);
            const bool yearRow = item->text(0).isEmpty();
            for (int c = 0; c < LoanCalc::kScheduleColumns; ++c) {
                Longest& l = longest[size_t(c)][yearRow ? 1 : 0];
                const QString text = item->text(c);
                if (text.size() > l.length) {
                    l.length = text.size();
                    l.texts.clear();
                }
                if (text.size() == l.length)
                    l.texts.insert(text);
            }
        }
        const int margins = 2 * (mList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mList) + 1) + 2;
        for (int c = 0; c < LoanCalc::kScheduleColumns; ++c) {
            int width = 0;
            for (int style = 0; style < 2; ++style)
                for (const QString& text : std::as_const(longest[size_t(c)][size_t(style)].texts))
                    if (!text.isEmpty())
                        width = std::max(width, (style ? bold : plain).horizontalAdvance(text) + margins);
            mNeeded[size_t(c)] = width;
        }
        applyWidths();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            applyWidths();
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

    void applyWidths()
    {
        const auto widths = LoanCalc::scheduleColumnWidths(mList->viewport()->width(), mNeeded);
        for (int c = 0; c < LoanCalc::kScheduleColumns; ++c)
            mList->setColumnWidth(c, widths[size_t(c)]);
    }

    QTreeWidget* mList;
    std::array<int, LoanCalc::kScheduleColumns> mNeeded{};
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
    // The columns are sized here, the last one included: a list too narrow
    // for every figure scrolls sideways instead of cutting one short.
    list->header()->setStretchLastSection(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    ListBehaviour* b = behaviour(list);
    b->measure();
    b->sortBy(kDateColumn, Qt::AscendingOrder);
    list->setUpdatesEnabled(updates);
}

void clear(QTreeWidget* list)
{
    list->clear();
    behaviour(list)->measure();
}

void refit(QTreeWidget* list) { behaviour(list)->measure(); }

}   // namespace AmortizationList
