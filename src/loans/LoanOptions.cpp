/*
 * Supplies the fixed menu texts of the loan window and the arithmetic that places its tab and key
 * pictures. Each item list is built anew on every call, in index order. The rectangle helpers work
 * only from the sizes passed in and share no state.
 */
#include "loans/LoanOptions.h"

#include <cmath>

namespace LoanOptions {

QStringList compoundedItems()
{
    return {QStringLiteral("Daily"),     QStringLiteral("Weekly"),        QStringLiteral("Monthly (APR)"),
            QStringLiteral("Quarterly"), QStringLiteral("Semi-Annually"), QStringLiteral("Annually (APY)")};
}

QStringList durationItems() { return {QStringLiteral("Months"), QStringLiteral("Years")}; }

QStringList frequencyItems()
{
    return {QStringLiteral("Weekly"), QStringLiteral("Bi-weekly"), QStringLiteral("Semi-Monthly"),
            QStringLiteral("Monthly")};
}

QString paymentCaption(const QString& frequencyItem) { return frequencyItem + QStringLiteral(" Payment"); }

QString grossPaymentCaption(const QString& frequencyItem)
{
    return QStringLiteral("Gross ") + frequencyItem + QStringLiteral(" payment");
}

QString tabStatusText(int tab)
{
    // Only tabs 5 and 6 have a hint; every other number falls to the empty text.
    switch (tab) {
    case 5: return QStringLiteral("Click on a section of the pie chart to pull it out or push it in");
    case 6: return QStringLiteral("Move your mouse over a line in the chart to see the details of that line");
    default: return QString();
    }
}

// A tab 26 high gives 16.25, under 17, so it uses 16; one 28 high gives 17.5, so it uses 32.
int chartTabPictureSide(const QSizeF& tab) { return tab.height() * 0.625 < 17 ? 16 : 32; }

QRectF chartTabPictureRect(const QSizeF& tab, double heightShare, double pictureSide)
{
    // The scale cancels out, so the side is simply the tab's height times heightShare. A 40 x 30
    // tab with share 0.5 gets side 15, x = trunc(12.5) = 12 and y = trunc(10.5) = 10.
    const double scale = tab.height() * heightShare / pictureSide;
    const double side = pictureSide * scale;
    const double x = std::trunc((tab.width() - side) / 2);
    // The added 6 moves the centre 3 pixels below the tab's middle.
    const double y = std::trunc((tab.height() + 6 - side) / 2);
    return QRectF(x, y, side, side);
}

QRectF keyPictureRect(const QSizeF& key, const QSizeF& picture)
{
    // A picture with no height would divide by zero, so it gets the empty rectangle.
    if (picture.height() <= 0)
        return QRectF();
    const double scale = key.height() * 0.75 / picture.height();
    const double width = picture.width() * scale;
    const double height = picture.height() * scale;
    return QRectF(std::trunc((key.width() - width) / 2), std::trunc((key.height() - height) / 2), width, height);
}

}   // namespace LoanOptions
