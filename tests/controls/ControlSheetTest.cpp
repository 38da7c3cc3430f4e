// Renders every control in each of its looks onto one sheet,
// controls_sheet.png in the screenshot folder, for a person to look at.

#include "ControlsTestUtil.h"
#include "Screenshot.h"
#include "TestEnv.h"

#include "controls/ImagesX.h"
#include "controls/LinkLabel.h"
#include "controls/OKCancelButton.h"
#include "controls/Window_Acknowledge.h"
#include "controls/Window_Verify.h"
#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_Dropdown.h"
#include "controls/ZQ_Group.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "controls/sbExtendsGraphics.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace ControlsTest;

namespace {

// A caption and its rendered image; sheet() draws the caption under the image.
struct Shot {
    QString caption;
    QImage image;
};

// A control on a small window of the current appearance, rendered.
template <typename Control>
Shot shoot(const QString& caption, const QSize& size, const std::function<void(Control&)>& setUp)
{
    // The host fills itself with the palette's Window colour, so each shot shows the control on
    // the appearance in force when the shot is taken, dark or light.
    QWidget host;
    host.setAutoFillBackground(true);
    // The host adds a 6 pixel margin on every side: a 56 x 40 key gets a 68 x 52 host, with the
    // key at (6, 6).
    host.resize(size + QSize(12, 12));
    auto* control = new Control(&host);
    control->setGeometry(6, 6, size.width(), size.height());
    // Event_Open() is called only on controls that declare it, and always before setUp, so every
    // look is applied afterwards.
    if constexpr (requires { control->Event_Open(); })
        control->Event_Open();
    setUp(*control);
    // The host is grabbed rather than the control, so the shot includes the margin and the
    // background.
    return {caption, render(host)};
}

Shot key(const QString& caption, const std::function<void(ZQ_CalcButton&)>& setUp, QSize size = QSize(56, 40))
{
    // setUp is captured by reference; shoot() runs it before it returns. The caption "7" is set
    // first, so a look can replace it.
    return shoot<ZQ_CalcButton>(caption, size, [&](ZQ_CalcButton& k) {
        k.setText(QStringLiteral("7"));
        setUp(k);
    });
}

// The first five looks are compared pixel by pixel in the test, so their order and position
// matter.
std::vector<Shot> keyLooks()
{
    // clang-format off
    return {
        key("normal", [](auto&) {}),
        key("pressed", [](auto& k) { QTest::mousePress(&k, Qt::LeftButton, {}, QPoint(5, 5)); }),
        key("latched", [](auto& k) { k.setPressed(true); }),
        key("hover", [](auto& k) { hover(k); }),
        key("disabled", [](auto& k) { k.setEnabled(false); }),
        key("no shadow", [](auto& k) { k.Shadow = false; }),
        key("arc 10", [](auto& k) { k.Arc = 10; }),
        key("arc 10 pressed",
            [](auto& k) {
                // Arc is set before the key is latched, so the pressed drawing uses the rounded
                // corners.
                k.Arc = 10;
                k.setPressed(true);
            }),
        key("bold", [](auto& k) { k.Bold = true; k.setText("M+"); }),
        key("shrunk", [](auto& k) { k.setText("1234567890"); }),
        key("second", [](auto& k) { k.setText2("A"); k.setSecond(true); }),
        key("label", [](auto& k) {
            // This look turns the key into a flat display: no shadow, explicit colours and a
            // larger text size, on a 120 x 40 key so the number fits.
            k.Label = true;
            k.Shadow = false;
            k.TextAlign = 2;
            k.ColorBackground = QColor(0xE8, 0xEC, 0xE0);
            k.ColorBorder = QColor(0x90, 0x90, 0x90);
            k.TextColor = QColor(0x20, 0x20, 0x20);
            k.TextSize = 20;
            k.setText("1,234.5");
        }, QSize(120, 40)),
    };
    // clang-format on
}

// This must be called while a DarkAppearance is alive, so that the host background is dark.
std::vector<Shot> darkKeyLooks()
{
    // dark() sets DarkModeCompatible before the extra step. "not dark-ready" skips it, so it shows
    // the default key under the same palette.
    auto dark = [](const std::function<void(ZQ_CalcButton&)>& more) {
        // more is copied into the returned closure, so the closure does not depend on the lifetime
        // of the argument passed to dark().
        return [more](ZQ_CalcButton& k) {
            k.DarkModeCompatible = true;
            more(k);
        };
    };
    return {
        key("dark", dark([](auto&) {})),
        key("dark pressed", dark([](auto& k) { k.setPressed(true); })),
        key("dark hover", dark([](auto& k) { hover(k); })),
        key("dark disabled", dark([](auto& k) { k.setEnabled(false); })),
        key("not dark-ready", [](auto&) {}),
    };
}

// Every tab gets the same caption, selected colour and bold-when-selected before its own look is
// applied.
Shot tab(const QString& caption, const std::function<void(ZQ_TabButton&)>& setUp)
{
    return shoot<ZQ_TabButton>(caption, QSize(96, 26), [&](ZQ_TabButton& t) {
        t.setText(QStringLiteral("Schedule"));
        t.ColorBackgroundSelected = QColor(0x2A, 0x6F, 0xB8);
        t.BoldSelected = true;
        setUp(t);
    });
}

std::vector<Shot> tabLooks()
{
    // clang-format off
    return {
        tab("unselected", [](auto&) {}),
        tab("selected", [](auto& t) { t.setSelected(true); }),
        tab("held", [](auto& t) { QTest::mousePress(&t, Qt::LeftButton, {}, QPoint(5, 12)); }),
        tab("disabled", [](auto& t) { t.setEnabled(false); }),
        tab("arc 8, page above", [](auto& t) { t.Arc = 8; t.ButtonPlacement = 1; }),
        tab("no border", [](auto& t) { t.Border = false; }),
    };
    // clang-format on
}

// Labels are 148 x 24 with a currency caption; a look may replace the text.
Shot label(const QString& caption, const std::function<void(ZQ_Label&)>& setUp)
{
    return shoot<ZQ_Label>(caption, QSize(148, 24), [&](ZQ_Label& l) {
        l.setText(QStringLiteral("$1,234.56"));
        setUp(l);
    });
}

Shot dropdown(const QString& caption, const std::function<void(ZQ_Dropdown&)>& setUp)
{
    // Two entries are added and the first is selected before setUp runs.
    return shoot<ZQ_Dropdown>(caption, QSize(150, 22), [&](ZQ_Dropdown& d) {
        d.Append(QStringLiteral("Square Feet"));
        d.Append(QStringLiteral("Square Metres"));
        d.setSelected(0);
        setUp(d);
    });
}

Shot link(const QString& caption, const std::function<void(LinkLabel&)>& setUp)
{
    return shoot<LinkLabel>(caption, QSize(140, 20), [&](LinkLabel& l) {
        l.setText(QStringLiteral("www.abacor.invalid"));
        l.Event_Open();
        setUp(l);
    });
}

// A throwaway widget that shows DrawHeaderBand across its whole size, with a white caption inset
// 10 pixels and centred vertically.
class HeaderBand : public QWidget {
public:
    using QWidget::QWidget;
    void Event_Open() {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        sbExtendsGraphics::DrawHeaderBand(g, size());
        g.setPen(Qt::white);
        g.drawText(rect().adjusted(10, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Settings"));
    }
};

std::vector<Shot> otherLooks()
{
    // A 16 x 16 arrow on a transparent background: a triangle with its tip at the left plus a
    // shaft. Its direction makes each flip visible on the sheet.
    QImage arrow(16, 16, QImage::Format_ARGB32);
    arrow.fill(Qt::transparent);
    {
        QPainter g(&arrow);
        g.setBrush(QColor(0x30, 0x90, 0x30));
        g.setPen(Qt::NoPen);
        g.drawPolygon(QPolygon({QPoint(2, 8), QPoint(10, 2), QPoint(10, 14)}));
        g.fillRect(9, 6, 6, 4, QColor(0x30, 0x90, 0x30));
    }
    // Pictures are scaled to 32 x 32 and shown without a host widget.
    auto picture = [](const QString& caption, const QImage& p) {
        QImage big = p.scaled(32, 32);
        return Shot{caption, big};
    };
    // clang-format off
    return {
        label("label", [](auto&) {}),
        label("label, long text", [](auto& l) { l.setText("Total Interest Paid: $123,456,789.01"); }),
        label("label, width 2", [](auto& l) { l.BorderWidth = 2; l.TextAlign = 2; }),
        shoot<ZQ_Group>("group", QSize(120, 40), [](auto&) {}),
        shoot<ZQ_Group>("group stretched x2", QSize(60, 20),
                        [](ZQ_Group& g) {
                            // The group is shot at 60 x 20, then doubled to 120 x 40. The host is
                            // resized to 132 x 52 so the 6 pixel margin still fits, and the grab
                            // shows the group after the resize.
                            g.BorderWidth = 2;
                            g.resize(120, 40);
                            g.parentWidget()->resize(132, 52);
                        }),
        dropdown("drop-down", [](auto&) {}),
        dropdown("hover", [](auto& d) { hover(d); }),
        dropdown("held", [](auto& d) { QTest::mousePress(&d, Qt::LeftButton, {}, QPoint(5, 5)); }),
        dropdown("disabled", [](auto& d) { d.setEnabled(false); }),
        link("link", [](auto&) {}),
        link("link hover", [](auto& l) { hover(l); }),
        shoot<OKCancelButton>("OK/Cancel", QSize(190, 42), [](auto&) {}),
        shoot<OKCancelButton>("OK/Cancel disabled", QSize(190, 42), [](auto& p) { p.setEnabled(false); }),
        shoot<HeaderBand>("header band", QSize(200, 40), [](auto&) {}),
        picture("picture", arrow),
        picture("hFlip", ImagesX::hFlip(arrow)),
        picture("vFlip", ImagesX::vFlip(arrow)),
    };
    // clang-format on
}

// The dialogs are rendered whole, at their own size, without a host.
std::vector<Shot> dialogs()
{
    Window_Verify verify;
    verify.setWindowTitle(QStringLiteral("Clear Tape"));
    verify.Label_Message->setText(QStringLiteral("Clear tape history?  This also clears the current calculation!"));
    Window_Acknowledge notice;
    notice.setWindowTitle(QStringLiteral("Database Error"));
    notice.Label_Message->setText(
        QStringLiteral("The loan profile could not be saved: database is locked. Nothing was changed; try again "
                       "once the other program has finished."));
    return {{"confirmation (408 x 126)", render(verify)}, {"notice (408 x 126)", render(notice)}};
}

// Lays the shots out in rows under their section titles.
QImage sheet(const std::vector<std::pair<QString, std::vector<Shot>>>& sections)
{
    // The canvas is 1000 wide and 1400 tall, then cropped to the height actually used.
    const int width = 1000;
    QImage out(width, 1400, QImage::Format_ARGB32);
    out.fill(QColor(0xFA, 0xFA, 0xFA));
    QPainter g(&out);
    QFont small = QApplication::font();
    small.setPixelSize(10);
    QFont title = QApplication::font();
    title.setPixelSize(13);
    title.setBold(true);
    // y is the top of the row being laid out.
    int y = 8;
    for (const auto& [name, shots] : sections) {
        g.setFont(title);
        g.setPen(Qt::black);
        // The title baseline sits 14 below y, and the shots start 22 below it.
        g.drawText(QPoint(8, y + 14), name);
        y += 22;
        int x = 8, rowHeight = 0;
        for (const Shot& s : shots) {
            // A shot that would cross the 8 pixel right margin starts a new row. For example, at x
            // = 900 a 132 wide shot reaches 1032 > 992, so x returns to 8 and y moves down by the
            // tallest image so far plus 18 for the caption line.
            if (x + s.image.width() > width - 8) {
                x = 8;
                y += rowHeight + 18;
                rowHeight = 0;
            }
            g.drawImage(QPoint(x, y), s.image);
            g.setFont(small);
            g.setPen(QColor(0x40, 0x40, 0x40));
            g.drawText(QPoint(x, y + s.image.height() + 11), s.caption);
            // Each step is at least 90 wide, so short captions under narrow images do not run into
            // each other: a 32 wide picture advances x by 100.
            x += std::max(s.image.width(), 90) + 10;
            rowHeight = std::max(rowHeight, s.image.height());
        }
        // Each section ends 26 below its tallest image in the last row.
        y += rowHeight + 26;
    }
    // Painting is ended before the copy, so the cropped image holds every stroke.
    g.end();
    return out.copy(0, 0, width, y);
}

TEST(ControlSheet, RendersEveryControlInItsLooks)
{
    std::vector<std::pair<QString, std::vector<Shot>>> sections;
    sections.emplace_back(QStringLiteral("Calculator keys"), keyLooks());
    {
        // The dark palette lasts only until this block closes. The later sections are shot under
        // the restored palette.
        DarkAppearance dark;
        sections.emplace_back(QStringLiteral("Calculator keys, dark appearance"), darkKeyLooks());
        sections.emplace_back(QStringLiteral("Labels and tabs, dark appearance"),
                              std::vector<Shot>{label("label (dark text)", [](auto&) {}),
                                                tab("tab, dark", [](auto& t) { t.DarkModeCompatible = true; }),
                                                tab("tab, dark, selected", [](auto& t) {
                                                    t.DarkModeCompatible = true;
                                                    t.setSelected(true);
                                                })});
    }
    sections.emplace_back(QStringLiteral("Tab buttons"), tabLooks());
    sections.emplace_back(QStringLiteral("Labels, groups, drop-downs, links, buttons, helpers"), otherLooks());
    sections.emplace_back(QStringLiteral("Shared dialogs"), dialogs());

    // Each look of the key draws differently.
    const std::vector<Shot> keys = sections.front().second;
    // The five looks normal, pressed, latched, hover and disabled give 10 pairs. Pressed against
    // latched is allowed to match, so 9 pairs must differ.
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = i + 1; j < 5; ++j)
            if (!(keys[i].caption == "pressed" && keys[j].caption == "latched")) {
                EXPECT_NE(keys[i].image, keys[j].image)
                    << keys[i].caption.toStdString() << " vs " << keys[j].caption.toStdString();
            }

    // The test expects a non-empty path and a file that loads back as an image.
    const QString path = WindowTestKit::screenshot(sheet(sections), QStringLiteral("controls_sheet"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_FALSE(QImage(path).isNull());
}

}   // namespace
