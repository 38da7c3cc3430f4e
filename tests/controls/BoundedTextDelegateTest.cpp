// The item delegate that measures and paints only the start of an item's
// text.

#include "controls/BoundedTextDelegate.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QStyleOptionViewItem>

namespace {

// U+2026 is the single-character ellipsis that marks a cut.
const QChar kEllipsis(0x2026);
constexpr qsizetype kShown = BoundedTextDelegate::kShownLength;

TEST(BoundedTextDelegate, ShowsAtMostTheStartOfATextAndMarksTheCut)
{
    const QString smile = QString::fromUtf8("\U0001F600");   // a surrogate pair
    // 32000 combining marks after one letter make a single visible character far longer than
    // kShown code units.
    const QString marks(32'000, QChar(0x0301));              // combining acute accents
    const struct {
        const char* what;
        QString text, shown;
    } rows[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("Home loan"), QStringLiteral("Home loan")},
        {"as long as shown", QString(kShown, u'x'), QString(kShown, u'x')},
        {"one longer", QString(kShown + 1, u'x'), QString(kShown, u'x') + kEllipsis},
        {"a letter under marks", QLatin1Char('a') + marks, QLatin1Char('a') + marks.left(kShown - 1) + kEllipsis},
        {"a pair across the cut", QString(kShown - 1, u'x') + smile + QLatin1Char('y'),
         QString(kShown - 1, u'x') + kEllipsis},
        {"a pair before the cut", QString(kShown - 2, u'x') + smile + QLatin1Char('y'),
         QString(kShown - 2, u'x') + smile + kEllipsis},
    };
    // The cut counts UTF-16 units. A text of exactly kShown stays whole, and one unit more keeps
    // kShown plus the ellipsis. Marks are cut between one another. A surrogate pair that would
    // straddle the cut is dropped whole, so that row keeps only kShown - 1 units before the
    // ellipsis.
    for (const auto& r : rows)
        EXPECT_EQ(BoundedTextDelegate::shownText(r.text), r.shown) << r.what;
}

// The item keeps its whole text; the view measures and draws the start.
TEST(BoundedTextDelegate, AListMeasuresTheStartOfItsItems)
{
    QListWidget list;
    list.setItemDelegate(new BoundedTextDelegate(&list));
    const QString longName(20'000, u'W');
    list.addItem(longName);
    // The second item holds the shortened text, so its size hint is the reference the long item
    // must match.
    list.addItem(BoundedTextDelegate::shownText(longName));
    EXPECT_EQ(list.item(0)->text(), longName);

    auto* delegate = qobject_cast<QStyledItemDelegate*>(list.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QModelIndex whole = list.model()->index(0, 0);
    const QModelIndex start = list.model()->index(1, 0);
    EXPECT_EQ(delegate->displayText(whole.data(), QLocale()), BoundedTextDelegate::shownText(longName));
    QStyleOptionViewItem option;
    option.initFrom(&list);
    // Equal hints show that the view measures only the shown start, not all 20000 characters.
    EXPECT_EQ(delegate->sizeHint(option, whole), delegate->sizeHint(option, start));
}

}   // namespace
