// The main window's life: the accessor, construction, the content-area
// geometry, the window events and the menu wiring.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "geometry/Window_Area.h"
#include "geometry/Window_Volume.h"
#include "controls/SideWindow.h"
#include "controls/SingleWindow.h"
#include "loans/Window_Loans.h"
#include "mainwindow/entry/EntryDisplay.h"
#include "mainwindow/operators/WindowOperatorHost.h"
#include "mainwindow/shell/ScreenFit.h"
#include "mainwindow/tape/TapeList.h"
#include "controls/EdgeLocks.h"
#include "platform/Clock.h"
#include "controls/RubberViews.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QScreen>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

SingleWindow<Window_Main> gMain;

// The window's designed content size and background.
constexpr int kDesignWidth = 549;
constexpr int kDesignHeight = 356;
constexpr int kLimit = 32000;

// How long after the last resize or move event the geometry is stored.
constexpr int kGeometryStoreDelayMs = 250;

}   // namespace

Window_Main& Window_Main::instance()
{
    // Registered before its start-up, whose own key presses reach the
    // window through this accessor.
    return gMain.instance([] { return new Window_Main(); },
                          [](Window_Main& w) {
                              w.Event_Open();
                              // First shown centred on the main screen, inside
                              // its free area; once shown, its frame counts too.
                              w.fitToScreen();
                              w.show();
                              if (!w.onScreen())
                                  w.fitToScreen();
                              // From here on the user's changes of size and position are stored.
                              w.mStoreGeometry = true;
                              w.mSettledSize = w.mContent->size();
                              w.mSettledPos = w.pos();
                          });
}

Window_Main* Window_Main::existing() { return gMain.existing(); }

void Window_Main::ShowInFront() { SideWindow::bringToFront(instance()); }

Window_Main::Window_Main()
    : QMainWindow(nullptr), mOperatorHost(std::make_unique<WindowOperatorHost>(*this)),
      mEngine(std::make_unique<Operators::OperatorEngine>(*mOperatorHost)), mDisplay(std::make_unique<EntryDisplay>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Window_Main"));
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("Window_Main_Content"));
    setCentralWidget(mContent);
    mContent->installEventFilter(this);
    mLocks = new EdgeLocks();

    mGeometryStore = std::make_unique<ClockTimer>([this] { Event_Resized(); });

    Layout();
    CreateControls();
    mDisplay->setOnChange([this] { drawDisplay(); });
    mLocks->captureDesign(mContent, QSize(kDesignWidth, kDesignHeight));
    BindHandlers();
    AddMenuHandlers();
    OpenControls();
    // Side windows (the loan, area and volume windows, the date field's
    // calendar, help) reach this window through its link from now on.
    MainWindowLink::setExisting(this);
}

Window_Main::~Window_Main()
{
    MainWindowLink::clearExisting(this);
    delete mLocks;
}

// The designed settings of the window: 549 x 356 content, resizable, grey.
void Window_Main::Layout()
{
    MenuBar = new MainMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    setMenuBar(MenuBar);
    QPalette pal = mContent->palette();
    pal.setColor(QPalette::Window, QColor(0x96, 0x96, 0x96));
    mContent->setPalette(pal);
    mContent->setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("Abacor"));
    setContentLimits(kDesignWidth, kDesignHeight, kLimit, kDesignHeight);
    setContentSize(kDesignWidth, kDesignHeight);
}

// ---- Content-area geometry ----

namespace {
int menuHeight(const QMainWindow* w, int width)
{
    const QWidget* m = w->menuWidget();
    if (!m)
        return 0;
    return m->hasHeightForWidth() ? m->heightForWidth(width) : m->sizeHint().height();
}
}   // namespace

int Window_Main::contentWidth() const { return mContent->width(); }

int Window_Main::contentHeight() const { return mContent->height(); }

void Window_Main::setContentLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    mContentMin = QSize(minWidth, minHeight);
    mContentMax = QSize(maxWidth, maxHeight);
    setMinimumSize(minWidth, minHeight + menuHeight(this, minWidth));
    setMaximumSize(maxWidth, std::min(QWIDGETSIZE_MAX, maxHeight + menuHeight(this, maxWidth)));
}

void Window_Main::setContentSize(int width, int height)
{
    width = std::clamp(width, mContentMin.width(), std::max(mContentMin.width(), mContentMax.width()));
    height = std::clamp(height, mContentMin.height(), std::max(mContentMin.height(), mContentMax.height()));
    resize(width, height + menuHeight(this, width));
    if (layout())
        layout()->activate();
    // A hidden window's layout may leave the content area as it was: place it.
    if (mContent->size() != QSize(width, height))
        mContent->setGeometry(0, menuHeight(this, width), width, height);
}

// The screen the window opens on: the main screen.  The window, with its
// frame once the window system has given it one, is made no larger than the
// screen's free area (never below the minimum size) and centred there.
void Window_Main::fitToScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    QRect place = ScreenFit::place(size() + extra, minimumSize() + extra, room);
    const QSize inner = place.size() - extra;
    if (inner != size()) {
        setContentSize(inner.width(), inner.height() - menuHeight(this, inner.width()));
        place = ScreenFit::place(size() + extra, minimumSize() + extra, room);
    }
    move(place.topLeft());
}

bool Window_Main::onScreen() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return !screen || screen->availableGeometry().contains(frameGeometry());
}

// ---- Window events ----

bool Window_Main::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::WindowActivate: Event_Activate(); break;
    case QEvent::WindowDeactivate: Event_Deactivate(); break;
    default: break;
    }
    return QMainWindow::event(e);
}

void Window_Main::Event_Activate()
{
    isActive = true;
    // Keys released while another window had the keyboard (a question the
    // key's click asked) never sent their release here.
    for (ZQ_CalcButton* k : std::as_const(mHeldKeys))
        k->setPressed(false);
    mHeldKeys.clear();
}

void Window_Main::Event_Deactivate() { isActive = false; }

bool Window_Main::Event_CancelClose(bool) { return false; }

void Window_Main::closeEvent(QCloseEvent* e)
{
    if (Event_CancelClose(false)) {
        e->ignore();
        return;
    }
    // A drag that ended just before closing is stored now.
    if (mGeometryStore->isActive()) {
        mGeometryStore->stop();
        Event_Resized();
    }
    Timer_Main->stop();
    Timer_StopWatch->stop();
    e->accept();
    gMain.release(this);
}

void Window_Main::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange && isMinimized())
        Event_Minimize();
    QMainWindow::changeEvent(e);
}

// Minimises the open loan, area and volume windows with the main window.
void Window_Main::Event_Minimize()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (!w->isVisible())
            continue;
        if (w->inherits("Window_Loans") || w->inherits("Window_Area") || w->inherits("Window_Volume"))
            w->showMinimized();
    }
}

void Window_Main::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (IsOpen && mStoreGeometry && pos() != mSettledPos)
        mGeometryStore->start(kGeometryStoreDelayMs);
}

bool Window_Main::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == mContent && e->type() == QEvent::Resize) {
        contentResized();
        return false;
    }
    if (watched == TextField_KeyboardInput) {
        switch (e->type()) {
        case QEvent::ShortcutOverride: {
            // Plain keys and Ctrl/Cmd with C or V belong to the calculator;
            // other combinations stay with the menu bar (Ctrl+Q quits).
            auto* k = static_cast<QKeyEvent*>(e);
            const bool command = k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
            if (!command || k->key() == Qt::Key_C || k->key() == Qt::Key_V) {
                e->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: keyDownEvent(static_cast<QKeyEvent*>(e)); return true;
        case QEvent::KeyRelease: keyUpEvent(static_cast<QKeyEvent*>(e)); return true;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// Keys sent to the window itself take the same route as the key field's.
void Window_Main::keyPressEvent(QKeyEvent* e) { keyDownEvent(e); }

void Window_Main::keyReleaseEvent(QKeyEvent* e) { keyUpEvent(e); }

void Window_Main::keyDownEvent(const QKeyEvent* e)
{
    QPointer<Window_Main> self(this);
    mPressScanCode = e->nativeScanCode();
    TextField_KeyboardInput_KeyDown(keyText(e), e->modifiers());
    // The click may have closed this window.
    if (self)
        mPressScanCode = 0;
}

// A release whose text differs from its press (Shift let go first: "8"
// after "*") still takes the look off the key that the press showed down.
void Window_Main::keyUpEvent(const QKeyEvent* e)
{
    if (e->isAutoRepeat())
        return;
    TextField_KeyboardInput_KeyUp(keyText(e), e->modifiers());
    if (ZQ_CalcButton* k = mHeldKeys.take(e->nativeScanCode()))
        k->setPressed(false);
}

// ---- Resizing ----

void Window_Main::contentResized()
{
    Event_Resizing();
    if (IsOpen && mStoreGeometry && mContent->size() != mSettledSize)
        mGeometryStore->start(kGeometryStoreDelayMs);
}

// Live rescaling while the size changes.
void Window_Main::Event_Resizing()
{
    if (!IsOpen && !RubberViews_Full->isRecorded())
        return;
    if (mSettings.rubberViews) {
        for (RubberViews* r :
             {RubberViews_Full, RubberViews_NoStopWatch, RubberViews_NoTape, RubberViews_NoTape_NoStopWatch})
            r->SizAllForGood(mContent, false, false);
    } else {
        applyLocks(mContent->size());
    }
}

// A finished change of size or position: rescale once more and store it.
void Window_Main::Event_Resized()
{
    if (mSettings.rubberViews) {
        for (RubberViews* r :
             {RubberViews_Full, RubberViews_NoStopWatch, RubberViews_NoTape, RubberViews_NoTape_NoStopWatch})
            r->SizAll(mContent, false, false);
    }
    if (!IsOpen)
        return;
    if (mContent->size() != mSettledSize) {
        App& app = App::instance();
        app.SetPrefs(QStringLiteral("WindowHeight"), QString::number(contentHeight()));
        app.SetPrefs(QStringLiteral("WindowWidth"), QString::number(contentWidth()));
        mSettledSize = mContent->size();
    }
    if (pos() != mSettledPos)
        Event_Moved();
}

void Window_Main::Event_Moved()
{
    if (!IsOpen)
        return;
    App& app = App::instance();
    app.SetPrefs(QStringLiteral("WindowTop"), QString::number(y()));
    app.SetPrefs(QStringLiteral("WindowLeft"), QString::number(x()));
    mSettledPos = pos();
}

void Window_Main::applyLocks(const QSize& content) { mLocks->apply(mContent, content); }

// ---- Menu bar ----

void Window_Main::AddMenuHandlers()
{
    const std::pair<const char*, bool (Window_Main::*)()> items[] = {
        {"AboutItem", &Window_Main::aboutItemAction},
        {"HelpTopicsItem", &Window_Main::helpTopicsItemAction},
        {"KeyboardEquivItem", &Window_Main::keyboardEquivItemAction},
        {"PrefsLocationItem", &Window_Main::prefsLocationItemAction},
        {"UpdateItem", &Window_Main::updateItemAction},
    };
    for (const auto& [name, handler] : items) {
        if (QAction* a = MenuBar->item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    }
}

// ---- Side-window keys ----

void Window_Main::ZQ_CalcButton_Area_Click(int, int, ZQ_CalcButton::ClickOrigin) { Window_Area::instance().Show(); }

void Window_Main::ZQ_CalcButton_Vol_Click(int, int, ZQ_CalcButton::ClickOrigin) { Window_Volume::instance().Show(); }

void Window_Main::ZQ_CalcButton_Loan_Click(int, int, ZQ_CalcButton::ClickOrigin) { Window_Loans::instance().Show(); }

// ---- What the program-wide helpers need of the window ----

QString Window_Main::displayText()
{
    // A message in the display ("Divide by zero error") reads as 0.
    return display().numberText();
}

void Window_Main::appendTapeRows(const QStringList& rows)
{
    Listbox_Tape->addRows(rows);
    Listbox_Tape->scrollToNewest();
}

NumberContext Window_Main::numberContext()
{
    return {mSettings.numberSymbols(), Globals::CurrentNumberSystem, mSettings.flDecimalPlaces};
}
