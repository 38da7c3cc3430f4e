// The option menus' items, the payment captions, the tab hints and where
// the chart tabs draw their pictures.

#include "loans/LoanOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(LoanOptions, MenuItemsInTheirStoredOrder)
{
    // The default-index constants point into these lists, so a reordered list must move its
    // default too; each is checked by the item it must name.
    EXPECT_EQ(LoanOptions::compoundedItems().join(u'|'),
              QStringLiteral("Daily|Weekly|Monthly (APR)|Quarterly|Semi-Annually|Annually (APY)"));
    EXPECT_EQ(LoanOptions::durationItems().join(u'|'), QStringLiteral("Months|Years"));
    EXPECT_EQ(LoanOptions::frequencyItems().join(u'|'), QStringLiteral("Weekly|Bi-weekly|Semi-Monthly|Monthly"));
    EXPECT_EQ(LoanOptions::compoundedItems().at(LoanOptions::kDefaultCompounded), QStringLiteral("Monthly (APR)"));
    EXPECT_EQ(LoanOptions::durationItems().at(LoanOptions::kDefaultDuration), QStringLiteral("Months"));
    EXPECT_EQ(LoanOptions::frequencyItems().at(LoanOptions::kDefaultFrequency), QStringLiteral("Monthly"));
}

TEST(LoanOptions, PaymentCaptionsCopyTheFrequencyItem)
{
    // Each frequency item is copied unchanged into both captions: "X Payment" and "Gross X
    // payment", the second with a lowercase p.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"Weekly", "Weekly Payment", "Gross Weekly payment"},
        {"Bi-weekly", "Bi-weekly Payment", "Gross Bi-weekly payment"},
        {"Semi-Monthly", "Semi-Monthly Payment", "Gross Semi-Monthly payment"},
        {"Monthly", "Monthly Payment", "Gross Monthly payment"},
    };
    for (const auto& [item, payment, gross] : rows) {
        EXPECT_EQ(LoanOptions::paymentCaption(QString::fromLatin1(item)), QString::fromLatin1(payment));
        EXPECT_EQ(LoanOptions::grossPaymentCaption(QString::fromLatin1(item)), QString::fromLatin1(gross));
    }
}

TEST(LoanOptions, OnlyTheChartTabsHaveHints)
{
    // Tabs 0 to 4 and 7 get the empty string; the streamed tab number names a failing tab.
    for (int tab : {0, 1, 2, 3, 4, 7})
        EXPECT_EQ(LoanOptions::tabStatusText(tab), QString()) << tab;
    EXPECT_EQ(LoanOptions::tabStatusText(5),
              QStringLiteral("Click on a section of the pie chart to pull it out or push it in"));
    EXPECT_EQ(LoanOptions::tabStatusText(6),
              QStringLiteral("Move your mouse over a line in the chart to see the details of that line"));
}

TEST(LoanOptions, ChartTabPictures)
{
    // For a 35 by 26 tab the side is the fraction times the height, 0.625 × 26 = 16.25 and 0.5 ×
    // 26 = 13. The left edge centres it with the half cut toward zero, so (35 − 16.25) / 2 = 9.375
    // gives 9.
    const QSizeF tab(35, 26);
    EXPECT_EQ(LoanOptions::chartTabPictureSide(tab), 16);
    EXPECT_EQ(LoanOptions::chartTabPictureRect(tab, 0.625, 16), QRectF(9, 7, 16.25, 16.25));
    EXPECT_EQ(LoanOptions::chartTabPictureRect(tab, 0.5, 16), QRectF(11, 9, 13, 13));

    // From 28 pixels high (0.625 x 28 = 17.5) the larger picture, scaled
    // by the same rule.
    EXPECT_EQ(LoanOptions::chartTabPictureSide(QSizeF(35, 27)), 16);
    EXPECT_EQ(LoanOptions::chartTabPictureSide(QSizeF(35, 28)), 32);
    // A 40 by 32 tab at 0.5 gives a side of 0.5 × 32 = 16, with the left edge at (40 − 16) / 2 =
    // 12.
    EXPECT_EQ(LoanOptions::chartTabPictureRect(QSizeF(40, 32), 0.5, 32), QRectF(12, 11, 16, 16));
}

TEST(LoanOptions, KeyPictures)
{
    struct Case {
        QSizeF key;
        QRectF rect;
    };
    const QSizeF picture(32, 32);
    // The side is 0.75 times the key height whatever its width: 28 gives 21 and 20 gives 15. The
    // left edge (60 − 15) / 2 = 22.5 is cut to 22, and a 28 key's (28 − 21) / 2 = 3.5 is cut to 3.
    const Case cases[] = {
        {{28, 28}, {3, 3, 21, 21}},                                    // one pixel more face right and below
        {{20, 20}, {2, 2, 15, 15}},                                    // half-pixel offsets cut toward zero
        {{30, 30}, {3, 3, 22.5, 22.5}}, {{60, 20}, {22, 2, 15, 15}},   // the height alone decides the size
        {{10, 20}, {-2, 2, 15, 15}},                                   // wider than the key: -2.5 cut to -2
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoanOptions::keyPictureRect(c.key, picture), c.rect) << c.key.width() << "x" << c.key.height();
    // A 64 by 32 picture keeps its shape: height 21, width 42, and left edge (28 − 42) / 2 = −7.
    EXPECT_EQ(LoanOptions::keyPictureRect(QSizeF(28, 28), QSizeF(64, 32)), QRectF(-7, 3, 42, 21));
}

}   // namespace
