#pragma once

// The fixed choices of the loan window's General page and the texts that
// follow from them: the items of the three option menus (their 0-based
// indexes are what a loan profile stores), the two payment captions built
// from the chosen frequency, the status-line hint of each tab and where the
// chart tabs draw their pictures.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace LoanOptions {

// "Daily", "Weekly", "Monthly (APR)", "Quarterly", "Semi-Annually",
// "Annually (APY)"; a new loan compounds monthly.
QStringList compoundedItems();
inline constexpr int kDefaultCompounded = 2;

// "Months", "Years"; a new loan counts months.
QStringList durationItems();
inline constexpr int kDefaultDuration = 0;

// "Weekly", "Bi-weekly", "Semi-Monthly", "Monthly"; a new loan pays monthly.
QStringList frequencyItems();
inline constexpr int kDefaultFrequency = 3;

// "Monthly" gives "Monthly Payment" and "Gross Monthly payment": the item
// text is copied as it stands.
QString paymentCaption(const QString& frequencyItem);
QString grossPaymentCaption(const QString& frequencyItem);

// The status-line hint of tab 1 to 6 (the two chart tabs have one; the
// others, and any other number, give the empty text).
QString tabStatusText(int tab);

// Which picture a chart tab of size `tab` draws: the 16-pixel one while
// 0.625 of its height is under 17, else the 32-pixel one.
int chartTabPictureSide(const QSizeF& tab);
// Where it draws a picture of `pictureSide`: scaled to `heightShare` of the
// tab's height, centred across and a little below the middle, its corner
// cut toward zero to whole pixels.
QRectF chartTabPictureRect(const QSizeF& tab, double heightShare, double pictureSide);

// Where a profile key of size `key` draws its picture of size `picture`:
// three quarters of the key's height, the picture's proportions kept,
// centred with its corner cut toward zero to whole pixels (a 28 x 28 key
// draws a 32 x 32 picture 21 x 21 at (3, 3)).
QRectF keyPictureRect(const QSizeF& key, const QSizeF& picture);

}   // namespace LoanOptions
