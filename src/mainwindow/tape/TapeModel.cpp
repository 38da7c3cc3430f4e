#include "mainwindow/tape/TapeModel.h"

TapeModel::TapeModel(QObject* parent) : QAbstractListModel(parent) {}

int TapeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mRows.size());
}

QVariant TapeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return mRows.at(index.row());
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
    const int first = int(mRows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    mRows += rows;
    endInsertRows();
}

void TapeModel::setRows(const QStringList& rows)
{
    beginResetModel();
    mRows = rows;
    endResetModel();
}

void TapeModel::clear()
{
    setRows({});
}
