// The loan window's 79 controls: creation in three batches, in creation
// order, with their bounds (given in window coordinates, whatever their
// container), looks, edge locks and the binding of their events.  The
// profile panel (LoanProfilePanel) and the form (LoanForm) make their own
// controls with the window's ControlMaker, in the first batch.

#include "loans/Window_Loans.h"

#include "controls/ControlMaker.h"
#include "controls/HeaderBand.h"
#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_Group.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "loans/LoanKey.h"
#include "loans/LoanPictures.h"
#include "loans/LoanProfilePanel.h"
#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Short names for the edge-lock bits, combined with | into the locks mask each control gets; L | T
// keeps a control at its designed left and top.
constexpr int L = EdgeLocks::LockLeft;
constexpr int T = EdgeLocks::LockTop;
constexpr int R = EdgeLocks::LockRight;
constexpr int B = EdgeLocks::LockBottom;

// The page count, matching the six tab buttons tabButton(1..6) returns; OpenControls loops to it
// over the tabs.
constexpr int kPageCount = 6;
// The left edge, in window coordinates, shared by every result label newResult makes.
constexpr int kFieldLeft = 208;
// The period of Timer_Main; each tick runs Timer_Main_Action, which watches the light or dark
// appearance.
constexpr int kTimerPeriodMs = 200;

using ControlLooks::rgb;
using ControlLooks::setTextColor;

}   // namespace

void Window_Loans::Layout()
{
    setObjectName(QStringLiteral("Window_Loans"));
    setWindowTitle(QString());
    // The minimum equals the design size, so the window can only grow from the bounds
    // captureDesign records in CreateControls.
    setMinimumSize(kDesignWidth, kDesignHeight);
    setMaximumSize(32000, 32000);
    resize(kDesignWidth, kDesignHeight);
}

// A new control of kind C at its bounds in window coordinates, with its
// edge locks.
template <class C, class... Args>
C* Window_Loans::make(QWidget* parent, const char* name, const QRect& bounds, int locks, Args&&... args)
{
    // The maker creates and places the control, then records its locks; trailing arguments are
    // forwarded to mMake.control, as newLabel passes the label's text.
    C* c = mMake.control<C>(parent, name, bounds, std::forward<Args>(args)...);
    mMake.lock(c, locks);
    return c;
}

QLabel* Window_Loans::newLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                               const QString& text)
{
    // Every label made here locks to left and top only, so it keeps its designed place as the
    // window grows; Label_Status is locked again later.
    auto* l = make<QLabel>(parent, name, {left, top, width, height}, L | T, text);
    // No text interaction, so clicks and keyboard selection never act on the caption's text.
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    setTextColor(l, rgb(0x000000));
    return l;
}

ZQ_Label* Window_Loans::newResult(QWidget* parent, const char* name, int top)
{
    // Each result is 148 wide at kFieldLeft and locks left, top and right, so it widens with the
    // window; only the top varies, e.g. 308 for the payment and 442 for the total cost.
    auto* r = make<ZQ_Label>(parent, name, {kFieldLeft, top, 148, 22}, L | T | R);
    r->BorderWidth = 1;
    r->BorderColor = rgb(0x7F7F7F);
    r->Bold = false;
    r->TextAlign = 0;
    r->Padding = 6;
    r->TextFont = QStringLiteral("System");
    r->TextSize = 0;
    return r;
}

ZQ_TabButton* Window_Loans::newTab(const char* name, int left, int width, const QString& text)
{
    // Every tab sits on the row at y 58, 26 high; left and width come from the caller and abut: 15
    // + 65 = 80 for Vehicle, 80 + 65 = 145 for Home, 145 + 55 = 200, 200 + 92 = 292, 292 + 35 =
    // 327 for tab 6.
    auto* t = make<ZQ_TabButton>(this, name, {left, 58, width, 26}, L | T);
    t->ColorBackground = rgb(0xFFFFFF);
    t->Border = true;
    t->ColorBorder = rgb(0xCCCCCC);
    t->Arc = 0;
    t->ColorBackgroundSelected = rgb(0x2288FB);
    t->TextColorSelected = rgb(0xFFFFFF);
    t->setSelectedOffset(4);
    t->BoldSelected = true;
    t->ButtonPlacement = 0;
    t->DarkModeCompatible = true;
    t->TextFont = QStringLiteral("System");
    t->TextSize = 0;
    t->TextAlign = 1;
    t->Bold = false;
    t->TextColor = rgb(0x000000);
    t->Padding = 6;
    t->setText(text);
    t->setText2(QStringLiteral("Untitled"));
    return t;
}

void Window_Loans::CreateControls()
{
    // The batches run in this order because the second and third put controls on mPages the first
    // fills, and arrangeTabOrder needs the form, schedule, profile list and both buttons.
    createHeaderTabsAndGeneralPage();
    createPageFieldsAndSchedule();
    createChartsAndSummary();
    arrangeTabOrder();
    // The design is captured only after every control exists, at 580 x 510; resizeEvent later
    // applies the locks relative to these bounds.
    mLocks.captureDesign(this, QSize(kDesignWidth, kDesignHeight));
}

// The first batch: the header, the tabs, the profile panel, the page
// panel and the form on its pages.
void Window_Loans::createHeaderTabsAndGeneralPage()
{
    // Tab 6 has no text because ZQ_TabButton6_Paint draws the line chart picture on it; it is
    // connected here, tabs 1 to 5 further down.
    ZQ_TabButton6 = newTab("ZQ_TabButton6", 327, 35, QString());
    connect(ZQ_TabButton6, &ZQ_TabButton::Click, this, [this] { ZQ_TabButton_Click(6); });
    connect(ZQ_TabButton6, &ZQ_TabButton::Paint, this, &Window_Loans::ZQ_TabButton6_Paint);

    // The panel builds its list and keys with the window's ControlMaker, so they share the
    // window's edge locks and control list.
    mProfiles = new LoanProfilePanel(this, mMake);
    connect(mProfiles, &LoanProfilePanel::profileChosen, this, &Window_Loans::profileChosen);
    connect(mProfiles, &LoanProfilePanel::severalChosen, this, &Window_Loans::severalChosen);
    // The lambda reads ZQ_CalcButton_Clear only when the signal fires, after the second batch has
    // set it; a new profile starts from the Clear key's blank loan.
    connect(mProfiles, &LoanProfilePanel::profileAdded, this, [this] { ZQ_CalcButton_Clear->ProcessClick(); });
    // LoanEnabled(false) comes after the Clear, so the inputs end disabled whatever the Clear left
    // them as.
    connect(mProfiles, &LoanProfilePanel::profilesRemoved, this, [this] {
        ZQ_CalcButton_Clear->ProcessClick();
        LoanEnabled(false);
    });

    PushButton_Calculate =
        make<QPushButton>(this, "PushButton_Calculate", {388, 454, 80, 22}, R | B, QStringLiteral("Calculate"));
    // Calculate is the default button; keyPressEvent also clicks it for a Return or Enter no
    // control kept.
    PushButton_Calculate->setDefault(true);
    connect(PushButton_Calculate, &QPushButton::clicked, this, &Window_Loans::PushButton_Calculate_Action);

    // The band spans the full designed width and locks left, top and right, so it stretches with
    // the window; the logo and heading are its children.
    Canvas_Header = make<HeaderBand>(this, "Canvas_Header", {0, 0, 580, 49}, L | T | R);
    Canvas_Logo = make<HeaderLogo>(Canvas_Header, "Canvas_Logo", {10, 8, 32, 32}, L | T);

    Label_Header = newLabel(Canvas_Header, "Label_Header", 54, 8, 324, 32, QStringLiteral("Abacor Loans"));
    ControlLooks::setFontPixels(Label_Header, 22, true);
    setTextColor(Label_Header, rgb(0xD4D36B));
    Label_Header->setAttribute(Qt::WA_TranslucentBackground);

    ZQ_TabButton1 = newTab("ZQ_TabButton1", 15, 65, QStringLiteral("General"));
    // General starts selected, matching the panel's index 0 set below.
    ZQ_TabButton1->setSelected(true);
    ZQ_TabButton2 = newTab("ZQ_TabButton2", 80, 65, QStringLiteral("Vehicle"));
    ZQ_TabButton3 = newTab("ZQ_TabButton3", 145, 55, QStringLiteral("Home"));
    ZQ_TabButton4 = newTab("ZQ_TabButton4", 200, 92, QStringLiteral("Amortization"));
    ZQ_TabButton5 = newTab("ZQ_TabButton5", 292, 35, QString());
    // Each tab passes its own number, so ZQ_TabButton_Click(n) selects only that tab and shows
    // page n - 1.
    for (int n = 1; n <= 5; ++n)
        connect(tabButton(n), &ZQ_TabButton::Click, this, [this, n] { ZQ_TabButton_Click(n); });
    connect(ZQ_TabButton5, &ZQ_TabButton::Paint, this, &Window_Loans::ZQ_TabButton5_Paint);

    PushButton_Close = make<QPushButton>(this, "PushButton_Close", {480, 454, 80, 22}, R | B, QStringLiteral("Close"));
    // Close opts out of auto-default, so focusing it does not take the default role from
    // Calculate.
    PushButton_Close->setAutoDefault(false);
    connect(PushButton_Close, &QPushButton::clicked, this, &Window_Loans::PushButton_Close_Action);

    ZQ_Group1 = make<ZQ_Group>(this, "ZQ_Group1", {7, 83, 362, 202}, L | T | R | B);
    ZQ_Group1->BorderWidth = 1;
    ZQ_Group1->BorderColor = rgb(0x7F7F7F);

    // The panel is a child of ZQ_Group1, yet its bounds are window coordinates: 8,84 lies just
    // inside the group at 7,83.
    PagePanel1 = make<QStackedWidget>(ZQ_Group1, "PagePanel1", {8, 84, 360, 200}, L | T | R | B);
    // Each page fills the panel; the pages are laid out with the other
    // controls, so their contents follow the panel at once.
    for (int i = 0; i < kPageCount; ++i) {
        // Pages are made without a parent; addWidget puts them into the stacked panel.
        auto* page = new QWidget();
        page->setObjectName(QStringLiteral("PagePanel1_Page%1").arg(i));
        PagePanel1->addWidget(page);
        // Each page gets its own locks and the panel's design place, so its children follow the
        // panel when the window grows.
        mLocks.add(page, L | T | R | B);
        mMake.place(page, {8, 84, 360, 200});
        mPages.append(page);
    }
    PagePanel1->setCurrentIndex(0);

    // The form spreads its inputs over the first three pages: General, Vehicle and Home.
    mForm = new LoanForm(this, mMake, mPages[0], mPages[1], mPages[2]);
    connect(mForm, &LoanForm::lockClicked, this, &Window_Loans::CheckBox_Locked_Action);
    connect(mForm, &LoanForm::frequencyChanged, this, &Window_Loans::PopupMenu_Frequency_Change);
}

// The second batch: the gross payment with its caption, the schedule,
// the sales tax, and the Print and Clear keys.
void Window_Loans::createPageFieldsAndSchedule()
{
    QWidget* general = mPages[0];
    QWidget* vehicle = mPages[1];
    QWidget* home = mPages[2];
    // The caption sits on the Home page at y 252, level with the gross payment result made below
    // at the same top.
    Label_GrossPayment =
        newLabel(home, "Label_GrossPayment", 16, 252, 190, 22, QStringLiteral("Gross Monthly Payment"));

    // The schedule fills the Amortization page; its single column stands until
    // AmortizationList::open sets the columns when OpenControls runs.
    Listbox_Amortization = make<QTreeWidget>(mPages[3], "Listbox_Amortization", {10, 85, 356, 198}, L | T | R | B);
    Listbox_Amortization->setColumnCount(1);
    Listbox_Amortization->setHeaderHidden(false);
    Listbox_Amortization->header()->setSectionsMovable(false);
    Listbox_Amortization->header()->setSectionResizeMode(QHeaderView::Interactive);
    Listbox_Amortization->setRootIsDecorated(false);
    Listbox_Amortization->setFrameShape(QFrame::NoFrame);
    Listbox_Amortization->setSelectionMode(QAbstractItemView::SingleSelection);
    Listbox_Amortization->setAttribute(Qt::WA_MacShowFocusRect, false);

    ZQ_Label_GrossMonthlyPayment = newResult(home, "ZQ_Label_GrossMonthlyPayment", 252);
    // Export is made and wired but hidden; Print sits 33 to its right, both locked top and right
    // so they keep to the page's right edge.
    ZQ_CalcButton_Export = LoanKey::make(mMake, general, "ZQ_CalcButton_Export", {295, 90, 28, 28}, T | R,
                                         QStringLiteral("Export this loan to Excel"));
    ZQ_CalcButton_Export->setVisible(false);
    ZQ_CalcButton_Print = LoanKey::make(mMake, general, "ZQ_CalcButton_Print", {328, 90, 28, 28}, T | R,
                                        QStringLiteral("Print this loan"));
    connect(ZQ_CalcButton_Export, &ZQ_CalcButton::Click, this, &Window_Loans::ZQ_CalcButton_Export_Click);
    connect(ZQ_CalcButton_Print, &ZQ_CalcButton::Click, this, &Window_Loans::ZQ_CalcButton_Print_Click);
    // On each Paint, Print's picture is drawn through LoanKey::paintPicture.
    connect(ZQ_CalcButton_Print, &ZQ_CalcButton::Paint, this,
            [this](QPainter& g) { LoanKey::paintPicture(ZQ_CalcButton_Print, g, &LoanPictures::printKey); });
    // The sales tax result shares y 252 with its caption; readLoan empties it and fills it only
    // when the amount comes from the vehicle prices.
    ZQ_Label_SalesTax = newResult(vehicle, "ZQ_Label_SalesTax", 252);
    Label_Payment7 = newLabel(vehicle, "Label_Payment7", 16, 252, 171, 22, QStringLiteral("Sales Tax Amount"));

    ZQ_CalcButton_Clear = LoanKey::make(mMake, general, "ZQ_CalcButton_Clear", {208, 90, 50, 20}, T | R,
                                        QStringLiteral("Clear this loan profile"));
    ZQ_CalcButton_Clear->setText(QStringLiteral("Clear"));
    ZQ_CalcButton_Clear->Padding = 4;
    connect(ZQ_CalcButton_Clear, &ZQ_CalcButton::Click, this, &Window_Loans::ZQ_CalcButton_Clear_Click);
}

// The third batch: the charts, the payment summary, the timer and the
// status line.
void Window_Loans::createChartsAndSummary()
{
    // Both charts take no focus, so keyboard focus never stops on them.
    ChartView1 = make<LoanPieChart>(mPages[4], "ChartView1", {10, 99, 356, 214}, L | T | R | B);
    ChartView1->setFocusPolicy(Qt::NoFocus);
    ChartView2 = make<LoanLineChart>(mPages[5], "ChartView2", {9, 85, 360, 199}, L | T | R | B);
    ChartView2->setFocusPolicy(Qt::NoFocus);

    // The summary group locks left, right and bottom but not top, so it rides down as the window
    // grows while ZQ_Group1 above stretches.
    ZQ_Group2 = make<ZQ_Group>(this, "ZQ_Group2", {7, 297, 362, 178}, L | R | B);
    ZQ_Group2->BorderWidth = 1;
    ZQ_Group2->BorderColor = rgb(0x7F7F7F);

    QWidget* g = ZQ_Group2;
    // Captions at left 16 pair with results at kFieldLeft on the same top, e.g. Monthly Payment
    // and ZQ_Label_MonthlyPayment at 308.
    Label_Payment = newLabel(g, "Label_Payment", 16, 308, 171, 22, QStringLiteral("Monthly Payment"));
    // The separator lies between the yearly row at 358 and the principal row at 392.
    Separator1 = make<QFrame>(g, "Separator1", {17, 382, 143, 11}, L | T);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    Label_Payment5 = newLabel(g, "Label_Payment5", 16, 442, 171, 22, QStringLiteral("Total Cost"));
    Label_Payment4 = newLabel(g, "Label_Payment4", 16, 417, 171, 22, QStringLiteral("Finance Charges"));
    Label_Payment3 = newLabel(g, "Label_Payment3", 16, 392, 171, 22, QStringLiteral("Principal Amount"));
    Label_Payment2 = newLabel(g, "Label_Payment2", 16, 358, 171, 22, QStringLiteral("Yearly Principal + Interest"));
    Label_Payment1 = newLabel(g, "Label_Payment1", 16, 333, 171, 22, QStringLiteral("Total number of Payments"));
    ZQ_Label_TotalNumPayments = newResult(g, "ZQ_Label_TotalNumPayments", 333);
    ZQ_Label_YearlyPrincipalInterest = newResult(g, "ZQ_Label_YearlyPrincipalInterest", 358);
    ZQ_Label_Principal = newResult(g, "ZQ_Label_Principal", 392);
    ZQ_Label_FinanceCharges = newResult(g, "ZQ_Label_FinanceCharges", 417);
    ZQ_Label_TotalCost = newResult(g, "ZQ_Label_TotalCost", 442);
    ZQ_Label_MonthlyPayment = newResult(g, "ZQ_Label_MonthlyPayment", 308);

    // The timer is registered through the maker under its name; the destructor stops it before the
    // controls are disconnected.
    Timer_Main = mMake.add(new QTimer(this), "Timer_Main");
    Timer_Main->setInterval(kTimerPeriodMs);
    connect(Timer_Main, &QTimer::timeout, this, &Window_Loans::Timer_Main_Action);
    // It runs for the window's life; the first tick only records the appearance, and a later
    // change clicks Calculate.
    Timer_Main->start();

    Label_Status = newLabel(this, "Label_Status", 16, 488, 544, 20, QString());
    // newLabel locked it left and top; this locks it to left, right and bottom so it stays at the
    // foot and widens.
    mMake.lock(Label_Status, L | R | B);
    setTextColor(Label_Status, rgb(0xA9A9A9));
    Label_Status->setAttribute(Qt::WA_TranslucentBackground);
    // The line chart reports the point under the mouse here.
    connect(ChartView2, &LoanLineChart::statusTextChanged, Label_Status, &QLabel::setText);
}

// Keyboard focus runs through the inputs of the page shown, then the
// profile list, Calculate and Close; keys, tabs and labels take none.
void Window_Loans::arrangeTabOrder()
{
    // The chain begins with the form's inputs; each consecutive pair is linked, so n widgets get n
    // - 1 links.
    QList<QWidget*> chain = mForm->focusChain();
    chain << Listbox_Amortization << mProfiles->list() << PushButton_Calculate << PushButton_Close;
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// The controls' own Open events, after every control exists.
void Window_Loans::OpenControls()
{
    // instance() runs this after registering the window and before Event_Open, so every control
    // already exists.
    for (int n = 1; n <= kPageCount; ++n)
        tabButton(n)->Event_Open();
    for (ZQ_CalcButton* k : {ZQ_CalcButton_Export, ZQ_CalcButton_Print, ZQ_CalcButton_Clear})
        k->Event_Open();
    for (ZQ_Label* r : resultFields())
        r->Event_Open();
    ZQ_Group1->Event_Open();
    ZQ_Group2->Event_Open();

    // The panel, header, schedule columns and form open last, after the controls' own Open events.
    mProfiles->Open();
    Label_Header_Open();
    Listbox_Amortization_Open();
    mForm->Open();
}
