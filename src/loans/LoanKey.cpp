/*
 * Builds the loan window's picture keys with one shared look and paints a picture into a key.
 * make() takes a fresh control from the ControlMaker, applies its edge locks, sets its looks and
 * tip, and leaves its text empty. paintPicture() draws on a painter already open on the key, using
 * any function of the form QPixmap(qreal).
 */
#include "loans/LoanKey.h"

#include "controls/ControlMaker.h"
#include "controls/ZQ_CalcButton.h"
#include "loans/LoanOptions.h"
#include "loans/LoanPictures.h"

#include <QPainter>

namespace LoanKey {

ZQ_CalcButton* make(ControlMaker& make, QWidget* parent, const char* name, const QRect& bounds, int locks,
                    const QString& tip)
{
    using ControlLooks::rgb;
    auto* k = make.control<ZQ_CalcButton>(parent, name, bounds);
    make.lock(k, locks);
    k->ColorBackground = rgb(0xE8E8E8);
    k->Border = true;
    k->ColorBorder = rgb(0xACACAC);
    k->Shadow = false;
    k->Arc = 4;
    k->Label = false;
    k->DarkModeCompatible = true;
    k->TextFont = QStringLiteral("System");
    k->TextSize = 12;
    k->TextAlign = 1;
    k->Bold = false;
    k->TextColor = rgb(0x676767);
    k->Padding = 6;
    k->setText(QString());
    k->setText2(QStringLiteral("Untitled"));
    k->setToolTip(tip);
    return k;
}

void paintPicture(const ZQ_CalcButton* key, QPainter& g, QPixmap (*picture)(qreal))
{
    // The picture is asked for at twice the key's device pixel ratio, and the smooth transform
    // keeps its scaling down into the key from looking jagged.
    const QPixmap pm = picture(key->devicePixelRatioF() * 2);
    const QSizeF side(LoanPictures::kKeyPictureSide, LoanPictures::kKeyPictureSide);
    // save() and restore() keep the render hint from carrying into the rest of the key's painting.
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rectangle is the whole pixmap at its own size, so the entire picture is mapped
    // onto the rectangle that keyPictureRect gives.
    g.drawPixmap(LoanOptions::keyPictureRect(key->size(), side), pm, QRectF(QPointF(0, 0), pm.size()));
    g.restore();
}

}   // namespace LoanKey
