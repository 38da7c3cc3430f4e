#include "mainwindow/tape/TapeList.h"

#include "app/FontAvailable.h"
#include "mainwindow/tape/TapeModel.h"
#include "mainwindow/tape/TapeRowDelegate.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>

#include <limits>

TapeList::TapeList(QWidget* parent) : QAbstractScrollArea(parent)
{
    model_ = new TapeModel(this);
    delegate_ = new TapeRowDelegate(this);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::NoFocus);   // the keyboard belongs to the calculator
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFont(tapeFont());
    updateRowHeight();

    // New rows repaint only where they show; scrolling moves the pixels
    // already painted (scrollContentsBy), so a row added to a long tape
    // paints one row, not the whole list.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        updateScrollRange();
        viewport()->update(rowRect(first).united(rowRect(last)));
    });
    // Rows that change or go take their kept layouts with them.
    connect(model_, &QAbstractItemModel::rowsRemoved, delegate_, &TapeRowDelegate::forgetLayouts);
    connect(model_, &QAbstractItemModel::rowsMoved, delegate_, &TapeRowDelegate::forgetLayouts);
    connect(model_, &QAbstractItemModel::dataChanged, delegate_, &TapeRowDelegate::forgetLayouts);
    connect(model_, &QAbstractItemModel::layoutChanged, delegate_, &TapeRowDelegate::forgetLayouts);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        delegate_->forgetLayouts();
        selected_ = -1;
        updateScrollRange();
        viewport()->update();
    });
    // Any scrolling (the user's or the range's) tells whether the newest row
    // is in view; updateScrollRange keeps it there while it is.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { followNewest_ = value >= verticalScrollBar()->maximum(); });
}

QFont TapeList::tapeFont()
{
    for (const char* family : {"Consolas", "Menlo"}) {
        if (Globals::FontAvailable(QString::fromLatin1(family)))
            return QFont(QString::fromLatin1(family));
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

int TapeList::RowCount() const { return model_->rowCount(); }

QString TapeList::rowText(int row) const { return model_->rowText(row); }

const TapeRows& TapeList::tapeRows() const { return model_->rows(); }

QStringList TapeList::rows() const { return model_->rows().toList(); }

void TapeList::AddRow(const QString& text) { model_->appendRows({text}); }

void TapeList::addRows(const QStringList& rows) { model_->appendRows(rows); }

bool TapeList::appendWith(const std::function<bool(TapeRows&)>& fill) { return model_->appendWith(fill); }

void TapeList::RemoveAllRows() { model_->clear(); }

void TapeList::setRows(const QStringList& rows) { model_->setRows(rows); }

void TapeList::scrollToNewest()
{
    if (model_->rowCount() > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TapeList::setSelectedRow(int row)
{
    selected_ = (row >= 0 && row < model_->rowCount()) ? row : -1;
    viewport()->update();
}

QRect TapeList::rowRect(int row) const
{
    // Far from the viewport a row's place is only "far above" or "far
    // below", which keeps it in an int.
    constexpr qint64 kFar = 1 << 28;
    const qint64 y = qint64(row) * rowHeight_ - offset();
    return QRect(0, int(qBound(-kFar, y, kFar)), viewport()->width(), rowHeight_);
}

int TapeList::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const qint64 row = (qint64(y) + offset()) / rowHeight_;
    return row < model_->rowCount() ? int(row) : -1;
}

qint64 TapeList::offset() const
{
    return qMin(qint64(verticalScrollBar()->value()) * scale_, maxOffset_);
}

void TapeList::followOffset()
{
    const qint64 now = offset();
    const qint64 dy = shownOffset_ - now;
    shownOffset_ = now;
    if (dy == 0)
        return;
    if (qAbs(dy) < viewport()->height())
        viewport()->scroll(0, int(dy));
    else
        viewport()->update();
}

int TapeList::TextSize() const { return delegate_->textSize; }

void TapeList::setTextSize(int px)
{
    delegate_->textSize = qMax(0, px);
    updateRowHeight();   // row heights follow the text size
}

void TapeList::updateRowHeight()
{
    QStyleOptionViewItem option;
    option.font = font();
    rowHeight_ = qMax(1, delegate_->sizeHint(option, QModelIndex()).height());
    updateScrollRange();
    viewport()->update();
}

void TapeList::updateScrollRange()
{
    const bool follow = followNewest_;
    const qint64 kept = offset();
    const qint64 content = qint64(model_->rowCount()) * rowHeight_;
    const int page = viewport()->height();
    maxOffset_ = qMax<qint64>(0, content - page);
    // A scroll bar counts in an int: a taller tape is scrolled in steps of
    // a few pixels.
    constexpr qint64 kMaxRange = std::numeric_limits<int>::max();
    const qint64 scale = maxOffset_ / kMaxRange + 1;
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker quiet(bar);   // the offset is followed below, once
    bar->setRange(0, int((maxOffset_ + scale - 1) / scale));
    bar->setPageStep(int(qMax<qint64>(1, page / scale)));
    bar->setSingleStep(int(qMax<qint64>(1, rowHeight_ / scale)));
    if (follow)
        bar->setValue(bar->maximum());
    else if (scale != scale_)
        bar->setValue(int(qMin(kept, maxOffset_) / scale));
    scale_ = scale;
    followNewest_ = follow || bar->value() >= bar->maximum();
    followOffset();
}

void TapeList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int first = qMax(0, rowAt(dirty.top()) < 0 ? model_->rowCount() : rowAt(dirty.top()));
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.widget = this;
    option.font = font();
    option.showDecorationSelected = true;
    option.features = QStyleOptionViewItem::HasDisplay;
    for (int row = first; row < model_->rowCount(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() > dirty.bottom())
            break;
        option.rect = rect;
        option.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
        if (row == selected_)
            option.state |= QStyle::State_Selected;
        delegate_->paint(&painter, option, model_->index(row));
    }
}

void TapeList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void TapeList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setSelectedRow(rowAt(event->position().toPoint().y()));
    QAbstractScrollArea::mousePressEvent(event);
}

void TapeList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
}

void TapeList::scrollContentsBy(int, int)
{
    // The steps of the scroll bar may be more than a pixel each.
    followOffset();
}
