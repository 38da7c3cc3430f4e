/*
 * Cuts only the text a view measures and paints, never the item's own text.
 */
#include "controls/BoundedTextDelegate.h"

BoundedTextDelegate::BoundedTextDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString BoundedTextDelegate::shownText(const QString& text)
{
    if (text.size() <= kShownLength)
        return text;
    qsizetype cut = kShownLength;
    // A 300-unit text whose 256th unit is a high surrogate keeps 255 units, then "…".
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString BoundedTextDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return shownText(QStyledItemDelegate::displayText(value, locale));
}
