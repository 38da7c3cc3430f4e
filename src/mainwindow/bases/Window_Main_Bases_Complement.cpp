// The two's-complement view: while the mouse is held on a negative display
// in base 16, 8 or 2, the display shows the value as a 64-bit word.
//
// The view is the display's second caption, so the entry text that the keys
// read and write stays untouched underneath: a key pressed meanwhile works
// on the real value, and the release shows whatever the keys left there.

#include "mainwindow/shell/Window_Main.h"

#include "app/Globals.h"
#include "mainwindow/bases/NumberSystemText.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

namespace {

bool negativeDisplay(const ZQ_CalcButton* display)
{
    return Globals::CurrentNumberSystem != 10 && display->Text().startsWith(QLatin1Char('-'));
}

// A magnifying glass with a plus, drawn for the pointer over the display.
QCursor magnifierCursor()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 4.0}, std::pair{QColor(Qt::black), 2.0}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 13, 13));
        p.drawLine(QPointF(13.5, 13.5), QPointF(21, 21));
        p.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
        p.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
    }
    p.end();
    return QCursor(pixmap, 8, 8);
}

}   // namespace

void Window_Main::LCD_Main_MouseDown(int /*x*/, int /*y*/)
{
    if (!negativeDisplay(LCD_Main))
        return;
    if (!mComplementWatch) {
        // A press whose release never reaches the display (the window loses
        // focus meanwhile) ends the view too.
        mComplementWatch = true;
        connect(qApp, &QApplication::focusWindowChanged, this, [this] {
            if (!isActiveWindow())
                LCD_Main_MouseUp(0, 0);
        });
    }
    LCD_Main->setText2(NumberSystemText::twosComplement(Globals::bgVAL(QString(), -1), Globals::CurrentNumberSystem));
    LCD_Main->setSecond(true);
}

void Window_Main::LCD_Main_MouseUp(int /*x*/, int /*y*/)
{
    if (LCD_Main->Second())
        LCD_Main->setSecond(false);
}

void Window_Main::LCD_Main_MouseEnter()
{
    if (negativeDisplay(LCD_Main))
        LCD_Main->setCursor(magnifierCursor());
    else
        LCD_Main->setCursor(Qt::ArrowCursor);
}

void Window_Main::LCD_Main_MouseExit() { LCD_Main->setCursor(Qt::ArrowCursor); }
