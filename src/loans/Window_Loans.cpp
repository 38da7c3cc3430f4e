// The loan window's life: the accessor, construction, Open and close, the
// edge locks on resizing, Return, the tabs, the header and Close.

#include "loans/Window_Loans.h"

#include "app/SymbolsChange.h"
#include "controls/SideWindow.h"
#include "controls/SingleWindow.h"
#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_TabButton.h"
#include "loans/LoanOptions.h"
#include "loans/LoanPictures.h"
#include "loans/LoanProfilePanel.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

SingleWindow<Window_Loans> gLoans;

}   // namespace

Window_Loans& Window_Loans::instance()
{
    return gLoans.instance([] { return new Window_Loans(); },
                           [](Window_Loans& w) {
                               w.OpenControls();
                               w.Event_Open();
                           });
}

Window_Loans* Window_Loans::existing() { return gLoans.existing(); }

Window_Loans::Window_Loans() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    connect(&SymbolsChange::instance(), &SymbolsChange::changed, this, &Window_Loans::symbolsChanged);
}

Window_Loans::~Window_Loans()
{
    // The controls outlive this part of the window by a moment; none of
    // their events may reach it any more.
    Timer_Main->stop();
    for (QObject* control : std::as_const(mControls)) {
        control->removeEventFilter(mForm);
        control->disconnect(this);
        control->disconnect(mForm);
        control->disconnect(mProfiles);
    }
}

void Window_Loans::Show() { SideWindow::bringToFront(*this); }

void Window_Loans::Event_Open()
{
    SideWindow::floatWithMain(*this);
    // Shown before anything else, so that a dialog of the opening stands
    // over it.
    show();
    IsOpen = true;

    // The lowest selected profile, as the profile list fills and selects
    // it; none while the table holds no profile.
    const int row = mProfiles->currentProfileRow();
    if (row < 0) {
        mProfiles->ShowAddLoanProfile();
        mForm->amountField()->setFocus(Qt::OtherFocusReason);
    } else {
        DisplayLoan(mProfiles->profileId(row));
        mProfiles->list()->setFocus(Qt::OtherFocusReason);
    }
}

void Window_Loans::Event_CancelClose()
{
    mForm->closeCalendar();
    IsOpen = false;
}

void Window_Loans::closeEvent(QCloseEvent* event)
{
    // Closing is never refused; from here on the accessor builds a new window.
    Event_CancelClose();
    event->accept();
    gLoans.release(this);
}

void Window_Loans::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    mLocks.apply(this, size());
}

// Return or Enter that no control kept (a text field reformats itself and
// lets it through) pushes Calculate, the window's default button.
void Window_Loans::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PushButton_Calculate->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Tabs ----

ZQ_TabButton* Window_Loans::tabButton(int n) const
{
    const ZQ_TabButton* const tabs[] = {ZQ_TabButton1, ZQ_TabButton2, ZQ_TabButton3,
                                        ZQ_TabButton4, ZQ_TabButton5, ZQ_TabButton6};
    return n >= 1 && n <= 6 ? const_cast<ZQ_TabButton*>(tabs[n - 1]) : nullptr;
}

int Window_Loans::shownPage() const { return PagePanel1->currentIndex(); }

void Window_Loans::ZQ_TabButton_Click(int n)
{
    for (int i = 1; i <= 6; ++i)
        tabButton(i)->setSelected(i == n);
    Label_Status->setText(statusText(n));
    PagePanel1->setCurrentIndex(n - 1);
}

QString Window_Loans::statusText(int tab) const
{
    const QString text = LoanOptions::tabStatusText(tab);
    return text.isEmpty() ? LoanCalc::lastPaymentStatus(mLastPayment) : text;
}

void Window_Loans::setLastPayment(const QString& text)
{
    const QString shown = LoanCalc::lastPaymentStatus(mLastPayment);
    mLastPayment = text;
    // What else the status line says is left to whoever wrote it.
    if (Label_Status && PagePanel1 && (!text.isEmpty() || (!shown.isEmpty() && Label_Status->text() == shown)))
        Label_Status->setText(statusText(shownPage() + 1));
}

namespace {

void paintChartTab(const ZQ_TabButton* tab, QPainter& g, double heightShare, QPixmap (*picture)(int, qreal))
{
    const QSizeF size = tab->size();
    const int side = LoanOptions::chartTabPictureSide(size);
    const QPixmap pm = picture(side, tab->devicePixelRatioF() * 2);
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawPixmap(LoanOptions::chartTabPictureRect(size, heightShare, side), pm, QRectF(QPointF(0, 0), pm.size()));
    g.restore();
}

}   // namespace

void Window_Loans::ZQ_TabButton5_Paint(QPainter& g) { paintChartTab(ZQ_TabButton5, g, 0.625, &LoanPictures::pie); }

void Window_Loans::ZQ_TabButton6_Paint(QPainter& g) { paintChartTab(ZQ_TabButton6, g, 0.5, &LoanPictures::lineChart); }

// ---- Header and Close ----


void Window_Loans::Label_Header_Open() { Label_Header->setText(QStringLiteral("Abacor Loans")); }

void Window_Loans::PushButton_Close_Action() { close(); }
