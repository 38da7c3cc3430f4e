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
    mModel = new TapeModel(this);
    mDelegate = new TapeRowDelegate(this);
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
    connect(mModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        updateScrollRange();
        viewport()->update(rowRect(first).united(rowRect(last)));
    });
    // Rows that change or go take their kept layouts with them.
    connect(mModel, &QAbstractItemModel::rowsRemoved, mDelegate, &TapeRowDelegate::forgetLayouts);
    connect(mModel, &QAbstractItemModel::rowsMoved, mDelegate, &TapeRowDelegate::forgetLayouts);
    connect(mModel, &QAbstractItemModel::dataChanged, mDelegate, &TapeRowDelegate::forgetLayouts);
    connect(mModel, &QAbstractItemModel::layoutChanged, mDelegate, &TapeRowDelegate::forgetLayouts);
    connect(mModel, &QAbstractItemModel::modelReset, this, [this] {
        mDelegate->forgetLayouts();
        mSelected = -1;
        updateScrollRange();
        viewport()->update();
    });
    // Any scrolling (the user's or the range's) tells whether the newest row
    // is in view; updateScrollRange keeps it there while it is.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { mFollowNewest = value >= verticalScrollBar()->maximum(); });
}

QFont TapeList::tapeFont()
{
    for (const char* family : {"Consolas", "Menlo"}) {
        if (Globals::FontAvailable(QString::fromLatin1(family)))
            return QFont(QString::fromLatin1(family));
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

int TapeList::RowCount() const { return mModel->rowCount(); }

QString TapeList::rowText(int row) const { return mModel->rowText(row); }

const TapeRows& TapeList::tapeRows() const { return mModel->rows(); }

QStringList TapeList::rows() const { return mModel->rows().toList(); }

void TapeList::AddRow(const QString& text) { mModel->appendRows({text}); }

void TapeList::addRows(const QStringList& rows) { mModel->appendRows(rows); }

bool TapeList::appendWith(const std::function<bool(TapeRows&)>& fill) { return mModel->appendWith(fill); }

void TapeList::RemoveAllRows() { mModel->clear(); }

void TapeList::setRows(const QStringList& rows) { mModel->setRows(rows); }

void TapeList::scrollToNewest()
{
    if (mModel->rowCount() > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TapeList::setSelectedRow(int row)
{
    mSelected = (row >= 0 && row < mModel->rowCount()) ? row : -1;
    viewport()->update();
}

QRect TapeList::rowRect(int row) const
{
    // Far from the viewport a row's place is only "far above" or "far
    // below", which keeps it in an int.
    constexpr qint64 kFar = 1 << 28;
    const qint64 y = qint64(row) * mRowHeight - offset();
    return QRect(0, int(qBound(-kFar, y, kFar)), viewport()->width(), mRowHeight);
}

int TapeList::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const qint64 row = (qint64(y) + offset()) / mRowHeight;
    return row < mModel->rowCount() ? int(row) : -1;
}

qint64 TapeList::offset() const { return qMin(qint64(verticalScrollBar()->value()) * mScale, mMaxOffset); }

void TapeList::followOffset()
{
    const qint64 now = offset();
    const qint64 dy = mShownOffset - now;
    mShownOffset = now;
    if (dy == 0)
        return;
    if (qAbs(dy) < viewport()->height())
        viewport()->scroll(0, int(dy));
    else
        viewport()->update();
}

int TapeList::TextSize() const { return mDelegate->textSize; }

void TapeList::setTextSize(int px)
{
    mDelegate->textSize = qMax(0, px);
    updateRowHeight();   // row heights follow the text size
}

void TapeList::updateRowHeight()
{
    QStyleOptionViewItem option;
    option.font = font();
    mRowHeight = qMax(1, mDelegate->sizeHint(option, QModelIndex()).height());
    updateScrollRange();
    viewport()->update();
}

void TapeList::updateScrollRange()
{
    const bool follow = mFollowNewest;
    const qint64 kept = offset();
    const qint64 content = qint64(mModel->rowCount()) * mRowHeight;
    const int page = viewport()->height();
    mMaxOffset = qMax<qint64>(0, content - page);
    // A scroll bar counts in an int: a taller tape is scrolled in steps of
    // a few pixels.
    constexpr qint64 kMaxRange = std::numeric_limits<int>::max();
    const qint64 scale = mMaxOffset / kMaxRange + 1;
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker quiet(bar);   // the offset is followed below, once
    bar->setRange(0, int((mMaxOffset + scale - 1) / scale));
    bar->setPageStep(int(qMax<qint64>(1, page / scale)));
    bar->setSingleStep(int(qMax<qint64>(1, mRowHeight / scale)));
    if (follow)
        bar->setValue(bar->maximum());
    else if (scale != mScale)
        bar->setValue(int(qMin(kept, mMaxOffset) / scale));
    mScale = scale;
    mFollowNewest = follow || bar->value() >= bar->maximum();
    followOffset();
}

void TapeList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int first = qMax(0, rowAt(dirty.top()) < 0 ? mModel->rowCount() : rowAt(dirty.top()));
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.widget = this;
    option.font = font();
    option.showDecorationSelected = true;
    option.features = QStyleOptionViewItem::HasDisplay;
    for (int row = first; row < mModel->rowCount(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() > dirty.bottom())
            break;
        option.rect = rect;
        option.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
        if (row == mSelected)
            option.state |= QStyle::State_Selected;
        mDelegate->paint(&painter, option, mModel->index(row));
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
