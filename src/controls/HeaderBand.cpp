#include "controls/HeaderBand.h"

#include "controls/sbExtendsGraphics.h"
#include "help/HelpPictures.h"

#include <QPainter>

#include <cmath>

HelpHeader::HelpHeader(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void HelpHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    sbExtendsGraphics::DrawBackground(p, size(), topColor(), bottomColor(), false, Qt::black, 0);
}

HelpLogo::HelpLogo(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

QRectF HelpLogo::logoRect(const QSizeF& pictureSize) const
{
    if (pictureSize.height() <= 0)
        return {};
    const double scale = height() * 0.8 / pictureSize.height();
    const double top = std::trunc((height() - pictureSize.height() * scale) / 2);
    return QRectF(4, top, pictureSize.width() * scale, pictureSize.height() * scale);
}

void HelpLogo::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void HelpLogo::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    const QPixmap logo = m_picture.isNull() ? HelpPictures::appLogo(dpr * 2) : m_picture;
    const QSizeF size = logo.deviceIndependentSize();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(logoRect(size), logo, QRectF(QPointF(0, 0), logo.size()));
}
