// Calculate: the amount financed, the checks and the one way a refused
// loan ends, the save of the selected profile, the payment and the
// results, the schedule list, both charts and the loan analysis on the
// main window's tape; and the watch that recalculates when the desktop
// switches between light and dark.

#include "loans/Window_Loans.h"

#include "app/App.h"
#include "app/Globals.h"
#include "controls/Window_Acknowledge.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "loans/AmortizationList.h"
#include "loans/LoanOptions.h"
#include "loans/LoanProfilePanel.h"
#include "loans/calc/LoanChartData.h"
#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"
#include "loans/calc/LoanTape.h"
#include "loans/profiles/LoanDate.h"
#include "loans/profiles/LoanProfileActions.h"
#include "loans/profiles/LoanStore.h"
#include "platform/DarkMode.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// True while a calculation runs: a push that arrives while it waits for
// the user to close a notice is not started inside it.
bool gCalculating = false;

// The appearance the watch saw last: -1 before its first tick, then 1 dark
// or 0 light.  One for the program's life, whichever loan window ticks.
int gDarkMode = -1;

// The selected profile's row when exactly one is selected.
QListWidgetItem* onlySelected(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

// The name the tape shows: the lowest selected profile's, or none.
QString selectedName(const QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            return list->item(i)->text();
    return QString();
}

// What a profile keeps of the loan: the inputs as shown, the duration as
// typed, each amount and rate as the double nearest to it.
LoanProfile keptProfile(const LoanCalc::LoanInputs& in, bool locked)
{
    auto kept = [](const BigNumber& v) { return v.nearestDouble(); };
    LoanProfile p;
    p.locked = locked ? 1 : 0;
    p.amountFinanced = kept(in.amountFinanced);
    p.interestRate = kept(in.annualRate);
    p.duration = in.duration;
    p.durationType = in.durationIndex;
    p.frequency = in.frequencyIndex;
    // The full year, which the field's "m/d/yy" text drops.
    p.firstPaymentDate = LoanDate::storedText(in.firstPayment);
    p.compounded = in.compoundedIndex;
    p.vehiclePrice = kept(in.vehiclePrice);
    p.tradeInAmt = kept(in.tradeIn);
    p.carDownPayment = kept(in.vehicleDown);
    p.owedOnTrade = kept(in.owedOnTrade);
    p.salesTaxRate = kept(in.salesTaxRate);
    p.homePrice = kept(in.homePrice);
    p.homeDownPayment = kept(in.homeDown);
    p.propertyTax = kept(in.propertyTax);
    p.homeInsurance = kept(in.homeInsurance);
    p.pmi = kept(in.pmi);
    return p;
}

// Keeps the loan in the profile selected, where exactly one is.
void saveSelectedProfile(const QListWidget* list, const LoanProfile& kept, QWidget* parent)
{
    if (const QListWidgetItem* profile = onlySelected(list)) {
        LoanStore store(App::instance().DB);
        LoanProfileActions::reported(store.saveCalculated(profile->data(Qt::UserRole).toLongLong(), kept), parent);
    }
}

// The loan analysis on the main window's tape.
void tapeLoan(const LoanCalc::LoanShownTexts& shown, const LoanCalc::LoanInputs& in,
              const LoanCalc::LoanResultTexts& texts, const BigNumber& salesTax)
{
    for (const LoanCalc::TapeLine& line : LoanCalc::loanTapeBlock(shown, in, texts, salesTax))
        Globals::Tape(line.text, line.colour);
}

}   // namespace

LoanForm::Entry Window_Loans::readEntry() const
{
    LoanForm::Entry entry = mForm->entry();
    entry.shown.loanName = selectedName(mProfiles->list());
    return entry;
}

// The button, Return in a field, a loaded profile (silently) and the
// appearance watch.
void Window_Loans::PushButton_Calculate_Action()
{
    if (gCalculating)
        return;
    gCalculating = true;
    const bool silent = SilentCalculate;
    // However the run ends, the next one is not silent.
    struct RunEnd {
        Window_Loans* w;
        ~RunEnd()
        {
            w->SilentCalculate = false;
            gCalculating = false;
        }
    } runEnd{this};

    std::optional<LoanForm::Entry> entry = readLoan();
    if (!entry || refused(entry->inputs))
        return;
    const LoanCalc::LoanInputs& in = entry->inputs;
    // A loan whose figures are no numbers, or too large to show, is told
    // so before anything is kept: no profile save, no tape block.
    std::optional<LoanCalc::LoanResult> result = compute(in);
    if (!result)
        return;
    const BigNumber salesTax = result->financed.salesTax;

    // The profile keeps the inputs as shown, the duration as typed.  With no
    // profile or several selected there is none to keep them in.
    if (!silent)
        saveSelectedProfile(mProfiles->list(), keptProfile(in, entry->locked), this);

    const LoanCalc::LoanResultTexts texts = showResults(in, std::move(*result));

    if (!silent)
        tapeLoan(entry->shown, in, texts, salesTax);
}

std::optional<LoanForm::Entry> Window_Loans::readLoan()
{
    // A first payment still being typed is read as it shows: a day its
    // month lacks stays the month's last day, and digits typed after this
    // begin a new date.
    mForm->endTyping(nullptr);
    ZQ_Label_SalesTax->setText(QString());

    // A number beyond a double, or one that reads as two numbers, stays as
    // typed and is not calculated with: no profile keeps it, and nothing is
    // saved or taped.
    if (const std::optional<LoanForm::UnreadableField> unreadable = mForm->unreadableField()) {
        refuseCalculation(unreadable->field, unreadable->title, unreadable->text);
        unreadable->field->selectAll();
        return std::nullopt;
    }

    LoanForm::Entry entry = readEntry();

    // The home or the vehicle page gives the amount as the field then shows
    // it; the form's amount follows the field.
    const LoanCalc::AmountFinanced financed = LoanCalc::amountFinanced(entry.inputs);
    // Prices so large that the amount worked out from them cannot be shown
    // to the cent are told so; the amount field keeps what it showed.
    if (!LoanCalc::amountShowable(financed)) {
        const bool home = financed.source == LoanCalc::AmountSource::Home;
        refuseCalculation(home ? mForm->homePriceField() : mForm->vehiclePriceField(), LoanCalc::resultNoticeTitle(),
                          LoanCalc::resultNoticeText());
        return std::nullopt;
    }
    if (financed.source != LoanCalc::AmountSource::Typed) {
        mForm->setAmountFinanced(financed.amount);
        entry.inputs.amountFinanced = mForm->amountFinanced();
        entry.shown.amountFinanced = mForm->amountField()->text();
    }
    if (financed.source == LoanCalc::AmountSource::Vehicle)
        ZQ_Label_SalesTax->setText(mForm->format(financed.salesTax, false));
    return entry;
}

bool Window_Loans::refused(const LoanCalc::LoanInputs& in)
{
    switch (LoanCalc::refusal(mForm->amountFinanced(), in)) {
    case LoanCalc::Refusal::None: return false;
    case LoanCalc::Refusal::Amount: refuseCalculation(mForm->amountField()); break;
    case LoanCalc::Refusal::Rate:
        refuseCalculation(mForm->rateField(), LoanCalc::rateNoticeTitle(), LoanCalc::rateNoticeText());
        break;
    case LoanCalc::Refusal::Duration: refuseCalculation(mForm->durationField()); break;
    case LoanCalc::Refusal::DurationRange:
        refuseCalculation(mForm->durationField(), LoanCalc::durationNoticeTitle(),
                          LoanCalc::durationNoticeText(mForm->symbolsInForce()));
        break;
    }
    return true;
}

std::optional<LoanCalc::LoanResult> Window_Loans::compute(const LoanCalc::LoanInputs& in)
{
    std::optional<LoanCalc::LoanResult> calculated = LoanCalc::calculate(in);
    if (!calculated) {
        const bool amountTooLarge = !LoanCalc::withinLargestAmount(mForm->amountFinanced());
        refuseCalculation(amountTooLarge ? mForm->amountField() : mForm->rateField(), LoanCalc::resultNoticeTitle(),
                          LoanCalc::resultNoticeText());
    }
    return calculated;
}

LoanCalc::LoanResultTexts Window_Loans::showResults(const LoanCalc::LoanInputs& in, LoanCalc::LoanResult result)
{
    mResults.calculated(in, std::move(result));
    const LoanCalc::LoanResult& shown = *mResults.result();
    const NumberSymbols symbols = mForm->symbolsInForce();
    const LoanCalc::LoanResultTexts texts = LoanCalc::resultTexts(shown, symbols);
    showPaymentCaptions();
    ZQ_Label_MonthlyPayment->setText(texts.payment);
    ZQ_Label_TotalNumPayments->setText(texts.totalPayments);
    ZQ_Label_YearlyPrincipalInterest->setText(texts.yearlyPrincipalInterest);
    ZQ_Label_GrossMonthlyPayment->setText(texts.grossPayment);
    ZQ_Label_Principal->setText(texts.principal);
    ZQ_Label_FinanceCharges->setText(texts.financeCharges);
    ZQ_Label_TotalCost->setText(texts.totalCost);
    setLastPayment(texts.lastPayment);

    AmortizationList::fill(Listbox_Amortization, LoanCalc::scheduleRows(shown.schedule, symbols));
    const bool dark = IsDarkMode();
    ChartView1->display(LoanCalc::pieBreakdown(mForm->amountFinanced(), shown.financeCharges, shown.paymentsMade,
                                               shown.f, in.propertyTax, in.homeInsurance, in.pmi),
                        dark);
    ChartView2->display(shown, dark);
    return texts;
}

void Window_Loans::refuseCalculation(QLineEdit* field, const QString& title, const QString& text)
{
    clearResults();

    showPageOf(field);
    if (!title.isEmpty() && !mLoadingProfile)
        Window_Acknowledge::Show(title, text, this);
    field->setFocus(Qt::OtherFocusReason);
}

LoanResultState::Standing Window_Loans::standing() const
{
    return {mForm->entry().inputs, mForm->unreadableField().has_value()};
}

// Every 200 ms: a switch between the light and the dark appearance since
// the last tick recalculates, which redraws both charts in the new colours.
void Window_Loans::Timer_Main_Action()
{
    const int dark = IsDarkMode() ? 1 : 0;
    if (gDarkMode == -1) {
        gDarkMode = dark;
        return;
    }
    if (dark == gDarkMode)
        return;
    gDarkMode = dark;
    PushButton_Calculate->click();
}

// The schedule list's columns.
void Window_Loans::Listbox_Amortization_Open() { AmortizationList::open(Listbox_Amortization); }
