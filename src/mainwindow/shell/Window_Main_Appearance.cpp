// Key appearance: corner arcs, bold captions, the menu keys' triangles, the
// key panel's colour, and the floating ("TopMost") key with its pin.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/PrefText.h"
#include "mainwindow/shell/Rectangle.h"
#include "mainwindow/shell/RoundRectangle.h"
#include "mainwindow/shell/ShellPictures.h"

#include <QPainter>

#include <algorithm>

void Window_Main::SetArcs(int arc)
{
    for (QObject* o : std::as_const(mControls)) {
        if (auto* k = qobject_cast<ZQ_CalcButton*>(o)) {
            k->Arc = arc;
            k->update();
        } else if (auto* r = qobject_cast<RoundRectangle*>(o)) {
            r->CornerWidth = arc;
            r->CornerHeight = arc;
            r->update();
        }
    }
}

// Bold captions on the 47 keys of the key area, wherever the window's size
// has put them.
void Window_Main::SetBold(bool bold)
{
    for (ZQ_CalcButton* k : std::as_const(mKeyAreaKeys)) {
        k->Bold = bold;
        k->update();
    }
}

void Window_Main::Rectangle_Buttons_Open()
{
    Rectangle_Buttons->FillColor = mContent->palette().color(QPalette::Window);
    Rectangle_Buttons->update();
}

// The small white triangle of a key that opens a pop-up menu.
void Window_Main::paintMenuTriangle(ZQ_CalcButton* key, QPainter& g)
{
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QColor(0xFF, 0xFF, 0xFF));
    const int y = key->height() / 2;
    const int x = key->width() - (key->Padding + 6);
    g.drawLine(x, y, x + 5, y);
    g.drawLine(x + 1, y + 1, x + 4, y + 1);
    g.drawLine(x + 2, y + 2, x + 3, y + 2);
    g.restore();
}

void Window_Main::ZQ_CalcButton_Floats_Paint(QPainter& g) { paintMenuTriangle(ZQ_CalcButton_Floats, g); }

void Window_Main::ZQ_CalcButton_MenuFile_Paint(QPainter& g) { paintMenuTriangle(ZQ_CalcButton_MenuFile, g); }

void Window_Main::ZQ_CalcButton_MenuOptions_Paint(QPainter& g) { paintMenuTriangle(ZQ_CalcButton_MenuOptions, g); }

void Window_Main::ZQ_CalcButton_Help_Paint(QPainter& g) { paintMenuTriangle(ZQ_CalcButton_Help, g); }

void Window_Main::ZQ_CalcButton_TopMost_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    const bool floating = !ZQ_CalcButton_TopMost->Pressed();
    ZQ_CalcButton_TopMost->setPressed(floating);
    App::instance().SetPrefs(QStringLiteral("TopMost"), PrefText::boolText(floating));
    applyWindowLevel(floating);
}

// The floating level is the stay-on-top flag; changing it re-creates the
// native window, so a shown window is shown again.
void Window_Main::applyWindowLevel(bool floating)
{
    mWindowLevelFloating = floating;
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == floating)
        return;
    const bool shown = isVisible();
    const bool active = isActiveWindow();
    setWindowFlag(Qt::WindowStaysOnTopHint, floating);
    if (shown)
        show();
    if (active)
        activateWindow();
}

void Window_Main::ZQ_CalcButton_TopMost_Paint(QPainter& g)
{
    paintPicture(ZQ_CalcButton_TopMost, g, ShellPictures::pin());
}
