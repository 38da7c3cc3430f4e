#include "mainwindow/tape/TapeRowDelegate.h"

#include "mainwindow/tape/TapeMarkup.h"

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

}  // namespace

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
    qreal size = textSize > 0 ? textSize : kFallbackSize;
    QFont regular = fontAtPixels(font, size);
    regular.setBold(false);
    auto plainWidth = [&] { return QFontMetricsF(regular).horizontalAdvance(row.plain); };
    while (cellWidth < plainWidth() + kRightMargin) {
        size -= kShrinkStep;
        if (size < 1) {
            size = kShrinkFloor;
            regular = fontAtPixels(font, size);
            regular.setBold(false);
            break;
        }
        regular = fontAtPixels(font, size);
        regular.setBold(false);
    }
    layout.pixelSize = size;
    layout.baseline = QFontMetricsF(regular).ascent();

    // The start is measured in the regular weight; bold pieces then push the
    // end a little past the margin.
    qreal x = cellWidth - kRightMargin - plainWidth();
    QFont bold = regular;
    bold.setBold(true);
    for (int i = 0; i < row.pieces.size(); ++i) {
        const bool isBold = row.isBold(i);
        layout.pieces.append({row.pieces.at(i), isBold, x});
        x += QFontMetricsF(isBold ? bold : regular).horizontalAdvance(row.pieces.at(i));
    }
    return layout;
}

void TapeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();   // the style draws the background and selection only
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    if (text.isEmpty())
        return;
    const TapeMarkup::Row row = TapeMarkup::parse(text);
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QColor colour = selected ? opt.palette.color(group, QPalette::HighlightedText)
                                   : row.colour == TapeMarkup::TagColour::Ordinary
                                   ? opt.palette.color(group, QPalette::Text)
                                   : QColor::fromRgb(TapeMarkup::rgb(row.colour, 0));

    const QRectF cell = opt.rect;
    const Layout layout = layoutRow(text, opt.font, textSize, cell.width());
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
