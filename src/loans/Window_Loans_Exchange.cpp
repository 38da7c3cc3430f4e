// The loan window's Print key: the printed report of the loan shown.

#include "loans/Window_Loans.h"

#include "app/MainWindowLink.h"
#include "controls/ZQ_Label.h"
#include "controls/charts/LineChartView.h"
#include "controls/charts/PieChartView.h"
#include "loans/LoanProfilePanel.h"
#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"
#include "loans/profiles/LoanReport.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// The charts print at the window's designed sizes, whatever size the
// window has now.
constexpr QSize kPieDesignSize(356, 214);
constexpr QSize kLineDesignSize(360, 199);

}   // namespace

// The hidden key beside Print has no work.
void Window_Loans::ZQ_CalcButton_Export_Click() {}

// ---- The printed report ----

// The report prints the inputs with the results that came from them: a
// loan changed since its results were worked out, or typed since Clear or
// a refusal emptied them, is calculated first, as Calculate does (saved
// and taped), and one that Calculate refuses (a text that reads two ways
// among them, even one that reads as the loan shown) is not printed, the
// refusal saying why.
void Window_Loans::ZQ_CalcButton_Print_Click()
{
    // The key takes no focus: a field the user is still typing in is
    // written in its form first, as leaving it does, so that the window,
    // the tape and the paper show "9.0000%" rather than the "9" typed; a
    // first payment being typed ends as it shows.
    mForm->endTyping(focusWidget());

    if (mResults.outOfDate(standing())) {
        PushButton_Calculate_Action();
        if (!mResults.printsAfterCalculate(standing()))
            return;
    }

    LoanReportData d;
    d.printedAt = Clock::instance().now();
    const int row = mProfiles->currentProfileRow();
    if (row >= 0)
        d.loanName = mProfiles->list()->item(row)->text();

    const LoanCalc::LoanShownTexts shown = mForm->entry().shown;
    d.homePriceValue = mForm->read(shown.homePrice).nearestDouble();
    d.vehiclePriceValue = mForm->read(shown.vehiclePrice).nearestDouble();
    d.homePrice = shown.homePrice;
    d.homeDown = shown.homeDown;
    d.homePropertyTax = shown.propertyTax;
    d.homeInsurance = shown.homeInsurance;
    d.homePMI = shown.pmi;
    d.grossPaymentCaption = Label_GrossPayment->text();
    d.grossPayment = ZQ_Label_GrossMonthlyPayment->Text();
    d.vehiclePrice = shown.vehiclePrice;
    d.tradeInAmount = shown.tradeIn;
    d.downPayment = shown.vehicleDown;
    d.owedOnTrade = shown.owedOnTrade;
    d.salesTaxRate = shown.salesTaxRate;
    d.salesTax = ZQ_Label_SalesTax->Text();
    d.amountFinanced = shown.amountFinanced;
    d.annualInterest = shown.annualRate;
    d.duration = shown.duration;
    d.durationUnit = shown.durationUnit;
    d.compounded = shown.compounded;
    d.frequency = shown.frequency;
    d.firstPaymentDate = shown.firstPayment;
    d.paymentCaption = Label_Payment->text();
    d.payment = ZQ_Label_MonthlyPayment->Text();
    d.totalPayments = ZQ_Label_TotalNumPayments->Text();
    d.yearlyPrincipalInterest = ZQ_Label_YearlyPrincipalInterest->Text();
    d.principal = ZQ_Label_Principal->Text();
    d.financeCharges = ZQ_Label_FinanceCharges->Text();
    d.totalCost = ZQ_Label_TotalCost->Text();
    d.lastPayment = mLastPayment;

    for (int i = 0; i < Listbox_Amortization->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Listbox_Amortization->topLevelItem(i);
        QStringList cells;
        for (int column = 0; column < 5; ++column)
            cells << item->text(column);
        d.schedule << cells;
    }

    // The main window holds the printout settings as the settings window
    // last set them.
    MainWindowLink& main = MainWindowLink::instance();
    d.printCharts = main.printsCharts();
    d.printSchedule = main.printsSchedule();
    QImage pie;
    QImage line;
    if (d.printCharts) {
        pie = ChartView1->view()->toImage(kPieDesignSize);
        line = ChartView2->view()->toImage(kLineDesignSize);
    }
    LoanReport::print(d, pie, line, this);
}
