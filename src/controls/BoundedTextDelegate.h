#pragma once

// An item delegate that shows only the start of each item's text: at most
// kShownLength UTF-16 units (a surrogate pair is never cut), then "…" when
// the text goes on.  Laying out and painting a text costs time in
// proportion to its length, and far more for some texts (a letter under
// thousands of combining marks takes a second to shape), while a list
// shows no more of an item than its width holds.  The item's own text is
// left whole: only what is measured and drawn is cut.

#include <QStyledItemDelegate>

class BoundedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr qsizetype kShownLength = 256;

    explicit BoundedTextDelegate(QObject* parent = nullptr);

    // The text shown for an item whose text is `text`.
    static QString shownText(const QString& text);

    // What the view lays out and paints: shownText of the item's text.
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};
