// Number entry on the main window: the display's settings and drawing, the
// formatter and text helpers, digit entry and the decimal-places menu.  What
// a key does to the display is EntryDisplay's (EntryDisplay.h).

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/PrefText.h"
#include "mainwindow/entry/DisplayFormatter.h"
#include "mainwindow/entry/DisplayText.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/operators/OperatorEngine.h"
#include "platform/DialogService.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

// What the display's forms and readings depend on: the window's display
// settings and the symbols in force, as they are now.
DisplaySettings Window_Main::displaySettings() const
{
    // Built afresh on every call from the window's fields and Globals, so a caller needing another
    // base or other symbols copies it and overrides fields, as the context overload of zq_Format
    // does. decimalsCode is pFormat narrowed to int: 0 is floating, and k from 1 to 9 is k − 1
    // fixed places.
    DisplaySettings s;
    s.maxFloatingDecimals = mSettings.flDecimalPlaces;
    s.decimalsCode = int(pFormat);
    s.roundDecimals = pRoundDecimal;
    s.autoDecimal = mAutoDecimal;
    s.showThousands = mShowThousands;
    s.decimalSymbol = mSettings.symbols.decimal;
    s.thousandsSymbol = mSettings.symbols.thousands;
    s.currencySymbol = mSettings.symbols.currency;
    s.base = Globals::CurrentNumberSystem;
    s.resolution = Globals::bgResolution;
    return s;
}

// ---- The display ----

EntryDisplay& Window_Main::display() { return *mDisplay; }

void Window_Main::drawDisplay()
{
    // Copies the display's text to LCD_Main and puts the AC key on its second face while an entry
    // is being typed, which the engine reads as the CE state.
    LCD_Main->setText(mDisplay->text());
    ZQ_CalcButton_AC->setSecond(mDisplay->typing());
}

// ---- Formatter and text helpers ----

QString Window_Main::zq_Format(const QString& value, const QString& key, std::int64_t decimals, bool group, bool round)
{
    return DisplayFormatter::format(value, key, int(decimals), group, round, displaySettings());
}

QString Window_Main::zq_Format(const QString& value, const QString& key, int places, bool group, bool round,
                               const NumberContext& context)
{
    // Starts from the window's settings and replaces only the floating places, the decimal and
    // grouping symbols and the base with the context's; the currency symbol, resolution and
    // display toggles stay the window's.
    DisplaySettings s = displaySettings();
    s.maxFloatingDecimals = context.floatingPlaces;
    s.decimalSymbol = context.symbols.decimal;
    s.thousandsSymbol = context.symbols.grouping;
    s.base = context.base;
    return DisplayFormatter::format(value, key, places, group, round, s);
}

// The text helpers only forward to DisplayText, narrowing the 64-bit counts to int on the way in.
QString Window_Main::InsertCharsIntoString(const QString& text, const QString& symbol, std::int64_t n)
{
    return DisplayText::InsertCharsIntoString(text, symbol, int(n));
}

std::int64_t Window_Main::ZQ_CountOccurances(const QString& text, const QString& find)
{
    return DisplayText::ZQ_CountOccurances(text, find);
}

QString Window_Main::ZQ_Repeat(const QString& s, std::int64_t n) { return DisplayText::ZQ_Repeat(s, int(n)); }

QList<BigNumber> Window_Main::bgArray(const QString& text) { return DisplayText::bgArray(text); }

// ---- Digit entry ----

void Window_Main::HandleDigits(const QString& key)
{
    // A key after a total begins a new calculation.
    if (Operators::isClosed(mEngine->history()) && key != EntryDisplay::kDeleteKey)
        mEngine->newCalculation();
    // What the key does to the display is the display's; a digit or DEL
    // that went in shows on the conversion bar too.
    const DisplaySettings s = displaySettings();
    // The settings are read once, after any newCalculation, and serve both typeKey and the test
    // against the decimal symbol. DEL is exempt from the new-calculation rule, so it edits the
    // display without clearing a finished total. A decimal symbol alone does not redraw the
    // conversion bar.
    if (display().typeKey(key, s) && key != s.decimalSymbol)
        NumberSystemBar(Globals::bgVAL(QString(), -1));
}

// ---- Decimal-places menu ----

void Window_Main::ZQ_CalcButton_Floats_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    // The menu lives on the stack and the action group and actions are its children, so all are
    // freed when the handler returns.
    QMenu menu(this);
    // The ten decimals settings are one choice (drawn as radio items).
    auto* decimals = new QActionGroup(&menu);
    // Every item is checkable; only those given a group are exclusive, so the three toggles after
    // the separator check independently of the decimals choice.
    auto addItem = [&menu](const QString& caption, const QString& name, bool checked, QActionGroup* group = nullptr) {
        QAction* item = menu.addAction(caption);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(checked);
        if (group)
            group->addAction(item);
    };
    addItem(QStringLiteral("Floating"), QStringLiteral("Floating"), pFormat == 0, decimals);
    addItem(QStringLiteral("0 (0)"), QStringLiteral("F0"), pFormat == 1, decimals);
    // Items k = 1 to 8 are named "F1" to "F8" and checked when pFormat is k + 1; with "." as
    // decimal symbol, k = 3 reads "3 (0.000)" and stands for pFormat 4.
    for (int k = 1; k <= 8; ++k)
        addItem(QStringLiteral("%1 (0%2%3)").arg(k).arg(mSettings.symbols.decimal, QString(k, QLatin1Char('0'))),
                QStringLiteral("F%1").arg(k), pFormat == k + 1, decimals);
    menu.addSeparator();
    addItem(QStringLiteral("Round Decimal"), QStringLiteral("RoundDecimal"), pRoundDecimal);
    addItem(QStringLiteral("Auto Decimal"), QStringLiteral("AutoDecimal"), mAutoDecimal);
    addItem(QStringLiteral("Digit Grouping (%1)").arg(mSettings.symbols.thousands), QStringLiteral("DigitGrouping"),
            mShowThousands);

    const QPoint corner = ZQ_CalcButton_Floats->mapToGlobal(QPoint(0, ZQ_CalcButton_Floats->height()));
    // A null action means the menu was dismissed, and nothing changes.
    const QAction* chosen = DialogService::instance().popupMenu(menu, corner);
    if (!chosen)
        return;

    const QString name = chosen->objectName();
    App& prefs = App::instance();
    if (name == QLatin1String("Floating")) {
        HandleFloatingMenu(0);
    } else if (name.size() == 2 && name.startsWith(QLatin1Char('F')) && name[1].isDigit()) {
        HandleFloatingMenu(name[1].digitValue() + 1);
    } else if (name == QLatin1String("RoundDecimal")) {
        // Each toggle flips its field, stores it as a preference, then calls HandleFloatingMenu
        // with the unchanged format so the display is redrawn under the new setting; that call
        // also writes NumDecimals again.
        pRoundDecimal = !pRoundDecimal;
        prefs.SetPrefs(QStringLiteral("RoundDecimal"), PrefText::boolText(pRoundDecimal));
        HandleFloatingMenu(pFormat);
    } else if (name == QLatin1String("AutoDecimal")) {
        mAutoDecimal = !mAutoDecimal;
        prefs.SetPrefs(QStringLiteral("AutoDecimal"), PrefText::boolText(mAutoDecimal));
        HandleFloatingMenu(pFormat);
    } else if (name == QLatin1String("DigitGrouping")) {
        mShowThousands = !mShowThousands;
        prefs.SetPrefs(QStringLiteral("ShowThousands"), PrefText::boolText(mShowThousands));
        HandleFloatingMenu(pFormat);
    }
}

void Window_Main::HandleFloatingMenu(std::int64_t n)
{
    pFormat = n;
    App::instance().SetPrefs(QStringLiteral("NumDecimals"), QString::number(n));
    // The caption is "F" for floating and n − 1 for 1 to 9 (pFormat 4 shows "3"); any other n is
    // still stored but leaves the caption as it was.
    if (n == 0)
        ZQ_CalcButton_Floats->setText(QStringLiteral("F"));
    else if (n >= 1 && n <= 9)
        ZQ_CalcButton_Floats->setText(QString::number(n - 1));

    // The display again in the new form (a result at its full value).
    display().reshow(displaySettings());

    // Memory and running total are refreshed only in base 10 and only when nonzero, with n as the
    // format code and grouping and rounding on; a zero register keeps its old status text.
    if (Globals::CurrentNumberSystem == 10) {
        const Operators::Registers& r = mEngine->registers();
        if (!r.bgMem1.isZero())
            Status_Mem->setText(QStringLiteral("Mem: ") +
                                zq_Format(Globals::bgSTR(r.bgMem1, 10), QString(), n, true, true));
        if (!r.bgRunningTotal.isZero())
            Status_RT->setText(QStringLiteral("RT: ") +
                               zq_Format(Globals::bgSTR(r.bgRunningTotal, 10), QString(), n, true, true));
    }
    NumberSystemBar(Globals::bgVAL(QString(), -1));
}
