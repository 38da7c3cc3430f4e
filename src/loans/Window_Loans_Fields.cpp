// The pages of the inputs, and a change of the symbols: every number the
// window shows written again in the new ones.

#include "loans/Window_Loans.h"

#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "loans/AmortizationList.h"
#include "loans/LoanText.h"

#include <QLineEdit>
#include <QTreeWidget>

void Window_Loans::showPageOf(const QLineEdit* field)
{
    const qsizetype page = mPages.indexOf(field->parentWidget());
    tabButton(page > 0 ? int(page) + 1 : 1)->ProcessClick();
}

// ---- A change of the symbols ----

// Every field, result and schedule amount read with the symbols it was
// written in and written again in the new ones: the same values, so that a
// Calculate after the change reads what the window showed.  Texts that hold
// no number of the program's writing (a label's words, an empty field) stay
// as they are.
void Window_Loans::symbolsChanged(const NumberSymbols& before, const NumberSymbols& after)
{
    mForm->symbolsChanged(before, after);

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
