/*
 * Checks the loan analysis block written to the tape. blockFor calculates a loan, builds the texts
 * its fields would show through shownFor, and hands them with the inputs, the result texts and the
 * sales tax to loanTapeBlock; each test compares the returned rows with exact markup. The home and
 * vehicle cases show which optional rows appear and how many there are. The name cases show that a
 * profile name cannot add line ends or tags to its row.
 */
#include "LoanTestInputs.h"
#include "loans/calc/LoanTape.h"
#include "mainwindow/tape/TapeMarkup.h"

#include <gtest/gtest.h>

using namespace LoanCalc;

namespace {

// Default symbols, which the expected rows show writing dollars with comma groups; money and
// percent format values the way the shown fields do.
const NumberSymbols kDollar;

QString money(const BigNumber& v) { return moneyText(v, kDollar); }
QString percent(const BigNumber& v) { return percentText(v, kDollar); }

// The window's texts for a loan whose inputs are `in`, as the fields show
// them after leaving them.
LoanShownTexts shownFor(const LoanInputs& in, const QString& name)
{
    // The menu texts, date and captions are fixed to a loan in months, compounded and paid
    // monthly, first paid on 3/1/24, as LoanTest::loan builds it; inputs of another shape would
    // get rows that disagree with them.
    LoanShownTexts t;
    t.loanName = name;
    t.homePrice = money(in.homePrice);
    t.homeDown = money(in.homeDown);
    t.propertyTax = money(in.propertyTax);
    t.homeInsurance = money(in.homeInsurance);
    t.pmi = money(in.pmi);
    t.vehiclePrice = money(in.vehiclePrice);
    t.tradeIn = money(in.tradeIn);
    t.vehicleDown = money(in.vehicleDown);
    t.owedOnTrade = money(in.owedOnTrade);
    t.salesTaxRate = percent(in.salesTaxRate);
    // The financed amount shown is the derived one, not in.amountFinanced, so a home price with a
    // down payment shows their difference.
    t.amountFinanced = money(amountFinanced(in).amount);
    t.annualRate = percent(in.annualRate);
    t.duration = QString::number(in.duration);
    t.durationUnit = QStringLiteral("Months");
    t.compounded = QStringLiteral("Monthly (APR)");
    t.frequency = QStringLiteral("Monthly");
    t.firstPayment = QStringLiteral("3/1/24");
    t.paymentCaption = QStringLiteral("Monthly Payment");
    t.grossPaymentCaption = QStringLiteral("Gross Monthly payment");
    return t;
}

QVector<TapeLine> blockFor(const LoanInputs& in, const QString& name = QStringLiteral("Reference"))
{
    const LoanResult r = LoanTest::calculated(in);
    // The sales tax is passed on its own, from the financed part of the result, since the vehicle
    // rows show it as a line of its own.
    return loanTapeBlock(shownFor(in, name), in, resultTexts(r, kDollar), r.financed.salesTax);
}

using LoanTest::referenceLoan;

TEST(LoanTape, ReferenceLoanBlock)
{
    EXPECT_EQ(blockFor(referenceLoan()), LoanTest::referenceTapeBlock(QStringLiteral("Reference")));
}

// With a home price, the home rows take the place of the vehicle rows, so the vehicle price set
// below is not written.
TEST(LoanTape, HomeRows)
{
    LoanInputs in = referenceLoan();
    in.homePrice = 250000;
    in.homeDown = 50000;
    in.propertyTax = 3000;
    in.homeInsurance = 1200;
    in.pmi = 600;
    in.vehiclePrice = 20000;   // left out: the home price wins
    const QVector<TapeLine> all = blockFor(in);
    // 23 rows and the last payment's, which differs from the payment.
    ASSERT_EQ(all.size(), 24);
    EXPECT_EQ(all[2].text, "<B>Home Price: </B>$250,000.00");
    EXPECT_EQ(all[3].text, "<B>Down Payment: </B>$50,000.00");
    EXPECT_EQ(all[4].text, "<B>Ann Property Tax: </B>$3,000.00");
    EXPECT_EQ(all[5].text, "<B>Ann Insurance Prem: </B>$1,200.00");
    EXPECT_EQ(all[6].text, "<B>Ann PMI Premium: </B>$600.00");
    // Gross payment is the payment plus a twelfth of the yearly home costs: 1,199.10 + (3,000 +
    // 1,200 + 600) / 12 = 1,199.10 + 400 = 1,599.10.
    EXPECT_EQ(all[7].text, "<B>Gross Monthly payment: </B>$1,599.10");
    // 250,000 price less 50,000 down gives the 200,000 financed.
    EXPECT_EQ(all[8].text, "<B>Amount Financed: </B>$200,000.00");

    // Zeroing the down payment and the three yearly costs drops their four rows, 24 to 20, so the
    // gross payment follows the price directly.
    in.homeDown = in.propertyTax = in.homeInsurance = in.pmi = 0;
    in.amountFinanced = 250000;
    const QVector<TapeLine> priceOnly = blockFor(in);
    ASSERT_EQ(priceOnly.size(), 20);
    EXPECT_EQ(priceOnly[2].text, "<B>Home Price: </B>$250,000.00");
    EXPECT_TRUE(priceOnly[3].text.startsWith("<B>Gross Monthly payment: </B>$"));
}

// Sales tax is 6 % of the price less the trade in: 6 % of 15,000 is 900. Financed is 20,000 −
// 5,000 − 1,000 + 2,000 owed + 900 tax = 16,900.
TEST(LoanTape, VehicleRows)
{
    LoanInputs in = referenceLoan();
    in.vehiclePrice = 20000;
    in.tradeIn = 5000;
    in.salesTaxRate = 6;
    in.owedOnTrade = 2000;
    in.vehicleDown = 1000;
    const QVector<TapeLine> all = blockFor(in);
    ASSERT_EQ(all.size(), 23);
    EXPECT_EQ(all[2].text, "<B>Vehicle Price: </B>$20,000.00");
    EXPECT_EQ(all[3].text, "<B>Trade in Amount: </B>$5,000.00");
    EXPECT_EQ(all[4].text, "<B>Down Payment: </B>$1,000.00");
    EXPECT_EQ(all[5].text, "<B>Owed on Trade: </B>$2,000.00");
    EXPECT_EQ(all[6].text, "<B>6.0000% Sales Tax: </B>$900.00");
    EXPECT_EQ(all[7].text, "<B>Amount Financed: </B>$16,900.00");

    // A zero tax rate drops the tax row, 23 to 22, and the financed amount loses the 900.
    in.salesTaxRate = 0;
    const QVector<TapeLine> untaxed = blockFor(in);
    ASSERT_EQ(untaxed.size(), 22);
    EXPECT_EQ(untaxed[6].text, "<B>Amount Financed: </B>$16,000.00");
}

TEST(LoanTape, NoProfileLeavesTheLabelAlone)
{
    // An empty name still writes the label, with nothing after it.
    EXPECT_EQ(blockFor(referenceLoan(), QString())[1].text, "<B>Loan Name: </B>");
}

TEST(LoanTape, ProfileNameCannotSplitTheRowOrChangeItsLook)
{
    // Holds CR, LF and U+2028 line ends, tag-like text and a closing bold tag in mixed case.
    const QString name = QStringLiteral("Car\r\nloan<RC1> <b>big</B>\u2028end");
    const QString row = blockFor(referenceLoan(), name)[1].text;
    EXPECT_FALSE(row.contains(QLatin1Char('\n')));
    EXPECT_FALSE(row.contains(QLatin1Char('\r')));
    const TapeMarkup::Row parsed = TapeMarkup::parse(QStringLiteral("<RC0>") + row);
    EXPECT_EQ(parsed.colour, TapeMarkup::TagColour::Ordinary);
    ASSERT_EQ(parsed.pieces.size(), 3);   // "", the bold label, the name
    // Each line end becomes one space, so CR LF gives two, and the '<' of every tag-like sequence
    // becomes U+2039, so the parser finds no tags past the label.
    EXPECT_EQ(parsed.pieces[2], QStringLiteral("Car  loan\u2039RC1> \u2039b>big\u2039/B> end"));
}

TEST(LoanTape, TapeSafeLeavesOrdinaryTextAlone)
{
    // A '<' that does not start a tag-like sequence, '&' and a trailing dash are all kept, so
    // ordinary names read as typed.
    EXPECT_EQ(tapeSafe(QStringLiteral("House <2024> & a<b")), QStringLiteral("House <2024> & a<b"));
    EXPECT_EQ(tapeSafe(QStringLiteral("Boat -")), QStringLiteral("Boat -"));
}

}   // namespace
