// The calendar pop-up's layout and life: construction, the floating level,
// losing the activation and closing.

#include "datefield/CalendarWindow.h"

#include "controls/SideWindow.h"
#include "datefield/CalendarGrid.h"
#include "datefield/CalendarOval.h"
#include "datefield/DateFormat.h"
#include "datefield/DatePicker.h"
#include "platform/DialogService.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {


// Plain text keeps strings from being read as rich text; vertical centring is added to any
// alignment.
QLabel* makeLabel(QWidget* parent, const QRect& bounds, const QString& text, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(bounds);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// A borderless frame that paints its Window colour serves as a line, and setColour picks that
// colour.
QFrame* makeRule(QWidget* parent, const QRect& bounds)
{
    auto* rule = new QFrame(parent);
    rule->setGeometry(bounds);
    rule->setFrameShape(QFrame::NoFrame);
    rule->setAutoFillBackground(true);
    return rule;
}

void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

}   // namespace

// A frameless tool window that takes no focus, so the date field keeps the keyboard while the
// pop-up shows.
CalendarWindow::CalendarWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      Timer1([this] { Timer1_Action(); })
{
    setObjectName(QStringLiteral("CalendarWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
    // The controls exist before Event_Open changes how the window floats.
    Event_Open();
    // Filtering every event in the application lets the pop-up see presses anywhere; closeNow
    // removes the filter.
    qApp->installEventFilter(this);
    // The application leaving the active state is handled like losing the activation.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            Event_Deactivate();
    });
}

CalendarWindow::~CalendarWindow()
{
    // The field also drops this window when it is destroyed other than through closeFromInside.
    if (ParentControl)
        ParentControl->releaseCalendar(this);
}

// The controls at their designed places, from the lowest up.
void CalendarWindow::CreateControls()
{
    CList = new CalendarGrid(this);
    CList->setObjectName(QStringLiteral("CList"));
    CList->setGeometry(0, 45, 182, 95);
    CList->CellBackgroundPaint = [this](QPainter& g, const QRect& cell, int row, int column) {
        CList_CellBackgroundPaint(g, cell, row, column);
    };
    CList->CellTextPaint = [this](QPainter& g, int row, int column) { CList_CellTextPaint(g, row, column); };
    CList->CellClick = [this](int row, int column) { CList_CellClick(row, column); };
    CList->MouseMove = [this](int x, int y) { CList_MouseMove(x, y); };
    CList->MouseExit = [this] { CList_MouseExit(); };

    // The weekday headings, one over each column.
    Label1 = new QWidget(this);
    Label1->setGeometry(1, 29, 186, 17);
    QFont small = font();
    small.setPixelSize(11);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const int column = weekday - 1;
        // Each heading starts one pixel left of its column: column 2 starts at 2 * 26 - 1 = 51.
        QLabel* heading =
            makeLabel(Label1, QRect(column * CalendarGrid::kColumnWidth - 1, 0, CalendarGrid::kColumnWidth, 17),
                      DateFormat::weekdayAbbreviation(weekday), Qt::AlignHCenter);
        heading->setFont(small);
        setColour(heading, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    }
    Line1 = makeRule(this, QRect(2, 44, 177, 1));
    setColour(Line1, QPalette::Window, Qt::black);

    Today = makeLabel(this, QRect(0, 138, 182, 20), QString(), Qt::AlignLeft);
    Today->setObjectName(QStringLiteral("Today"));
    QFont bold = Today->font();
    bold.setBold(true);
    Today->setFont(bold);
    Today->installEventFilter(this);
    // The oval is a child of Today, so it moves with the label, and since it ignores the mouse,
    // presses on it reach Today's filter.
    Oval1 = new CalendarOval(QColor(kMarkGrey), QColor(kRingRed), Today);
    Oval1->setGeometry(5, 3, 22, 13);

    Separator1 = makeRule(this, QRect(0, 30, 182, 1));
    setColour(Separator1, QPalette::Window, palette().color(QPalette::Mid));

    MonthPlus = new QPushButton(QStringLiteral(">"), this);
    MonthPlus->setObjectName(QStringLiteral("MonthPlus"));
    MonthPlus->setGeometry(162, 4, 18, 22);
    MonthMinus = new QPushButton(QStringLiteral("<"), this);
    MonthMinus->setObjectName(QStringLiteral("MonthMinus"));
    MonthMinus->setGeometry(2, 4, 18, 22);
    for (QPushButton* b : {MonthPlus, MonthMinus}) {
        // Without focus or auto-default, the month buttons never take the keyboard or respond to
        // Enter.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    connect(MonthPlus, &QPushButton::clicked, this, [this] { MonthPlus_Action(); });
    connect(MonthMinus, &QPushButton::clicked, this, [this] { MonthMinus_Action(); });

    Label_Date = makeLabel(this, QRect(25, 5, 122, 20), QString(), Qt::AlignHCenter);
    Label_Date->setObjectName(QStringLiteral("Label_Date"));
    Label_Date->installEventFilter(this);
}

// Floats with the main window; and over a side window that floats on its
// own, which it would otherwise open beneath.
void CalendarWindow::Event_Open()
{
    SideWindow::floatWithMain(*this);
    DialogService::floatAboveOwnWindows(*this);
}

// The plain-box frame: a thin line round the edge.
void CalendarWindow::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setPen(palette().color(QPalette::Mid));
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == Label_Date && type == QEvent::MouseButtonPress) {
        // Tells the handler whether the right button was pressed; the press never reaches the
        // label.
        Label_Date_MouseDown(static_cast<QMouseEvent*>(event)->button() == Qt::RightButton);
        return true;
    }
    if (watched == Today && type == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Today_MouseDown();
        // Every press is consumed, but only the left button acts.
        return true;
    }
    // When the pop-up is closed, hidden or mMenuShowing is set, outside presses and moves are
    // ignored.
    if (mClosed || mMenuShowing || !isVisible())
        return false;
    // A press outside the pop-up, or its field's window moving away, takes
    // the activation the pop-up would have had.
    if (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A press in any other window deactivates the pop-up.
        if (w && w->window() != this)
            Event_Deactivate();
    } else if (watched == parentWidget() && (type == QEvent::Move || type == QEvent::Hide)) {
        // A move that leaves the field at the position recorded when the pop-up was shown keeps it
        // open; a hide always closes it.
        if (type == QEvent::Hide || !ParentControl || ParentControl->mapToGlobal(QPoint(0, 0)) != mFieldAt)
            Event_Deactivate();
    }
    // Events outside the two labels always go on to their targets.
    return false;
}

void CalendarWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (ParentControl)
        mFieldAt = ParentControl->mapToGlobal(QPoint(0, 0));
}

void CalendarWindow::Event_Deactivate()
{
    // Repeated deactivations while closed or hidden do nothing.
    if (mClosed || !isVisible())
        return;
    // The pop-up hides at once, and Timer1 closes it after kCloseDelayMs through Timer1_Action.
    Timer1.start(kCloseDelayMs);
    hide();
}

void CalendarWindow::Timer1_Action() { closeFromInside(); }

void CalendarWindow::closeFromInside()
{
    if (ParentControl)
        ParentControl->releaseCalendar(this);
    closeNow();
}

void CalendarWindow::closeNow()
{
    if (mClosed)
        return;
    // Set first, so eventFilter and Event_Deactivate do nothing from now on and a second call
    // returns early.
    mClosed = true;
    Timer1.stop();
    qApp->removeEventFilter(this);
    hide();
    // The deletion waits until control returns to the event loop, so code still running in this
    // window can finish.
    deleteLater();
}
