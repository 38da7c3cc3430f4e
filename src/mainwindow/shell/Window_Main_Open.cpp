// The main window's start-up: the designed geometry and the four layouts,
// the settings from the preferences, a fresh calculation and tape, the
// stored size, panes and base, the main timer and the daily update check.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/PrefReader.h"
#include "app/SettingsTable.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/operators/OperatorEngine.h"
#include "mainwindow/tape/TapeList.h"
#include "mainwindow/tape/TapeRowDelegate.h"
#include "platform/Clock.h"
#include "controls/EdgeLocks.h"
#include "controls/RubberViews.h"

#include <QLineEdit>
#include <QLocale>
#include <QTimer>

// Status bar with the tape shown (wide) or hidden (narrow).
void Window_Main::setStatusArrangement(bool wide)
{
    auto setBounds = [this](ZQ_CalcButton* f, int left, int width) {
        const QRect g = f->geometry();
        const QRect r(left, g.y(), width, g.height());
        f->setGeometry(r);
        mLocks->setDesignGeometry(f, r);
    };
    // Fields sit in the status bar, which starts at the content's left edge.
    if (wide) {
        setBounds(Status_Mem, 3, 130);
        setBounds(Status_Avg, 137, 130);
        setBounds(Status_Items, 271, 90);
        Status_RT->setVisible(true);
    } else {
        setBounds(Status_Mem, 3, 100);
        setBounds(Status_Avg, 103, 100);
        setBounds(Status_Items, 203, Status_Items->width());
        Status_RT->setVisible(false);
    }
}

// Records the four layouts: the window is laid out (by its edge locks) in
// each arrangement in turn and one RubberViews records it.  The window itself
// keeps its size; only the controls move.
void Window_Main::recordLayouts()
{
    const int w = int(mDefaultWindow.Width);
    const int h = int(mDefaultWindow.Height);
    const int tapeW = int(mDefaultTape.Width);
    const int swH = int(mDefaultStopWatch.Height);

    auto textSize = [](QWidget* wd) -> double {
        if (auto* k = qobject_cast<ZQ_CalcButton*>(wd))
            return k->TextSize;
        if (auto* t = qobject_cast<TapeList*>(wd))
            return t->TextSize() > 0 ? t->TextSize() : TapeRowDelegate::kFallbackSize;
        const QFont f = wd->font();
        return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
    };
    auto setTextSize = [](QWidget* wd, double size) {
        if (auto* k = qobject_cast<ZQ_CalcButton*>(wd)) {
            k->TextSize = size;
            k->update();
            return;
        }
        if (auto* t = qobject_cast<TapeList*>(wd)) {
            t->setTextSize(int(size + 0.5));
            t->viewport()->update();
            return;
        }
        QFont f = wd->font();
        if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, int(size + 0.5)));
        else
            f.setPointSizeF(std::max(1.0, size));
        wd->setFont(f);
    };
    QList<QWidget*> widgets;
    for (QObject* o : std::as_const(mControls))
        if (auto* wd = qobject_cast<QWidget*>(o))
            widgets.append(wd);
    for (RubberViews* r :
         {RubberViews_Full, RubberViews_NoTape, RubberViews_NoTape_NoStopWatch, RubberViews_NoStopWatch}) {
        r->setControls(widgets);
        r->setTextSizeAccess(textSize, setTextSize);
    }

    // Tape hidden.
    setStatusArrangement(false);
    applyLocks(QSize(w - tapeW, h));
    RubberViews_NoTape->Init(mContent, w - tapeW, h);
    RubberViews_NoTape->Inactive = true;
    // Stopwatch hidden as well.
    applyLocks(QSize(w - tapeW, h - swH));
    RubberViews_NoTape_NoStopWatch->Init(mContent, w - tapeW, h - swH);
    RubberViews_NoTape_NoStopWatch->Inactive = true;
    // Tape shown again, stopwatch still hidden: the tape list is shortened.
    setStatusArrangement(true);
    applyLocks(QSize(w, h - swH));
    Listbox_Tape->resize(Listbox_Tape->width(), Listbox_Tape->height() - swH);
    RubberViews_NoStopWatch->Init(mContent, w, h - swH);
    RubberViews_NoStopWatch->Inactive = true;
    // Everything shown: the designed layout.
    applyLocks(QSize(w, h));
    RubberViews_Full->Init(mContent, w, h);
}

void Window_Main::Event_Open()
{
    App& app = App::instance();
    PrefReader prefs([&app](const QString& key, const QString& fallback) { return app.GetPrefs(key, fallback); });

    // The sixteen settings, as stored; numbers out of what the settings
    // window can store, and symbols that break the symbol rule, are damage
    // and take their start values (the symbols the locale's).
    mSettings = SettingsTable::read(prefs, app.aCurrentLocale);
    const ProgramSettings& s = mSettings;
    // The designed bounds of the window, the tape list and the stopwatch row,
    // which the layouts, the pane steps and the size limits are worked out
    // from.
    mDefaultWindow = {x(), y(), contentWidth(), contentHeight()};
    const QRect tape(Listbox_Tape->mapTo(mContent, QPoint(0, 0)), Listbox_Tape->size());
    mDefaultTape = {tape.x(), tape.y(), tape.width() + 2, tape.height()};
    const QRect sw(ZQ_CalcButton_SWTime->mapTo(mContent, QPoint(0, 0)), ZQ_CalcButton_SWTime->size());
    mDefaultStopWatch = {sw.x(), sw.y(), sw.width(), sw.height() + 8};
    // The four layouts: with and without the tape and the stopwatch.
    recordLayouts();

    // The settings, from the preferences.
    mTopMost = prefs.boolean(QStringLiteral("TopMost"), mTopMost);
    Globals::CurrentNumberSystem =
        PrefReader::normalisedBase(app.GetPrefs(QStringLiteral("NumberSystem"), QStringLiteral("10")));
    pFormat = std::clamp<std::int64_t>(prefs.whole(QStringLiteral("numDecimals"), pFormat), 0, 9);
    mShowThousands = prefs.boolean(QStringLiteral("ShowThousands"), mShowThousands);
    mAutoDecimal = prefs.boolean(QStringLiteral("AutoDecimal"), mAutoDecimal);
    pRoundDecimal = prefs.boolean(QStringLiteral("RoundDecimal"), pRoundDecimal);
    ZQ_CalcButton_Dot->setText(s.symbols.decimal);
    mLaptop10Key = prefs.boolean(QStringLiteral("Laptop10Key"), mLaptop10Key);
    mLaptopEqualKeyAPlus = prefs.boolean(QStringLiteral("LaptopEqualKeyAPlus"), mLaptopEqualKeyAPlus);
    mShowHistoryBar = prefs.boolean(QStringLiteral("ShowHistoryBar"), mShowHistoryBar);
    mShowConvBar = !mShowHistoryBar;
    LCD_History->setSecond(mShowConvBar);

    // The memory as it was left.  A damaged value (too large for the number
    // type) starts the memory at zero instead of stopping every start; M+
    // below stores the zero.
    BigNumber memory;
    try {
        memory = BigNumber::fromString(app.GetPrefs(QStringLiteral("Mem1"), QStringLiteral("0")), 10);
    } catch (const BigNumberError&) {
        // `memory` stays zero.
    }
    mEngine->restoreMemory(memory);
    // M+ stores the memory again; clear-tape starts a clean calculation on
    // an empty tape.
    ZQ_CalcButton_MPlus->ProcessClick(ZQ_CalcButton::ClickOrigin::Program);
    ZQ_CalcButton_CT->ProcessClick(ZQ_CalcButton::ClickOrigin::Program);

    // The stored size, with the proportional limits already in force, and no
    // larger than the free area of the screen the window opens on (a size
    // stored on a bigger monitor, or a damaged one).
    if (s.rubberViews) {
        setContentLimits(int(mDefaultWindow.Width / 3.0), int(mDefaultWindow.Height / 3.0), 32000, 32000);
        const auto stored = [&](const char* key, int current) {
            return int(std::clamp<std::int64_t>(prefs.whole(QString::fromLatin1(key), current), 0, 32000));
        };
        const int height = stored("WindowHeight", contentHeight());
        const int width = stored("WindowWidth", contentWidth());
        setContentSize(width, height);
        fitToScreen();
    }
    // Which panes are shown.
    mShowStopWatch = prefs.boolean(QStringLiteral("ShowStopWatch"), mShowStopWatch);
    mShowTape = prefs.boolean(QStringLiteral("ShowTape"), mShowTape);
    // The tape and stopwatch keys are enabled, and the title set.
    ZQ_CalcButton_ShowTape->setEnabled(true);
    ZQ_CalcButton_SWStartStop->setEnabled(true);
    setWindowTitle(QStringLiteral("Abacor"));
    // The keys' corners and captions, then the panes laid out as stored.
    SetArcs(s.arc);
    SetBold(s.bold);
    ChangeDisplay(false);
    // The stored number base, pressed on its key (octal for any other).
    ZQ_CalcButton* baseKey = ZQ_CalcButton_Oct;
    switch (Globals::CurrentNumberSystem) {
    case 10: baseKey = ZQ_CalcButton_Dec; break;
    case 16: baseKey = ZQ_CalcButton_Hex; break;
    case 2: baseKey = ZQ_CalcButton_Bin; break;
    default: Globals::CurrentNumberSystem = 8; break;
    }
    baseKey->setPressed(true);
    baseKey->ProcessClick(ZQ_CalcButton::ClickOrigin::Program);
    // An empty history and command tag, the decimals key showing the places
    // in force (stored again), and a zero on the display.
    mEngine->newCalculation();
    mEngine->setLastCommand(QString());
    HandleFloatingMenu(pFormat);
    display().showZero(displaySettings());
    // The floating level is set before the window is first shown: setting
    // it later makes the native window anew (a flicker, and a window that
    // is not activated again).
    if (mTopMost && !ZQ_CalcButton_TopMost->Pressed())
        ZQ_CalcButton_TopMost->ProcessClick(ZQ_CalcButton::ClickOrigin::Program);
    // Typing goes to the keyboard field; the main timer starts ticking.
    TextField_KeyboardInput->setFocus();
    Timer_Main->start();
    // The daily update check: once a day, the date stored before asking.
    if (s.checkForUpdates) {
        const QString today = Clock::instance().now().date().toString(Qt::ISODate);
        if (app.GetPrefs(QStringLiteral("UpdateLastChecked"), QString()) != today) {
            app.SetPrefs(QStringLiteral("UpdateLastChecked"), today);
            // The window does not wait for the server.
            CheckForUpdateLater();
        }
    }
    // Open: from here on clear-tape asks first, and a move or resize of
    // the window is stored.
    IsOpen = true;
}
