/*
 * Builds the loan's block of tape lines from the texts the window shows, the input values that
 * decide which optional rows appear, and the result texts. Each row is a bold label and a value;
 * the free-typed loan name alone passes through tapeSafe, so it stays on one line and cannot read
 * as tape markup.
 */
#include "loans/calc/LoanTape.h"

#include <QRegularExpression>

namespace LoanCalc {

QString tapeSafe(const QString& text)
{
    // Each line-ending character (newline, carriage return, vertical tab, form feed, U+0085, and
    // the line and paragraph separators) becomes a space, so a name keeps to its one row.
    QString safe = text;
    for (QChar& c : safe) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    // A "<" followed by "B>", "/B>" or "RC", in any case, becomes a single left angle quote; the
    // lookahead leaves the following characters as they are, so a name such as "<b>x" shows as
    // text and does not turn bold on.
    static const QRegularExpression markup(QStringLiteral("<(?=/?B>|RC)"), QRegularExpression::CaseInsensitiveOption);
    safe.replace(markup, QStringLiteral("\u2039"));
    return safe;
}

QVector<TapeLine> loanTapeBlock(const LoanShownTexts& shown, const LoanInputs& values, const LoanResultTexts& results,
                                const BigNumber& salesTax)
{
    QVector<TapeLine> rows;
    auto row = [&rows](const QString& label, const QString& value) {
        // The colon and space sit inside the bold tags; the second part is left empty, and only
        // the heading line sets one.
        rows.push_back({QStringLiteral("<B>") + label + QStringLiteral(": </B>") + value, QString()});
    };
    auto blank = [&rows] { rows.push_back({}); };

    rows.push_back({QStringLiteral("<B>Loan Analysis...</B>"), QStringLiteral("Blue")});
    row(QStringLiteral("Loan Name"), tapeSafe(shown.loanName));
    // The home rows need a home price above 0, as the amount financed does; a value of 0 leaves
    // out its optional row, while the gross payment row is always shown in the home block.
    if (values.homePrice > 0) {
        row(QStringLiteral("Home Price"), shown.homePrice);
        if (values.homeDown != 0)
            row(QStringLiteral("Down Payment"), shown.homeDown);
        if (values.propertyTax != 0)
            row(QStringLiteral("Ann Property Tax"), shown.propertyTax);
        if (values.homeInsurance != 0)
            row(QStringLiteral("Ann Insurance Prem"), shown.homeInsurance);
        if (values.pmi != 0)
            row(QStringLiteral("Ann PMI Premium"), shown.pmi);
        row(shown.grossPaymentCaption, results.grossPayment);
    } else if (values.vehiclePrice != 0) {
        row(QStringLiteral("Vehicle Price"), shown.vehiclePrice);
        if (values.tradeIn != 0)
            row(QStringLiteral("Trade in Amount"), shown.tradeIn);
        if (values.vehicleDown != 0)
            row(QStringLiteral("Down Payment"), shown.vehicleDown);
        if (values.owedOnTrade != 0)
            row(QStringLiteral("Owed on Trade"), shown.owedOnTrade);
        // The sales tax is tested on its value in cents, as passed in, while the row shows the
        // result text.
        if (salesTax != 0)
            row(shown.salesTaxRate + QStringLiteral(" Sales Tax"), results.salesTax);
    }
    row(QStringLiteral("Amount Financed"), shown.amountFinanced);
    row(QStringLiteral("Annual Interest"), shown.annualRate);
    row(QStringLiteral("Duration"), shown.duration + QLatin1Char(' ') + shown.durationUnit);
    row(QStringLiteral("Compounded"), shown.compounded);
    row(QStringLiteral("Frequency"), shown.frequency);
    row(QStringLiteral("First Payment Date"), shown.firstPayment);
    // Blank rows split the inputs, the payment figures and the totals, and a final one ends the
    // block.
    blank();
    row(shown.paymentCaption, results.payment);
    // The text is empty unless the last payment differs from the payment by more than a cent.
    if (!results.lastPayment.isEmpty())
        row(lastPaymentCaption(), results.lastPayment);
    row(QStringLiteral("Total # Payments"), results.totalPayments);
    row(QStringLiteral("Yearly Prin + Int"), results.yearlyPrincipalInterest);
    blank();
    row(QStringLiteral("Principal Amount"), results.principal);
    row(QStringLiteral("Finance Charges"), results.financeCharges);
    row(QStringLiteral("Total Cost"), results.totalCost);
    blank();
    return rows;
}

}   // namespace LoanCalc
