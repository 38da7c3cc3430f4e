// The loan form: its controls on the General, Vehicle and Home pages, the
// fields' text as the user types and leaves them, reading the loan, and
// writing a blank loan, a stored profile or the symbols now in force.

#include "loans/LoanForm.h"

#include "app/MainWindowLink.h"
#include "controls/ControlMaker.h"
#include "datefield/DatePicker.h"
#include "loans/LoanOptions.h"
#include "loans/LoanText.h"
#include "loans/calc/LoanCalculation.h"
#include "loans/profiles/LoanDate.h"
#include "loans/profiles/LoanProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int L = EdgeLocks::LockLeft;
constexpr int T = EdgeLocks::LockTop;
constexpr int R = EdgeLocks::LockRight;
constexpr int kFieldLeft = 208;

void fill(QComboBox* menu, const QStringList& items, int selected)
{
    menu->addItems(items);
    menu->setCurrentIndex(selected);
}

}   // namespace

// ---- The controls ----

LoanForm::LoanForm(QWidget* window, ControlMaker& make, QWidget* general, QWidget* vehicle, QWidget* home)
    : QObject(window), mMake(make)
{
    Label15 = newLabel(general, "Label15", 16, 252, 133, QStringLiteral("First Payment Date"));
    Label14 = newLabel(general, "Label14", 16, 227, 133, QStringLiteral("Frequency"));
    Label9 = newLabel(general, "Label9", 16, 127, 133, QStringLiteral("Amount Financed"));
    TextField_AmtFinanced = newField(general, "TextField_AmtFinanced", 127);
    Label10 = newLabel(general, "Label10", 16, 152, 133, QStringLiteral("Annual Interest"));
    TextField_AnnInterest = newField(general, "TextField_AnnInterest", 152);
    Label11 = newLabel(general, "Label11", 16, 177, 133, QStringLiteral("Duration of Loan"));
    TextField_Duration = newField(general, "TextField_Duration", 177, 35);
    make.lock(TextField_Duration, L | T);
    Label12 = newLabel(general, "Label12", 16, 202, 133, QStringLiteral("Compounded"));
    TextField_SalesTaxRate = newField(vehicle, "TextField_SalesTaxRate", 197);
    Label20 = newLabel(vehicle, "Label20", 16, 197, 171, QStringLiteral("Sales Tax Rate"));
    TextField_OwedOnTrade = newField(vehicle, "TextField_OwedOnTrade", 172);
    Label19 = newLabel(vehicle, "Label19", 16, 172, 171, QStringLiteral("Owed on Trade"));
    TextField_DownPayment = newField(vehicle, "TextField_DownPayment", 147);
    Label18 = newLabel(vehicle, "Label18", 16, 147, 171, QStringLiteral("Down Payment"));
    TextField_TradeInAmount = newField(vehicle, "TextField_TradeInAmount", 122);
    Label17 = newLabel(vehicle, "Label17", 16, 122, 171, QStringLiteral("Trade in Amount"));
    TextField_VehiclePrice = newField(vehicle, "TextField_VehiclePrice", 97);
    Label16 = newLabel(vehicle, "Label16", 16, 97, 171, QStringLiteral("Vehicle Price (Before Tax)"));
    TextField_HomePMI = newField(home, "TextField_HomePMI", 197);
    Label25 = newLabel(home, "Label25", 16, 197, 164, QStringLiteral("Annual PMI premium"));
    TextField_HomeInsurance = newField(home, "TextField_HomeInsurance", 172);
    Label24 = newLabel(home, "Label24", 16, 172, 164, QStringLiteral("Annual Insurance Premium"));
    TextField_HomePropTax = newField(home, "TextField_HomePropTax", 147);
    Label23 = newLabel(home, "Label23", 16, 147, 164, QStringLiteral("Annual Property Tax"));
    TextField_HomeDown = newField(home, "TextField_HomeDown", 122);
    Label22 = newLabel(home, "Label22", 16, 122, 164, QStringLiteral("Down Payment"));
    TextField_HomePrice = newField(home, "TextField_HomePrice", 97);
    Label21 = newLabel(home, "Label21", 16, 97, 164, QStringLiteral("Home Price"));

    CheckBox_Locked = make.control<QCheckBox>(general, "CheckBox_Locked", {16, 90, 84, 20}, QStringLiteral("Locked"));
    make.lock(CheckBox_Locked, L | T);
    connect(CheckBox_Locked, &QCheckBox::clicked, this, &LoanForm::lockClicked);

    PopupMenu_Compounded = newPopup(general, "PopupMenu_Compounded", 208, 202, 148);
    PopupMenu_Duration = newPopup(general, "PopupMenu_Duration", 248, 177, 108);
    PopupMenu_Frequency = newPopup(general, "PopupMenu_Frequency", 208, 227, 148);
    connect(PopupMenu_Frequency, &QComboBox::currentIndexChanged, this, &LoanForm::frequencyChanged);

    DatePicker1 = make.control<DatePicker>(general, "DatePicker1", {208, 252, 148, 22});
    make.lock(DatePicker1, L | T | R);
    DatePicker1->setFormat(QString());
    DatePicker1->setShortCuts(false);
    DatePicker1->setEnabled(false);
}

QLabel* LoanForm::newLabel(QWidget* parent, const char* name, int left, int top, int width, const QString& text)
{
    auto* l = mMake.label(parent, name, {left, top, width, 22}, text);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    ControlLooks::setTextColor(l, ControlLooks::rgb(0x000000));
    return l;
}

QLineEdit* LoanForm::newField(QWidget* parent, const char* name, int top, int width)
{
    auto* f = mMake.control<QLineEdit>(parent, name, {kFieldLeft, top, width, 22});
    mMake.lock(f, L | T | R);
    f->setEnabled(false);
    f->installEventFilter(this);
    connect(f, &QLineEdit::textChanged, this, [this, f] { field_TextChange(f); });
    connect(f, &QLineEdit::textEdited, this, [this, f] { field_TextEdited(f); });
    return f;
}

QComboBox* LoanForm::newPopup(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* m = mMake.control<QComboBox>(parent, name, {left, top, width, 22});
    mMake.lock(m, L | T | R);
    m->setEnabled(false);
    return m;
}

void LoanForm::Open()
{
    fill(PopupMenu_Compounded, LoanOptions::compoundedItems(), LoanOptions::kDefaultCompounded);
    fill(PopupMenu_Duration, LoanOptions::durationItems(), LoanOptions::kDefaultDuration);
    fill(PopupMenu_Frequency, LoanOptions::frequencyItems(), LoanOptions::kDefaultFrequency);
}

QList<QLineEdit*> LoanForm::inputFields() const
{
    return {TextField_AmtFinanced, TextField_AnnInterest,   TextField_DownPayment,  TextField_Duration,
            TextField_HomeDown,    TextField_HomeInsurance, TextField_HomePMI,      TextField_HomePrice,
            TextField_HomePropTax, TextField_OwedOnTrade,   TextField_SalesTaxRate, TextField_TradeInAmount,
            TextField_VehiclePrice};
}

QList<QWidget*> LoanForm::focusChain() const
{
    return {
        CheckBox_Locked,         TextField_AmtFinanced,   TextField_AnnInterest, TextField_Duration,
        PopupMenu_Duration,      PopupMenu_Compounded,    PopupMenu_Frequency,   DatePicker1,
        TextField_VehiclePrice,  TextField_TradeInAmount, TextField_DownPayment, TextField_OwedOnTrade,
        TextField_SalesTaxRate,  TextField_HomePrice,     TextField_HomeDown,    TextField_HomePropTax,
        TextField_HomeInsurance, TextField_HomePMI,
    };
}

int LoanForm::frequencyIndex() const { return PopupMenu_Frequency->currentIndex(); }

bool LoanForm::locked() const { return CheckBox_Locked->isChecked(); }

void LoanForm::closeCalendar() { DatePicker1->CloseCalendar(); }

// ---- Money and percent text ----

// Read at every call; texts already shown are written again when the
// symbols change (symbolsChanged below).
NumberSymbols LoanForm::symbolsInForce() const { return MainWindowLink::instance().numberContext().symbols; }

QString LoanForm::format(const BigNumber& value, bool percent) const
{
    return LoanText::format(value, percent, symbolsInForce());
}

QString LoanForm::format(double value, bool percent) const
{
    return LoanText::format(value, percent, symbolsInForce());
}

BigNumber LoanForm::read(const QString& text) const { return LoanText::read(text, symbolsInForce()); }

// ---- The loan ----

// Every loan input as its field, menu or box holds it, with the texts the
// tape shows: what the calculation, the profile save, the tape block and
// the report work from.
LoanForm::Entry LoanForm::entry() const
{
    auto value = [this](const QLineEdit* field) { return read(field->text()); };
    Entry entry;
    entry.locked = CheckBox_Locked->isChecked();

    LoanCalc::LoanInputs& in = entry.inputs;
    in.amountFinanced = mAmountFinanced;
    in.annualRate = mAnnualRate;
    in.duration = value(TextField_Duration).nearestDouble();
    in.durationIndex = PopupMenu_Duration->currentIndex();
    in.frequencyIndex = PopupMenu_Frequency->currentIndex();
    in.compoundedIndex = PopupMenu_Compounded->currentIndex();
    in.firstPayment = DatePicker1->DateValue().toQDate();
    in.vehiclePrice = value(TextField_VehiclePrice);
    in.tradeIn = value(TextField_TradeInAmount);
    in.salesTaxRate = value(TextField_SalesTaxRate);
    in.owedOnTrade = value(TextField_OwedOnTrade);
    in.vehicleDown = value(TextField_DownPayment);
    in.homePrice = value(TextField_HomePrice);
    in.homeDown = value(TextField_HomeDown);
    in.propertyTax = value(TextField_HomePropTax);
    in.homeInsurance = value(TextField_HomeInsurance);
    in.pmi = value(TextField_HomePMI);

    LoanCalc::LoanShownTexts& shown = entry.shown;
    shown.homePrice = TextField_HomePrice->text();
    shown.homeDown = TextField_HomeDown->text();
    shown.propertyTax = TextField_HomePropTax->text();
    shown.homeInsurance = TextField_HomeInsurance->text();
    shown.pmi = TextField_HomePMI->text();
    shown.vehiclePrice = TextField_VehiclePrice->text();
    shown.tradeIn = TextField_TradeInAmount->text();
    shown.vehicleDown = TextField_DownPayment->text();
    shown.owedOnTrade = TextField_OwedOnTrade->text();
    shown.salesTaxRate = TextField_SalesTaxRate->text();
    shown.amountFinanced = TextField_AmtFinanced->text();
    shown.annualRate = TextField_AnnInterest->text();
    shown.duration = TextField_Duration->text();
    shown.durationUnit = PopupMenu_Duration->currentText();
    shown.compounded = PopupMenu_Compounded->currentText();
    shown.frequency = PopupMenu_Frequency->currentText();
    shown.firstPayment = DatePicker1->Text();
    // The captions of the frequency chosen, which the results of this
    // calculation are shown under.
    shown.paymentCaption = LoanOptions::paymentCaption(shown.frequency);
    shown.grossPaymentCaption = LoanOptions::grossPaymentCaption(shown.frequency);
    return entry;
}

void LoanForm::setAmountFinanced(const BigNumber& amount) { TextField_AmtFinanced->setText(format(amount, false)); }

void LoanForm::endTyping(QWidget* focus)
{
    if (auto* field = qobject_cast<QLineEdit*>(focus); field && inputFields().contains(field))
        field_LostFocus(field);
    DatePicker1->endTyping();
}

void LoanForm::setEnabled(bool b)
{
    const QList<QWidget*> inputs = {
        TextField_AmtFinanced,   TextField_AnnInterest, PopupMenu_Duration,    PopupMenu_Compounded,
        TextField_Duration,      PopupMenu_Frequency,   DatePicker1,           TextField_VehiclePrice,
        TextField_TradeInAmount, TextField_DownPayment, TextField_OwedOnTrade, TextField_SalesTaxRate,
        TextField_HomePrice,     TextField_HomeDown,    TextField_HomePropTax, TextField_HomeInsurance,
        TextField_HomePMI,
    };
    for (QWidget* input : inputs)
        input->setEnabled(b);
}

void LoanForm::clear()
{
    mAmountFinanced = 0;
    mAnnualRate = 0;
    for (QLineEdit* field : inputFields())
        field->setText(QString());
    PopupMenu_Compounded->setCurrentIndex(LoanOptions::kDefaultCompounded);
    PopupMenu_Duration->setCurrentIndex(LoanOptions::kDefaultDuration);
    PopupMenu_Frequency->setCurrentIndex(LoanOptions::kDefaultFrequency);
    DatePicker1->setDateValue(Date::now());
}

void LoanForm::showProfile(const LoanProfile& p)
{
    CheckBox_Locked->setChecked(p.isLocked());
    TextField_AmtFinanced->setText(format(p.amountFinanced, false));
    TextField_AnnInterest->setText(format(p.interestRate, true));
    TextField_Duration->setText(LoanCalc::durationText(p.duration, symbolsInForce()));
    PopupMenu_Duration->setCurrentIndex(p.durationTypeItem());
    PopupMenu_Frequency->setCurrentIndex(p.frequencyItem());
    const QDate first = LoanDate::parse(p.firstPaymentDate, Date::now().year());
    if (first.isValid())
        DatePicker1->setDateValue(Date(first.year(), first.month(), first.day()));
    PopupMenu_Compounded->setCurrentIndex(p.compoundedItem());
    TextField_VehiclePrice->setText(format(p.vehiclePrice, false));
    TextField_TradeInAmount->setText(format(p.tradeInAmt, false));
    TextField_DownPayment->setText(format(p.carDownPayment, false));
    TextField_OwedOnTrade->setText(format(p.owedOnTrade, false));
    TextField_SalesTaxRate->setText(format(p.salesTaxRate, true));
    TextField_HomePrice->setText(format(p.homePrice, false));
    TextField_HomeDown->setText(format(p.homeDownPayment, false));
    TextField_HomePropTax->setText(format(p.propertyTax, false));
    TextField_HomeInsurance->setText(format(p.homeInsurance, false));
    TextField_HomePMI->setText(format(p.pmi, false));

    // What the fields' own signals would have done, done for every load.
    field_TextChange(TextField_AmtFinanced);
    field_TextChange(TextField_AnnInterest);
}

// ---- The fields ----

bool LoanForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        field_GotFocus(field);
        // The click that brings the focus places the caret as it ends; the
        // text is selected once it has (see MouseButtonRelease).
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && selectsOnFocus(field))
            mSelectOnRelease = field;
        break;
    case QEvent::MouseButtonRelease:
        // Only the click that brought the focus selects the whole text, and
        // only when it did not drag a selection of its own; later clicks,
        // double clicks and drags select as usual.
        if (mSelectOnRelease == field) {
            mSelectOnRelease = nullptr;
            if (!field->hasSelectedText())
                field->selectAll();
        }
        break;
    case QEvent::FocusOut: {
        // A menu over the field or another window in front does not take
        // the field away from the user.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            field_LostFocus(field);
        break;
    }
    case QEvent::KeyPress: field_KeyDown(field, static_cast<QKeyEvent*>(event)->key()); break;
    default: break;
    }
    // Every key goes on to the field: Return and Enter then reach the window,
    // which pushes Calculate.
    return false;
}

// Every change of the text, typed or written by code.
void LoanForm::field_TextChange(QLineEdit* field)
{
    FieldTexts& texts = mFieldTexts[field];
    if (texts.now != field->text()) {
        texts.before = texts.now;
        texts.now = field->text();
    }
    if (field == TextField_AmtFinanced)
        mAmountFinanced = read(field->text());
    else if (field == TextField_AnnInterest)
        mAnnualRate = read(field->text());
}

// What the user typed (or pasted), and only that: a "." in it becomes the
// decimal symbol, until the user types the decimal symbol itself after it
// in the same number, which makes it a grouping mark again.  The text that
// was there (written by code in the user's symbols, grouping marks
// included) stays as it is.
void LoanForm::field_TextEdited(QLineEdit* field)
{
    const QString text = field->text();
    // The text before the edit, whichever of the two signals came first.
    const FieldTexts& texts = mFieldTexts[field];
    const QString& before = texts.now == text ? texts.before : texts.now;
    // The points typed earlier count while the text is the one they were
    // typed into (code that writes the field writes none).
    const QList<qsizetype> points = texts.pointsIn == before ? texts.typedPoints : QList<qsizetype>();
    const LoanText::Typed typed = LoanText::typed(before, text, field->cursorPosition(), symbolsInForce(), points);
    if (typed.text != text) {
        field->setText(typed.text);
        field->setCursorPosition(typed.cursor);
    }
    FieldTexts& now = mFieldTexts[field];
    now.typedPoints = typed.typedPoints;
    now.pointsIn = typed.text;
}

bool LoanForm::selectsOnFocus(const QLineEdit* field) const { return field == TextField_AmtFinanced; }

bool LoanForm::isRateField(const QLineEdit* field) const
{
    return field == TextField_AnnInterest || field == TextField_SalesTaxRate;
}

QList<std::pair<QLineEdit*, QLabel*>> LoanForm::captionedFields() const
{
    return {
        {TextField_AmtFinanced, Label9},   {TextField_AnnInterest, Label10},   {TextField_Duration, Label11},
        {TextField_VehiclePrice, Label16}, {TextField_TradeInAmount, Label17}, {TextField_DownPayment, Label18},
        {TextField_OwedOnTrade, Label19},  {TextField_SalesTaxRate, Label20},  {TextField_HomePrice, Label21},
        {TextField_HomeDown, Label22},     {TextField_HomePropTax, Label23},   {TextField_HomeInsurance, Label24},
        {TextField_HomePMI, Label25},
    };
}

std::optional<LoanForm::UnreadableField> LoanForm::unreadableField() const
{
    const NumberSymbols symbols = symbolsInForce();
    for (const auto& [field, caption] : captionedFields()) {
        if (LoanText::isTooLarge(field->text(), symbols))
            return UnreadableField{field, LoanCalc::tooLargeNoticeTitle(),
                                   LoanCalc::tooLargeNoticeText(caption->text())};
        if (LoanText::readsTwoWays(field->text(), symbols))
            return UnreadableField{field, LoanText::twoWaysNoticeTitle(),
                                   LoanText::twoWaysNoticeText(caption->text(), symbols)};
    }
    return std::nullopt;
}

void LoanForm::field_GotFocus(QLineEdit* field)
{
    if (selectsOnFocus(field))
        field->selectAll();
}

void LoanForm::field_LostFocus(QLineEdit* field)
{
    if (mSelectOnRelease == field)
        mSelectOnRelease = nullptr;
    if (field != TextField_Duration && !field->text().isEmpty())
        reformat(field);
}

void LoanForm::field_KeyDown(QLineEdit* field, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (field != TextField_Duration)
        reformat(field);
    field->selectAll();
}

// The field's text as money or percent text of the value it holds.  A
// number beyond a double, or one that reads as two numbers, keeps the text
// as typed, for Calculate to refuse by name rather than to calculate with
// another number.
void LoanForm::reformat(QLineEdit* field)
{
    const NumberSymbols symbols = symbolsInForce();
    if (LoanText::isTooLarge(field->text(), symbols) || LoanText::readsTwoWays(field->text(), symbols))
        return;
    if (field == TextField_AmtFinanced)
        field->setText(format(mAmountFinanced, false));
    else if (field == TextField_AnnInterest)
        field->setText(format(mAnnualRate, true));
    else
        field->setText(format(read(field->text()), isRateField(field)));
}

// Every field read with the symbols it was written in and written again in
// the new ones: the same values, so that a Calculate after the change reads
// what the form showed.  An empty field stays as it is.
void LoanForm::symbolsChanged(const NumberSymbols& before, const NumberSymbols& after)
{
    mSelectOnRelease = nullptr;
    for (QLineEdit* field : inputFields()) {
        const LoanText::Form form = field == TextField_Duration ? LoanText::Form::Plain
                                  : isRateField(field)          ? LoanText::Form::Percent
                                                                : LoanText::Form::Money;
        const QString text = LoanText::rewritten(field->text(), form, before, after);
        if (text != field->text())
            field->setText(text);
    }
}
