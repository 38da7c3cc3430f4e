// The payment captions, the results emptied, the Clear key and the switch
// that enables every loan input together.

#include "loans/Window_Loans.h"

#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_Label.h"
#include "loans/AmortizationList.h"
#include "loans/LoanOptions.h"
#include "loans/LoanProfilePanel.h"
#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"

#include <QLabel>
#include <QTreeWidget>

// The captions name the frequency of the payment shown under them: with a
// result shown they change at the next calculation.
void Window_Loans::PopupMenu_Frequency_Change() { showPaymentCaptions(); }

void Window_Loans::showPaymentCaptions()
{
    const QString item = LoanOptions::frequencyItems().value(mResults.captionFrequency(mForm->frequencyIndex()));
    Label_Payment->setText(LoanOptions::paymentCaption(item));
    Label_GrossPayment->setText(LoanOptions::grossPaymentCaption(item));
}

void Window_Loans::clearResults()
{
    mResults.emptied(standing());
    for (ZQ_Label* result : resultFields())
        result->setText(QString());
    setLastPayment(QString());
    AmortizationList::clear(Listbox_Amortization);
    ChartView1->clear();
    ChartView2->clear();
    showPaymentCaptions();
}

QList<ZQ_Label*> Window_Loans::resultFields() const
{
    return {ZQ_Label_FinanceCharges, ZQ_Label_GrossMonthlyPayment, ZQ_Label_MonthlyPayment,          ZQ_Label_Principal,
            ZQ_Label_TotalCost,      ZQ_Label_TotalNumPayments,    ZQ_Label_YearlyPrincipalInterest, ZQ_Label_SalesTax};
}

// A blank loan with the default options and no result: no label, schedule
// row or chart of the loan before stays to be shown or printed.  The
// profile list, the Locked box, what is enabled and the database stay as
// they are.
void Window_Loans::ZQ_CalcButton_Clear_Click()
{
    mForm->clear();
    clearResults();
}

void Window_Loans::LoanEnabled(bool b)
{
    mForm->setEnabled(b);
    ZQ_CalcButton_Clear->setEnabled(b);
    mProfiles->setEditKeysEnabled(b);
}
