/*
 * Keeps the tape's rows in a TapeRows and reports changes to views. mShown is the number of rows
 * the views have been told about, and every change goes through appendWith or a model reset so
 * that mShown and the store agree; appendRows is appendWith with a fill that appends a list.
 */
#include "mainwindow/tape/TapeModel.h"

TapeModel::TapeModel(QObject* parent) : QAbstractListModel(parent) {}

int TapeModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : mShown; }

QVariant TapeModel::data(const QModelIndex& index, int role) const
{
    // Rows past mShown are not yet inserted, so they give nothing.
    if (!index.isValid() || index.row() >= mShown)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return mRows.row(index.row());
    if (role == RowKeyRole)
        return mRows.key(index.row());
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
    const qsizetype before = mRows.count();
    if (!fill(mRows)) {
        // Whatever a failed fill appended is dropped, so the store matches mShown again.
        mRows.truncate(before);   // in case `fill` left something behind
        return false;
    }
    // The cap holds even when fill succeeded; rows over kMaxRows are lost.
    if (mRows.count() > TapeRows::kMaxRows)
        mRows.truncate(TapeRows::kMaxRows);
    // Example: with mShown 10 and 13 rows stored, views are told of rows 10 to 12; with nothing
    // new, no signal is sent.
    if (mRows.count() == mShown)
        return true;
    beginInsertRows(QModelIndex(), mShown, int(mRows.count() - 1));
    mShown = int(mRows.count());
    endInsertRows();
    return true;
}

void TapeModel::setRows(const QStringList& rows)
{
    beginResetModel();
    mRows.clear();
    mRows.append(rows);
    // The reset drops any rows past the cap before views read the count again.
    mShown = int(qMin(mRows.count(), TapeRows::kMaxRows));
    mRows.truncate(mShown);
    endResetModel();
}

void TapeModel::clear()
{
    beginResetModel();
    mRows.clear();
    mShown = 0;
    endResetModel();
}
