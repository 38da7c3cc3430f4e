#include "mainwindow/tape/TapeRowDelegate.h"

#include "mainwindow/tape/TapeModel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>

namespace {

qreal logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// The rows kept at most; a list shows far fewer at once.
constexpr qsizetype kKeptRows = 1024;

const QString kEllipsis = QStringLiteral("\u2026");

}   // namespace

TapeRowDelegate::TapeRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QFont TapeRowDelegate::fontAtPixels(const QFont& font, qreal pixels)
{
    QFont f(font);
    // QFont takes whole pixels only; a point size carries fractions.
    f.setPointSizeF(pixels * 72.0 / logicalDpi());
    return f;
}

TapeRowDelegate::Layout TapeRowDelegate::layoutRow(const QString& rowText, const QFont& font, int textSize,
                                                   qreal cellWidth)
{
    const TapeMarkup::Row row = TapeMarkup::parse(rowText);
    Layout layout;
    layout.colour = row.colour;
    const qreal room = cellWidth - kRightMargin;
    auto regularAt = [&](qreal px) {
        QFont f = fontAtPixels(font, px);
        f.setBold(false);
        return f;
    };
    auto fitsAt = [&](qreal px) {
        layout.measuredCharacters += row.plain.size();
        return QFontMetricsF(regularAt(px)).horizontalAdvance(row.plain) <= room;
    };

    // The sizes tried, largest first: the starting size, then whole steps
    // down while they stay at 1 or more, then the floor.  Width grows with
    // size, so the largest that fits is found by halving.
    const qreal start = textSize > 0 ? textSize : kFallbackSize;
    const int steps = int((start - 1) / kShrinkStep);   // start - steps * kShrinkStep >= 1
    qreal size = kShrinkFloor;
    bool fits = false;
    if (row.plain.size() <= kMeasureLimit) {
        if (fitsAt(start)) {
            size = start;
            fits = true;
        } else if (steps >= 1 && fitsAt(start - steps * kShrinkStep)) {
            int lo = 1;
            int hi = steps;   // fits at hi, not at lo - 1
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (fitsAt(start - mid * kShrinkStep))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            size = start - lo * kShrinkStep;
            fits = true;
        } else {
            fits = fitsAt(kShrinkFloor);
        }
    }
    layout.pixelSize = size;
    const QFont regular = regularAt(size);
    const QFontMetricsF metrics(regular);
    layout.baseline = metrics.ascent();

    QList<Piece> pieces;
    QString shown = row.plain;
    if (fits) {
        for (int i = 0; i < row.pieces.size(); ++i)
            pieces.append({row.pieces.at(i), row.isBold(i), 0});
    } else {
        // Only the end of the line can show: "…" and as much of the end as
        // fits, taken from at most kMeasureLimit characters.
        QString tail = row.plain.right(kMeasureLimit);
        if (!tail.isEmpty() && tail.front().isLowSurrogate())
            tail.remove(0, 1);
        layout.measuredCharacters += tail.size();
        QString elided = metrics.elidedText(tail, Qt::ElideLeft, room);
        if (elided.startsWith(kEllipsis))
            elided.remove(0, kEllipsis.size());
        qsizetype need = elided.size();
        for (int i = int(row.pieces.size()) - 1; i >= 0 && need > 0; --i) {
            const QString& piece = row.pieces.at(i);
            const qsizetype take = qMin(need, piece.size());
            pieces.prepend({piece.right(take), row.isBold(i), 0});
            need -= take;
        }
        pieces.prepend({kEllipsis, false, 0});
        shown = kEllipsis + elided;
        layout.elided = true;
    }

    // The start is measured in the regular weight; bold pieces then push the
    // end a little past the margin.
    qreal x = room - metrics.horizontalAdvance(shown);
    QFont bold = regular;
    bold.setBold(true);
    const QFontMetricsF boldMetrics(bold);
    for (Piece& piece : pieces) {
        piece.x = x;
        x += (piece.bold ? boldMetrics : metrics).horizontalAdvance(piece.text);
    }
    layout.pieces = pieces;
    return layout;
}

const TapeRowDelegate::Layout* TapeRowDelegate::layoutFor(const QModelIndex& index, const QFont& font,
                                                          qreal width) const
{
    const int row = index.row();
    const QVariant keyValue = index.data(TapeModel::RowKeyRole);
    if (!keyValue.isValid()) {   // a model that cannot name its rows: nothing kept
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return nullptr;
        mUnkept = layoutRow(text, font, textSize, width);
        return &mUnkept;
    }
    const quint64 key = keyValue.toULongLong();
    const QString fontKey = font.key();
    auto it = mLayouts.find(row);
    QString text;
    if (it != mLayouts.end() && it->key == key) {
        if (it->width == width && it->textSize == textSize && it->fontKey == fontKey)
            return &it->layout;
        text = it->text;   // the same row, laid out anew
    } else {
        text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return nullptr;
        if (it == mLayouts.end() && mLayouts.size() >= kKeptRows)
            mLayouts.clear();
    }
    Kept& kept = mLayouts[row];
    kept = {key, text, width, textSize, fontKey, layoutRow(text, font, textSize, width)};
    return &kept.layout;
}

void TapeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The style draws the background and the selection only; the text is
    // read (when it must be) by layoutFor.
    QStyleOptionViewItem opt(option);
    opt.index = index;
    opt.text.clear();
    opt.backgroundBrush = QBrush();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRectF cell = opt.rect;
    const Layout* found = layoutFor(index, opt.font, cell.width());
    if (!found)
        return;
    const Layout& layout = *found;
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QColor colour = selected ? opt.palette.color(group, QPalette::HighlightedText)
                        : layout.colour == TapeMarkup::TagColour::Ordinary
                            ? opt.palette.color(group, QPalette::Text)
                            : QColor::fromRgb(TapeMarkup::rgb(layout.colour, 0));

    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(colour);
    QFont font = fontAtPixels(opt.font, layout.pixelSize);
    for (const Piece& piece : layout.pieces) {
        if (piece.text.isEmpty())
            continue;
        font.setBold(piece.bold);
        painter->setFont(font);
        painter->drawText(QPointF(cell.left() + piece.x, cell.top() + layout.baseline), piece.text);
    }
    painter->restore();
}

QSize TapeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFont font = fontAtPixels(option.font, textSize > 0 ? textSize : kFallbackSize);
    return QSize(option.rect.width() > 0 ? option.rect.width() : 100, int(QFontMetricsF(font).height()) + 2);
}
