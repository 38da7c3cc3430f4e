#include "mainwindow/tape/TapeList.h"

#include "app/Globals.h"
#include "mainwindow/tape/TapeModel.h"
#include "mainwindow/tape/TapeRowDelegate.h"

#include <QFontDatabase>

TapeList::TapeList(QWidget* parent) : QListView(parent)
{
    model_ = new TapeModel(this);
    delegate_ = new TapeRowDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);   // the keyboard belongs to the calculator
    setFont(tapeFont());
}

QFont TapeList::tapeFont()
{
    for (const char* family : {"Consolas", "Menlo"}) {
        if (Globals::FontAvailable(QString::fromLatin1(family)))
            return QFont(QString::fromLatin1(family));
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

int TapeList::RowCount() const
{
    return model_->rowCount();
}

QString TapeList::rowText(int row) const
{
    return model_->rows().value(row);
}

QStringList TapeList::rows() const
{
    return model_->rows();
}

bool TapeList::isRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void TapeList::AddRow(const QString& text)
{
    model_->appendRows({text});
}

void TapeList::addRows(const QStringList& rows)
{
    model_->appendRows(rows);
}

void TapeList::RemoveAllRows()
{
    model_->clear();
}

void TapeList::setRows(const QStringList& rows)
{
    model_->setRows(rows);
}

void TapeList::scrollToNewest()
{
    if (model_->rowCount() > 0)
        scrollToBottom();
}

int TapeList::TextSize() const
{
    return delegate_->textSize;
}

void TapeList::setTextSize(int px)
{
    delegate_->textSize = qMax(0, px);
    // Row heights follow the text size.
    doItemsLayout();
    viewport()->update();
}
