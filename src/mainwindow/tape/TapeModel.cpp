#include "mainwindow/tape/TapeModel.h"

TapeModel::TapeModel(QObject* parent) : QAbstractListModel(parent) {}

int TapeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TapeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows_.at(index.row());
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
    if (rows.isEmpty())
        return;
    const int first = int(rows_.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    rows_ += rows;
    endInsertRows();
}

void TapeModel::setRows(const QStringList& rows)
{
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void TapeModel::clear()
{
    setRows({});
}
