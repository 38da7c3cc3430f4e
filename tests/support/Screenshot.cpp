/*
 * Saves pictures into TestEnv's screenshot folder. The widget form grabs the widget and passes the
 * image to the picture form, so both name their files the same way.
 */
#include "Screenshot.h"

#include "TestEnv.h"

#include <QImage>
#include <QWidget>

namespace WindowTestKit {

QString screenshot(const QImage& picture, const QString& name)
{
    const QString path = TestEnv::screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    // An empty path tells the caller the save failed.
    return picture.save(path) ? path : QString();
}

QString screenshot(QWidget* widget, const QString& name) { return screenshot(widget->grab().toImage(), name); }

}   // namespace WindowTestKit
