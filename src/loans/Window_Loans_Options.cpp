// The option menus of the General page with the payment captions, the
// Clear key and the switch that enables every loan input together.

#include "loans/Window_Loans.h"

#include "controls/ZQ_CalcButton.h"
#include "controls/ZQ_Label.h"
#include "datefield/DatePicker.h"
#include "loans/AmortizationList.h"
#include "loans/LoanOptions.h"
#include "loans/LoanProfilePanel.h"
#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

void fill(QComboBox* menu, const QStringList& items, int selected)
{
    menu->addItems(items);
    menu->setCurrentIndex(selected);
}

}   // namespace

void Window_Loans::PopupMenu_Compounded_Open()
{
    fill(PopupMenu_Compounded, LoanOptions::compoundedItems(), LoanOptions::kDefaultCompounded);
}

void Window_Loans::PopupMenu_Duration_Open()
{
    fill(PopupMenu_Duration, LoanOptions::durationItems(), LoanOptions::kDefaultDuration);
}

void Window_Loans::PopupMenu_Frequency_Open()
{
    fill(PopupMenu_Frequency, LoanOptions::frequencyItems(), LoanOptions::kDefaultFrequency);
}

// The captions name the frequency of the payment shown under them: with a
// result shown they change at the next calculation.
void Window_Loans::PopupMenu_Frequency_Change() { showPaymentCaptions(); }

void Window_Loans::showPaymentCaptions()
{
    const QString item =
        LoanOptions::frequencyItems().value(mResults.captionFrequency(PopupMenu_Frequency->currentIndex()));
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

QList<QLineEdit*> Window_Loans::inputFields() const
{
    return {TextField_AmtFinanced, TextField_AnnInterest,   TextField_DownPayment,  TextField_Duration,
            TextField_HomeDown,    TextField_HomeInsurance, TextField_HomePMI,      TextField_HomePrice,
            TextField_HomePropTax, TextField_OwedOnTrade,   TextField_SalesTaxRate, TextField_TradeInAmount,
            TextField_VehiclePrice};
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
    AmtFinanced = 0;
    AnnualInterestRate = 0;
    for (QLineEdit* field : inputFields())
        field->setText(QString());
    PopupMenu_Compounded->setCurrentIndex(LoanOptions::kDefaultCompounded);
    PopupMenu_Duration->setCurrentIndex(LoanOptions::kDefaultDuration);
    PopupMenu_Frequency->setCurrentIndex(LoanOptions::kDefaultFrequency);
    DatePicker1->setDateValue(Date::now());
    clearResults();
}

void Window_Loans::LoanEnabled(bool b)
{
    const QList<QWidget*> inputs = {
        TextField_AmtFinanced,   TextField_AnnInterest, PopupMenu_Duration,    PopupMenu_Compounded,
        TextField_Duration,      PopupMenu_Frequency,   DatePicker1,           TextField_VehiclePrice,
        TextField_TradeInAmount, TextField_DownPayment, TextField_OwedOnTrade, TextField_SalesTaxRate,
        TextField_HomePrice,     TextField_HomeDown,    TextField_HomePropTax, TextField_HomeInsurance,
        TextField_HomePMI,       ZQ_CalcButton_Clear,
    };
    for (QWidget* input : inputs)
        input->setEnabled(b);
    mProfiles->setEditKeysEnabled(b);
}
