#include "loans/profiles/LoanReport.h"

#include "app/FontAvailable.h"
#include "controls/PageFonts.h"
#include "controls/PrintJob.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPagedPaintDevice>

#include <map>
#include <utility>

namespace LoanReport {

QFont bodyFont()
{
    for (const char* family : {"Consolas", "Menlo"})
        if (Globals::FontAvailable(QString::fromLatin1(family)))
            return QFont(QString::fromLatin1(family));
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

bool print(const LoanReportData& data, const QImage& pie, const QImage& line, QWidget* parent)
{
    // At most 300 dots per inch, and the whole sheet to draw on: the report
    // keeps its own half-inch margins.
    PrintJob job(300);
    if (!job.choose(parent))
        return false;
    render(job.device(), data, pie, line);
    return job.finish(parent);
}

namespace {

using LoanReportLayout::Style;

// The report's fonts at any size, with their metrics on the printer; a
// size is set in whole device pixels, as it is drawn.
class Fonts : PageFonts {
public:
    Fonts(double scale, QPaintDevice* device) : PageFonts(bodyFont(), scale), mScale(scale), mDevice(device) {}

    QFont of(Style s, double points) const
    {
        QFont font = s == Style::Bold ? bold : s == Style::Footer ? footer : body;
        font.setPixelSize(qMax(1, qRound(points * mScale)));
        return font;
    }
    double width(const QString& text, Style s, double points)
    {
        const std::pair<int, int> key(int(s), qMax(1, qRound(points * mScale)));
        auto it = mMetrics.find(key);
        if (it == mMetrics.end())
            it = mMetrics.emplace(key, QFontMetricsF(of(s, points), mDevice)).first;
        return it->second.horizontalAdvance(text);
    }
    double bodyHeight() const { return QFontMetricsF(body, mDevice).height(); }

private:
    double mScale;
    QPaintDevice* mDevice;
    std::map<std::pair<int, int>, QFontMetricsF> mMetrics;
};

}   // namespace

int render(QPagedPaintDevice& printer, const LoanReportData& data, const QImage& pie, const QImage& line)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    Fonts fonts(printer.logicalDpiY() / 72.0, &printer);
    LoanReportLayout::Metrics metrics;
    metrics.dpiX = printer.logicalDpiX();
    metrics.dpiY = printer.logicalDpiY();
    metrics.pageWidth = printer.width();
    metrics.pageHeight = printer.height();
    metrics.bodyHeight = fonts.bodyHeight();
    metrics.width = [&](const QString& text, Style style, double points) { return fonts.width(text, style, points); };
    const QList<LoanReportLayout::Page> pages =
        LoanReportLayout::pages(data, metrics, pie.isNull() ? QSizeF() : pie.deviceIndependentSize(),
                                line.isNull() ? QSizeF() : line.deviceIndependentSize());

    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::black);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        for (const LoanReportLayout::Picture& picture : pages.at(p).pictures)
            painter.drawImage(picture.rect, picture.chart == LoanReportLayout::Chart::Pie ? pie : line);
        for (const LoanReportLayout::Text& text : pages.at(p).texts) {
            if (text.text.isEmpty())
                continue;
            painter.setFont(fonts.of(text.style, text.points));
            painter.drawText(QPointF(text.x, text.y), text.text);
        }
    }
    painter.end();
    return int(pages.size());
}

}   // namespace LoanReport
