#include "controls/ImagesX.h"

#include <QByteArray>

namespace ImagesX {

QImage PictureFromString(const QString& s)
{
    if (s.isEmpty())
        return QImage();
    // The default decoding skips characters outside the alphabet, line
    // breaks among them.
    const QByteArray bytes = QByteArray::fromBase64(s.toLatin1());
    return QImage::fromData(bytes);
}

QImage hFlip(const QImage& p) { return p.mirrored(true, false); }

QImage vFlip(const QImage& p) { return p.mirrored(false, true); }

QPixmap blankPicture(int size, qreal dpr)
{
    QPixmap pm(qRound(size * dpr), qRound(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

}   // namespace ImagesX
