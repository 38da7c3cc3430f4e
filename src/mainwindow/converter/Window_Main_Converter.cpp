// The "Cnv" key: converts the display value from a chosen unit into the
// other units of its category and writes the table to the tape.

#include "mainwindow/shell/Window_Main.h"

#include "app/Globals.h"
#include "mainwindow/converter/UnitConverter.h"
#include "mainwindow/converter/UnitTables.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/operators/OperatorEngine.h"
#include "platform/DialogService.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

namespace {

// A result in the display form of base 10 at four floating places, whatever
// the display's base and places.
QString rowValue(Window_Main& w, const BigNumber& n)
{
    NumberContext context = w.numberContext();
    context.base = 10;
    context.floatingPlaces = 4;
    return w.zq_Format(Globals::bgSTR(n, 10), QString(), 0, true, true, context);
}

}   // namespace

void Window_Main::ZQ_CalcButton_Conv_Click(int /*x*/, int /*y*/, ZQ_CalcButton::ClickOrigin /*origin*/)
{
    // Every item keeps its text as its name too: some desktops put keyboard
    // accelerators ("&") into the texts of a menu they show.
    const auto addItem = [](QMenu* to, const QString& text) {
        QAction* item = to->addAction(text);
        item->setObjectName(text);
        return item;
    };
    QMenu menu;
    addItem(&menu, QStringLiteral("Convert From ") + display().text());
    menu.addSeparator();
    for (const UnitTables::Category& category : UnitTables::categories()) {
        QMenu* sub = menu.addMenu(category.name);
        for (const QString& unit : category.units)
            addItem(sub, unit)->setData(category.name);
    }
    const QPoint corner = ZQ_CalcButton_Conv->mapToGlobal(QPoint(ZQ_CalcButton_Conv->width(), 0));
    const QAction* chosen = DialogService::instance().popupMenu(menu, corner);
    if (!chosen)
        return;

    const QString tag = chosen->data().toString();
    const QString unit = chosen->objectName();
    // The display in its own base: hex "FF" converts as 255.
    const BigNumber value = Globals::bgVAL(QString(), -1);

    Globals::Tape(QLatin1Char('(') + tag + QStringLiteral(") ") + unit + QStringLiteral(": ") + display().text(),
                  QStringLiteral("Blue"));
    Globals::Tape(QString(26, QLatin1Char('-')));
    // A factor table holds the chosen unit too, whose row is the value
    // itself; temperature rows are the other two scales only, and each is
    // written even where it equals the value (-40 F is -40 C).
    const UnitTables::Category* category = UnitTables::category(tag);
    const bool skipEqual = category && !category->byFormula;
    if (const auto rows = UnitConverter::convert(tag, unit, value)) {
        for (const UnitConverter::Row& row : *rows) {
            if (skipEqual && row.value == value)
                continue;   // the chosen unit itself
            Globals::Tape(QStringLiteral("<B>") + row.label + QStringLiteral(": </B>") + rowValue(*this, row.value));
        }
    }
    Globals::Tape(QString());

    mEngine->setLastCommand(QStringLiteral("Cnv"));
    display().setTyping(false);
}

void Window_Main::ZQ_CalcButton_Conv_Paint(QPainter& g)
{
    // A small right-pointing triangle inside the right margin: the menu
    // opens to the right.
    g.setPen(QColor(0x67, 0x67, 0x67));
    const int x = ZQ_CalcButton_Conv->width() - (ZQ_CalcButton_Conv->Padding + 2);
    const int y = int(ZQ_CalcButton_Conv->height() / 2.0 - 4);
    for (int i = 0; i < 4; ++i)
        g.drawLine(x + i, y + i, x + i, y + 7 - i);
}
