// The thirteen input fields: the money and percent text they show, the
// decimal symbol while the user types, re-formatting on leaving a field and
// on Return or Enter (a number beyond a double stays as typed), and the
// amount and rate kept in step with their fields.  No key is refused.  When
// the symbols in force change, every number the window shows is written
// again in the new ones.

#include "loans/Window_Loans.h"

#include "app/MainWindowLink.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "loans/AmortizationList.h"
#include "loans/LoanText.h"
#include "loans/calc/LoanCalculation.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

// Read at every call; texts already shown are written again when the
// symbols change (symbolsChanged below).
NumberSymbols Window_Loans::symbolsInForce() const { return MainWindowLink::instance().numberContext().symbols; }

QString Window_Loans::ZQ_Format(const BigNumber& value, bool percent) const
{
    return LoanText::format(value, percent, symbolsInForce());
}

QString Window_Loans::ZQ_Format(double value, bool percent) const
{
    return LoanText::format(value, percent, symbolsInForce());
}

BigNumber Window_Loans::ZQ_UnFormat(const QString& text) const { return LoanText::read(text, symbolsInForce()); }

void Window_Loans::bindField(QLineEdit* field)
{
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, [this, field] { field_TextChange(field); });
    connect(field, &QLineEdit::textEdited, this, [this, field] { field_TextEdited(field); });
}

bool Window_Loans::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return QWidget::eventFilter(watched, event);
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
void Window_Loans::field_TextChange(QLineEdit* field)
{
    FieldTexts& texts = mFieldTexts[field];
    if (texts.now != field->text()) {
        texts.before = texts.now;
        texts.now = field->text();
    }
    if (field == TextField_AmtFinanced)
        AmtFinanced = ZQ_UnFormat(field->text());
    else if (field == TextField_AnnInterest)
        AnnualInterestRate = ZQ_UnFormat(field->text());
}

// What the user typed (or pasted), and only that: a "." in it becomes the
// decimal symbol, until the user types the decimal symbol itself after it
// in the same number, which makes it a grouping mark again.  The text that
// was there (written by code in the user's symbols, grouping marks
// included) stays as it is.
void Window_Loans::field_TextEdited(QLineEdit* field)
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

bool Window_Loans::selectsOnFocus(const QLineEdit* field) const { return field == TextField_AmtFinanced; }

bool Window_Loans::isRateField(const QLineEdit* field) const
{
    return field == TextField_AnnInterest || field == TextField_SalesTaxRate;
}

QList<std::pair<QLineEdit*, QLabel*>> Window_Loans::captionedFields() const
{
    return {
        {TextField_AmtFinanced, Label9},   {TextField_AnnInterest, Label10},   {TextField_Duration, Label11},
        {TextField_VehiclePrice, Label16}, {TextField_TradeInAmount, Label17}, {TextField_DownPayment, Label18},
        {TextField_OwedOnTrade, Label19},  {TextField_SalesTaxRate, Label20},  {TextField_HomePrice, Label21},
        {TextField_HomeDown, Label22},     {TextField_HomePropTax, Label23},   {TextField_HomeInsurance, Label24},
        {TextField_HomePMI, Label25},
    };
}

std::optional<Window_Loans::UnreadableField> Window_Loans::unreadableField() const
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

void Window_Loans::showPageOf(const QLineEdit* field)
{
    const qsizetype page = mPages.indexOf(field->parentWidget());
    tabButton(page > 0 ? int(page) + 1 : 1)->ProcessClick();
}

void Window_Loans::field_GotFocus(QLineEdit* field)
{
    if (selectsOnFocus(field))
        field->selectAll();
}

void Window_Loans::field_LostFocus(QLineEdit* field)
{
    if (mSelectOnRelease == field)
        mSelectOnRelease = nullptr;
    if (field != TextField_Duration && !field->text().isEmpty())
        reformat(field);
}

void Window_Loans::field_KeyDown(QLineEdit* field, int key)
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
void Window_Loans::reformat(QLineEdit* field)
{
    const NumberSymbols symbols = symbolsInForce();
    if (LoanText::isTooLarge(field->text(), symbols) || LoanText::readsTwoWays(field->text(), symbols))
        return;
    if (field == TextField_AmtFinanced)
        field->setText(ZQ_Format(AmtFinanced, false));
    else if (field == TextField_AnnInterest)
        field->setText(ZQ_Format(AnnualInterestRate, true));
    else
        field->setText(ZQ_Format(ZQ_UnFormat(field->text()), isRateField(field)));
}

// ---- A change of the symbols ----

// Every field, result and schedule amount read with the symbols it was
// written in and written again in the new ones: the same values, so that a
// Calculate after the change reads what the window showed.  Texts that hold
// no number of the program's writing (a label's words, an empty field) stay
// as they are.
void Window_Loans::symbolsChanged(const NumberSymbols& before, const NumberSymbols& after)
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

    auto rewriteMoney = [&](const QString& text) {
        return LoanText::isWritten(text, LoanText::Form::Money, before)
                 ? LoanText::rewritten(text, LoanText::Form::Money, before, after)
                 : text;
    };
    for (ZQ_Label* label : resultFields()) {
        const QString text = rewriteMoney(label->Text());
        if (text != label->Text())
            label->setText(text);
    }
    if (!mLastPayment.isEmpty())
        setLastPayment(rewriteMoney(mLastPayment));
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < Listbox_Amortization->topLevelItemCount(); ++i)
        rows << Listbox_Amortization->topLevelItem(i);
    while (!rows.isEmpty()) {
        QTreeWidgetItem* row = rows.takeFirst();
        for (int column = 0; column < row->columnCount(); ++column) {
            const QString text = rewriteMoney(row->text(column));
            if (text != row->text(column))
                row->setText(column, text);
        }
        for (int i = 0; i < row->childCount(); ++i)
            rows << row->child(i);
    }
    AmortizationList::refit(Listbox_Amortization);
}
