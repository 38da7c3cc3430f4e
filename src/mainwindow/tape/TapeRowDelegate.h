#pragma once

// Paints one tape row from its markup (never as rich text): the colour tag
// sets the text colour of an unselected row, the bold switches cut the line
// into regular and bold pieces, the line is right-aligned 6 px from the
// cell's right edge and hangs from the cell's top, and a line too wide for
// its cell is drawn at the largest whole pixel size below the starting one
// at which it fits, at worst at 0.5 px.  A line that does not fit even then
// shows its end, its start cut off by "…".
//
// Painting a row costs the same whatever its length: the size is found by
// halving the range of sizes, a line longer than kMeasureLimit characters
// (which fits no cell at any readable size) is not measured at all, and the
// layout is kept per row and cell width until the rows change.  A kept row
// is known by the model's TapeModel::RowKeyRole, so repainting it does not
// read its text again; the text is kept with the layout for a new width.

#include "mainwindow/tape/TapeMarkup.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QStyledItemDelegate>

class TapeRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr qreal kFallbackSize = 12;   // when the list's text size is 0
    static constexpr qreal kRightMargin = 6;
    static constexpr qreal kShrinkStep = 1;
    static constexpr qreal kShrinkFloor = 0.5;
    static constexpr qsizetype kMeasureLimit = 16384;

    struct Piece {
        QString text;
        bool bold = false;
        qreal x = 0;   // left end, from the cell's left edge
    };
    struct Layout {
        TapeMarkup::TagColour colour = TapeMarkup::TagColour::Ordinary;
        qreal pixelSize = 0;   // the size the row is drawn at
        qreal baseline = 0;    // from the cell's top: the font's ascent
        QList<Piece> pieces;
        bool elided = false;   // the line's start is cut off by "…"
        // Characters measured to lay the row out (the work it took).
        qsizetype measuredCharacters = 0;
    };

    // The layout of `rowText` in a cell `cellWidth` wide, drawn in `font`
    // starting from `textSize` px (0: the fallback size).
    static Layout layoutRow(const QString& rowText, const QFont& font, int textSize, qreal cellWidth);
    // `font` at a pixel size that may be fractional.
    static QFont fontAtPixels(const QFont& font, qreal pixels);

    explicit TapeRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Forgets the layouts kept for painting; called when rows change.
    void forgetLayouts() { mLayouts.clear(); }
    int keptLayouts() const { return int(mLayouts.size()); }

    // The text size the rows start from (0: the fallback size).
    int textSize = 0;

private:
    struct Kept {
        quint64 key = 0;   // the row's TapeModel::RowKeyRole
        QString text;
        qreal width = 0;
        int textSize = 0;
        QString fontKey;
        Layout layout;
    };
    // The layout of the row at `index` (nullptr for an empty row).
    const Layout* layoutFor(const QModelIndex& index, const QFont& font, qreal width) const;

    mutable QHash<int, Kept> mLayouts;
    mutable Layout mUnkept;   // the last layout of a row that has no key
};
