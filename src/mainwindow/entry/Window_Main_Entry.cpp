// Number entry on the main window: the display formatter and text helpers,
// digit entry and the decimal-places menu.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/PrefText.h"
#include "mainwindow/entry/DisplayFormatter.h"
#include "mainwindow/entry/DisplayText.h"
#include "mainwindow/operators/OperatorEngine.h"
#include "platform/DialogService.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

const QString kDel = QStringLiteral("DEL");

}   // namespace

// What the formatter reads: the window's display settings and the symbols
// in force, as they are now.
DisplaySettings Window_Main::displaySettings(const Window_Main& w)
{
    DisplaySettings s;
    s.maxFloatingDecimals = w.mSettings.flDecimalPlaces;
    s.decimalsCode = int(w.pFormat);
    s.roundDecimals = w.pRoundDecimal;
    s.autoDecimal = w.mAutoDecimal;
    s.showThousands = w.mShowThousands;
    s.decimalSymbol = w.mSettings.symbols.decimal;
    s.thousandsSymbol = w.mSettings.symbols.thousands;
    s.base = Globals::CurrentNumberSystem;
    s.resolution = Globals::bgResolution;
    return s;
}

namespace {

bool isDigitKey(const QString& key) { return key.size() == 1 && QStringLiteral("0123456789ABCDEF").contains(key[0]); }

}   // namespace

// ---- Formatter and text helpers ----

QString Window_Main::zq_Format(const QString& value, const QString& key, std::int64_t decimals, bool group, bool round)
{
    return DisplayFormatter::format(value, key, int(decimals), group, round, displaySettings(*this));
}

QString Window_Main::zq_Format(const QString& value, const QString& key, int places, bool group, bool round,
                               const NumberContext& context)
{
    DisplaySettings s = displaySettings(*this);
    s.maxFloatingDecimals = context.floatingPlaces;
    s.decimalSymbol = context.symbols.decimal;
    s.thousandsSymbol = context.symbols.grouping;
    s.base = context.base;
    return DisplayFormatter::format(value, key, places, group, round, s);
}

QString Window_Main::displayForm(const BigNumber& value)
{
    return zq_Format(Globals::bgSTR(value, -1), QString(), pFormat, true, true);
}

void Window_Main::showResult(const BigNumber& value)
{
    clearDisplayError();
    LCD_Main->setText(displayForm(value));
    rememberShown(value);
}

void Window_Main::rememberShown(const BigNumber& value)
{
    // Outside base 10 the display shows whole numbers only, and stands for
    // no more than it shows.
    mShownBase = Globals::CurrentNumberSystem;
    mShownValue = mShownBase == 10 ? value : value.floor();
    mShownRevision = LCD_Main->textRevision();
}

bool Window_Main::showsRemembered() const
{
    return mShownRevision != 0 && mShownRevision == LCD_Main->textRevision() &&
           mShownBase == Globals::CurrentNumberSystem && !isDisplayError();
}

BigNumber Window_Main::shownValue() const { return showsRemembered() ? mShownValue : displayValue(); }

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

QString Window_Main::LCDTextCleaned()
{
    const SymbolRule::Symbols& symbols = mSettings.symbols;
    return DisplayText::LCDTextCleaned(LCD_Main->Text(), symbols.decimal, symbols.thousands, symbols.currency);
}

// ---- Digit entry ----

void Window_Main::HandleDigits(const QString& key)
{
    // A key after a total begins a new calculation.
    if (Operators::isClosed(mEngine->history()) && key != kDel)
        mEngine->newCalculation();

    // The cleaned entry carries "." as its point whatever the user's symbol.
    const QString point = QStringLiteral(".");
    const QString decimal = mSettings.symbols.decimal;

    // A message in the display (the preferences file's path) is no entry
    // to extend, nor is a number in scientific form (a pasted 1e+200, whose
    // exponent a digit or DEL would change): a digit or the point begins a
    // new entry, DEL does nothing.
    const QString shown = LCDTextCleaned();
    const bool notAnEntry = isDisplayError() || shown.contains(QLatin1Char('*')) ||
                            (Globals::CurrentNumberSystem == 10 && shown.contains(QLatin1Char('e')));

    if (isDigitKey(key)) {
        if (!ZQ_CalcButton_AC->Second() || notAnEntry) {
            ZQ_CalcButton_AC->setSecond(true);
            LCD_Main->setText(QString());
        }
        const QString entry = LCDTextCleaned();
        // At most 32 characters, or 33 with the point (equality, so that a
        // longer pasted text still takes digits).
        if (entry.size() == (entry.contains(point) ? 33 : 32))
            return;
        if (key == QLatin1String("0") && LCD_Main->Text() == QLatin1String("0"))
            return;
        LCD_Main->setText(zq_Format(entry, key, -1, true, true));
        NumberSystemBar(Globals::bgVAL(QString(), -1));
    } else if (key == decimal) {
        if ((LCDTextCleaned().size() == 33 && !notAnEntry) || mAutoDecimal)
            return;
        if (!ZQ_CalcButton_AC->Second() || notAnEntry) {
            ZQ_CalcButton_AC->setSecond(true);
            LCD_Main->setText(QString());
        }
        const QString entry = LCDTextCleaned();
        if (entry.contains(point))
            return;
        LCD_Main->setText(zq_Format(entry, key, 0, true, true));
    } else if (key == kDel) {
        if (!ZQ_CalcButton_AC->Second() || notAnEntry)
            return;
        const QString entry = LCDTextCleaned();
        LCD_Main->setText(zq_Format(entry.left(entry.size() - 1), DisplayFormatter::kDeleteKey, 0, true, true));
        NumberSystemBar(Globals::bgVAL(QString(), -1));
    }
}

// ---- Decimal-places menu ----

void Window_Main::ZQ_CalcButton_Floats_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    QMenu menu(this);
    // The ten decimals settings are one choice (drawn as radio items).
    auto* decimals = new QActionGroup(&menu);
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
    for (int k = 1; k <= 8; ++k)
        addItem(QStringLiteral("%1 (0%2%3)").arg(k).arg(mSettings.symbols.decimal, QString(k, QLatin1Char('0'))),
                QStringLiteral("F%1").arg(k), pFormat == k + 1, decimals);
    menu.addSeparator();
    addItem(QStringLiteral("Round Decimal"), QStringLiteral("RoundDecimal"), pRoundDecimal);
    addItem(QStringLiteral("Auto Decimal"), QStringLiteral("AutoDecimal"), mAutoDecimal);
    addItem(QStringLiteral("Digit Grouping (%1)").arg(mSettings.symbols.thousands), QStringLiteral("DigitGrouping"),
            mShowThousands);

    const QPoint corner = ZQ_CalcButton_Floats->mapToGlobal(QPoint(0, ZQ_CalcButton_Floats->height()));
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
    if (n == 0)
        ZQ_CalcButton_Floats->setText(QStringLiteral("F"));
    else if (n >= 1 && n <= 9)
        ZQ_CalcButton_Floats->setText(QString::number(n - 1));

    // Show the display again in the new form: a result at the full
    // precision of the value it stands for, an entry as it reads.  A
    // message in the display stays as it is.
    if (!isDisplayError()) {
        const bool typing = ZQ_CalcButton_AC->Second();
        const BigNumber shown = shownValue();
        LCD_Main->setText(zq_Format(Globals::bgSTR(shown, -1), QString(), n, true, true));
        if (!typing)
            rememberShown(shown);
    }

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
