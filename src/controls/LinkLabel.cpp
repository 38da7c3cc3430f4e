/*
 * Implements the hyperlink label. create fills in the public fields. The hover and press handlers
 * switch the palette's text colour between LinkColor and HighlightColor, and a left-button release
 * inside the label opens URL. Each handled event is raised again as a signal.
 */
#include "controls/LinkLabel.h"

#include "platform/DialogService.h"

#include <QMouseEvent>
#include <QUrl>

LinkLabel* LinkLabel::create(QWidget* parent, const char* name, const QString& text, const QString& url,
                             const QRect& bounds, const QColor& linkColor, const QColor& highlightColor)
{
    auto* link = new LinkLabel(parent);
    link->setObjectName(QString::fromLatin1(name));
    link->setText(text);
    // These colours and the underline show only from Event_Open or the next pointer event on,
    // since nothing here calls setTextColor.
    link->URL = url;
    link->LinkColor = linkColor;
    link->HighlightColor = highlightColor;
    link->UnderlineLink = true;
    link->setGeometry(bounds);
    return link;
}

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    // Plain text and no text interaction keep the caption from being read as markup and leave
    // clicks to the mouse handlers below.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setTextColor(LinkColor);
}

QColor LinkLabel::textColor() const { return palette().color(QPalette::WindowText); }

void LinkLabel::setTextColor(const QColor& c)
{
    // Both roles are set so the text takes the new colour whichever one the style draws a label
    // with.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    setPalette(p);
}

void LinkLabel::Event_Open()
{
    QFont f = font();
    f.setUnderline(UnderlineLink);
    setFont(f);
    setTextColor(LinkColor);
    emit Open();
}

void LinkLabel::enterEvent(QEnterEvent*)
{
    setTextColor(HighlightColor);
    setCursor(Qt::PointingHandCursor);
    emit MouseEnter();
}

void LinkLabel::leaveEvent(QEvent*)
{
    setTextColor(LinkColor);
    emit MouseExit();
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored so they pass on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    setTextColor(HighlightColor);
    const QPoint p = event->position().toPoint();
    emit MouseDown(p.x(), p.y());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF p = event->position();
    // The edge test is strict, so a release exactly on the left or top edge counts as outside.
    // MouseUp is raised either way.
    const bool inside = p.x() > 0 && p.y() > 0 && p.x() < width() && p.y() < height();
    // An empty address is no link: nothing to open.
    if (inside && !URL.trimmed().isEmpty())
        DialogService::instance().openUrl(QUrl(URL.trimmed()));
    setTextColor(LinkColor);
    emit MouseUp(p.toPoint().x(), p.toPoint().y());
}
