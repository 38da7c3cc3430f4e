#include "loans/profiles/LoanReport.h"

#include "app/FontAvailable.h"
#include "controls/PageFonts.h"
#include "controls/PrintJob.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPagedPaintDevice>

#include <algorithm>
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
    double bodyAscent() const
    {
        return std::max(QFontMetricsF(body, mDevice).ascent(), QFontMetricsF(bold, mDevice).ascent());
    }
    double bodyDescent() const
    {
        return std::max(QFontMetricsF(body, mDevice).descent(), QFontMetricsF(bold, mDevice).descent());
    }

private:
    double mScale;
    QPaintDevice* mDevice;
    std::map<std::pair<int, int>, QFontMetricsF> mMetrics;
};

// What a chart draws in its picture: every pixel that differs from the
// picture's background, the colour of its top left pixel.  The picture is
// drawn scaled and smoothed, which spreads a pixel over its neighbours, so
// each row's span takes in one pixel more to either side and the spans of
// the rows above and below.
LoanReportLayout::ChartPicture chartPicture(const QImage& picture)
{
    LoanReportLayout::ChartPicture chart;
    if (picture.isNull())
        return chart;
    chart.size = picture.deviceIndependentSize();
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = image.pixel(0, 0);
    const double perPixel = 1 / picture.devicePixelRatio();
    QList<LoanReportLayout::Span> drawn(image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int left = 0;
        while (left < image.width() && row[left] == background)
            ++left;
        int right = image.width();
        while (right > left && row[right - 1] == background)
            --right;
        if (right > left)
            drawn[y] = {std::max(0, left - 1) * perPixel, std::min(image.width(), right + 1) * perPixel};
    }
    chart.rows.resize(drawn.size());
    for (qsizetype y = 0; y < drawn.size(); ++y) {
        LoanReportLayout::Span& span = chart.rows[y];
        for (qsizetype n = std::max<qsizetype>(0, y - 1); n <= std::min(drawn.size() - 1, y + 1); ++n) {
            const LoanReportLayout::Span& near = drawn.at(n);
            if (near.isEmpty())
                continue;
            span = span.isEmpty()
                     ? near
                     : LoanReportLayout::Span{std::min(span.left, near.left), std::max(span.right, near.right)};
        }
    }
    return chart;
}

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
    metrics.bodyAscent = fonts.bodyAscent();
    metrics.bodyDescent = fonts.bodyDescent();
    metrics.width = [&](const QString& text, Style style, double points) { return fonts.width(text, style, points); };
    const QList<LoanReportLayout::Page> pages =
        LoanReportLayout::pages(data, metrics, chartPicture(pie), chartPicture(line));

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
