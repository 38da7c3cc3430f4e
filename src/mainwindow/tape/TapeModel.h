#pragma once

// The rows of the tape: a flat list of tape-row texts (markup included).
// The display role gives the raw row text; the painter reads the markup.

#include <QAbstractListModel>
#include <QStringList>

class TapeModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TapeModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QStringList& rows() const { return mRows; }
    void appendRows(const QStringList& rows);
    void setRows(const QStringList& rows);
    void clear();

private:
    QStringList mRows;
};
