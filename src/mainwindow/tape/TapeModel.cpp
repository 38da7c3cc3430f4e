#include "mainwindow/tape/TapeModel.h"

TapeModel::TapeModel(QObject* parent) : QAbstractListModel(parent) {}

int TapeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_;
}

QVariant TapeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown_)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows_.row(index.row());
    if (role == RowKeyRole)
        return rows_.key(index.row());
    return {};
}

Qt::ItemFlags TapeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TapeModel::appendRows(const QStringList& rows)
{
    appendWith([&](TapeRows& store) {
        store.append(rows);
        return true;
    });
}

bool TapeModel::appendWith(const std::function<bool(TapeRows&)>& fill)
{
    const qsizetype before = rows_.count();
    if (!fill(rows_)) {
        rows_.truncate(before);   // in case `fill` left something behind
        return false;
    }
    if (rows_.count() > TapeRows::kMaxRows)
        rows_.truncate(TapeRows::kMaxRows);
    if (rows_.count() == shown_)
        return true;
    beginInsertRows(QModelIndex(), shown_, int(rows_.count() - 1));
    shown_ = int(rows_.count());
    endInsertRows();
    return true;
}

void TapeModel::setRows(const QStringList& rows)
{
    beginResetModel();
    rows_.clear();
    rows_.append(rows);
    shown_ = int(qMin(rows_.count(), TapeRows::kMaxRows));
    rows_.truncate(shown_);
    endResetModel();
}

void TapeModel::clear()
{
    beginResetModel();
    rows_.clear();
    shown_ = 0;
    endResetModel();
}
