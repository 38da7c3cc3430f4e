#pragma once

// The rows of the tape as a list model, kept in a TapeRows.  The display
// role gives the raw row text (markup included; the painter reads the
// markup); RowKeyRole gives the row's TapeRows key, by which a painter can
// tell a row it laid out before without reading its text again.

#include "mainwindow/tape/TapeRows.h"

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

class TapeModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowKeyRole = Qt::UserRole + 1 };

    explicit TapeModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const TapeRows& rows() const { return mRows; }
    QString rowText(int row) const { return row < mShown ? mRows.row(row) : QString(); }

    void appendRows(const QStringList& rows);
    // Lets `fill` append rows to the store (a file read line by line into
    // it, with no copy of the rows on the way): when it returns true the
    // rows it appended are inserted at once; when it returns false it must
    // have left the store as it found it, and nothing is inserted.  Rows
    // beyond TapeRows::kMaxRows are not taken.
    bool appendWith(const std::function<bool(TapeRows&)>& fill);
    void setRows(const QStringList& rows);
    void clear();

private:
    TapeRows mRows;
    int mShown = 0;   // the rows inserted into the model so far
};
