// What the loan window shows and prints belongs together, in the window
// driven offscreen: a printed report never pairs the inputs with results
// of other inputs, a payment caption names the frequency its figure was
// worked out for, Clear leaves no chart behind, the slices of the pie
// pulled out stay so through a refused Calculate, and an amount typed with
// grouping marks the European way reads as typed, or not at all.

#include "LoanControls.h"
#include "loans/Window_Loans.h"

#include "LoanWindowTest.h"
#include "PdfText.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "controls/ZQ_Label.h"
#include "controls/charts/LineChartView.h"
#include "controls/charts/PieChartView.h"
#include "datefield/DatePicker.h"
#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"
#include "mainwindow/tape/TapeList.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using WindowTestKit::control;

namespace {

class LoanShown : public LoanWindowTest {
protected:
    void calculate() { QTest::mouseClick(control<QPushButton>(w, "PushButton_Calculate"), Qt::LeftButton); }

    // 200,000 at 6 % over 360 months, paid and compounded monthly, the
    // first payment on 3/1/24, calculated: $1,199.10 a month.
    void calculateReferenceLoan()
    {
        calculateMonthlyLoan(QStringLiteral("200000"), QStringLiteral("6"), QStringLiteral("360"));
        ASSERT_EQ(payment(), "$1,199.10");
        ASSERT_EQ(caption(), "Monthly Payment");
    }

    QString payment() const { return control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(); }
    QString caption() const { return control<QLabel>(w, "Label_Payment")->text(); }
    QString grossCaption() const { return control<QLabel>(w, "Label_GrossPayment")->text(); }
    const PieChartView* pie() const { return control<LoanPieChart>(w, "ChartView1")->view(); }
    const LineChartView* line() const { return control<LoanLineChart>(w, "ChartView2")->view(); }


    // The tape's text from row `from` on.
    QString tapeFrom(qsizetype from) const { return tape->rows().mid(from).join(QLatin1Char('\n')); }

    // Clicks slice `index` of the pie on its page, which pulls it out or
    // pushes it in.
    void clickSlice(int index)
    {
        QTest::mouseClick(LoanControls::tab(w, 5), Qt::LeftButton);
        PieChartView* view = control<LoanPieChart>(w, "ChartView1")->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window(), TestEnv::kPatienceMs));
        QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {},
                          view->mapTo(view->window(), view->slicePoint(index)));
    }

    QList<bool> slicesDrawnOut() const
    {
        QList<bool> out;
        for (int i = 0; i < pie()->sliceCount(); ++i)
            out << pie()->isSliceDrawnSelected(i);
        return out;
    }
};

struct ChangeRow {
    const char* name;
    std::function<void()> change;   // done after the reference loan's Calculate
    const char* shownBefore;        // the payment and its caption before the print
    const char* printed;            // the lines the report holds
    const char* caption;            // and the window after it
    const char* payment;
    bool taped;   // the print calculated the loan first, as Calculate does
};

// After any change of the loan, the report holds the inputs the window
// shows with the results worked out from them: the print calculates the
// changed loan first, as Calculate does (so the window, the tape and the
// stored profile agree with the paper); an unchanged loan prints as shown.
TEST_F(LoanShown, APrintedReportPairsTheInputsWithTheirOwnResults)
{
    ASSERT_TRUE(PdfText::toolsAvailable());
    auto menu = [this](const char* name, int index) {
        return [this, name, index] { control<QComboBox>(w, name)->setCurrentIndex(index); };
    };
    const ChangeRow rows[] = {
        {"rate 6 to 9", [this] { typeInto(control<QLineEdit>(w, "TextField_AnnInterest"), QStringLiteral("9")); },
         "Monthly Payment $1,199.10", "Annual Interest:  9.0000%|Monthly Payment:  $1,609.25", "Monthly Payment",
         "$1,609.25", true},
        {"frequency to weekly", menu("PopupMenu_Frequency", 0), "Monthly Payment $1,199.10",
         "Frequency:  Weekly|Weekly Payment:  $276.19|Total Numer of Payments:  1560", "Weekly Payment", "$276.19",
         true},
        {"compounded daily", menu("PopupMenu_Compounded", 0), "Monthly Payment $1,199.10",
         "Compounded:  Daily|Monthly Payment:  $1,200.97", "Monthly Payment", "$1,200.97", true},
        {"first payment a year later",
         [this] { control<DatePicker>(w, "DatePicker1")->setDateValue(Date(2025, 3, 1)); }, "Monthly Payment $1,199.10",
         "3/1/25|Monthly Payment:  $1,199.10|04/2025", "Monthly Payment", "$1,199.10", true},
        {"nothing changed", [] {}, "Monthly Payment $1,199.10", "Annual Interest:  6.0000%|Monthly Payment:  $1,199.10",
         "Monthly Payment", "$1,199.10", false},
        {"cleared", [this] { QTest::mouseClick(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Clear"), Qt::LeftButton); },
         "Monthly Payment ", "Loan Name:  Working loan|Monthly Payment:", "Monthly Payment", "", false},
    };
    for (const ChangeRow& r : rows) {
        SCOPED_TRACE(r.name);
        calculateReferenceLoan();
        const qsizetype taped = tape->rows().size();
        r.change();
        EXPECT_EQ(caption() + QLatin1Char(' ') + payment(), QString::fromLatin1(r.shownBefore));

        const QString report = printedReport(QStringLiteral("loan_shown_report"));
        const QStringList pages = report.split(QLatin1Char('\f'));
        ASSERT_GE(pages.size(), 2) << report.toStdString();
        // pdftotext lays each label and its value out on one line.
        const QString page1 = pages.at(0).simplified();
        for (const QString& line : QString::fromLatin1(r.printed).split(QLatin1Char('|')))
            EXPECT_TRUE(report.simplified().contains(line.simplified())) << line.toStdString() << "\n"
                                                                         << report.toStdString();
        if (qstrcmp(r.payment, "$1,199.10") != 0) {
            EXPECT_FALSE(report.contains(QStringLiteral("1,199.10"))) << report.toStdString();
        }
        EXPECT_EQ(caption(), QString::fromLatin1(r.caption));
        EXPECT_EQ(payment(), QString::fromLatin1(r.payment));
        EXPECT_EQ(tape->rows().size() > taped, r.taped);
        if (r.taped) {
            EXPECT_TRUE(tapeFrom(taped).contains(QString::fromLatin1(r.caption))) << tapeFrom(taped).toStdString();
            EXPECT_TRUE(tapeFrom(taped).contains(QString::fromLatin1(r.payment))) << tapeFrom(taped).toStdString();
        }
        const bool blank = QString::fromLatin1(r.payment).isEmpty();
        // Cleared, the charts are empty as the window shows them, and the
        // schedule page has no amount.
        EXPECT_EQ(pie()->sliceCount() == 0, blank);
        EXPECT_EQ(line()->seriesCount() == 0, blank);
        EXPECT_EQ(pages.at(1).contains(QLatin1Char('$')), !blank) << pages.at(1).toStdString();
        if (blank) {
            EXPECT_FALSE(page1.contains(QLatin1Char('$'))) << page1.toStdString();
        }
    }
}

struct TypingRow {
    const char* field;   // typed into and left focused: Print is clicked at once
    const char* typed;
    const char* shown;     // the field's text after the print
    const char* printed;   // the report's line, the tape's when the print calculated
    bool taped;
};

// Print clicked while the user still types in a field writes the field in
// its form first, as leaving it does: the window, the tape and the paper
// show "9.0000%", never the bare "9" typed, whether the print calculated
// a changed loan or printed an unchanged one.
TEST_F(LoanShown, APrintClickedWhileTypingWritesTheFieldInItsForm)
{
    ASSERT_TRUE(PdfText::toolsAvailable());
    const TypingRow rows[] = {
        {"TextField_AnnInterest", "9", "9.0000%", "Annual Interest: 9.0000%", true},
        {"TextField_AmtFinanced", "200000", "$200,000.00", "Amount Financed: $200,000.00", false},
    };
    for (const TypingRow& r : rows) {
        SCOPED_TRACE(r.typed);
        calculateReferenceLoan();
        const qsizetype taped = tape->rows().size();
        QLineEdit* field = control<QLineEdit>(w, r.field);
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, TestEnv::kPatienceMs));
        field->selectAll();
        typeCharacters(field, QString::fromLatin1(r.typed));

        const QString page1 = printedReport(QStringLiteral("loan_shown_typing")).section(QLatin1Char('\f'), 0, 0);
        EXPECT_EQ(field->text(), QString::fromUtf8(r.shown));
        EXPECT_TRUE(page1.simplified().contains(QString::fromLatin1(r.printed))) << page1.toStdString();
        EXPECT_EQ(tape->rows().size() > taped, r.taped);
        if (r.taped) {
            EXPECT_TRUE(tapeFrom(taped).contains(QString::fromUtf8(r.shown))) << tapeFrom(taped).toStdString();
        }
    }
}

// A change that Calculate refuses is not printed: the refusal tells why,
// and no paper pairs the refused inputs with the figures of the loan before.
TEST_F(LoanShown, AChangedLoanThatCannotBeCalculatedIsNotPrinted)
{
    calculateReferenceLoan();
    const qsizetype taped = tape->rows().size();
    const int printDialogs = dialogs->printDialogs;
    typeInto(control<QLineEdit>(w, "TextField_AnnInterest"), QStringLiteral("0"));
    answerNextDialog(true);
    EXPECT_EQ(printedReport(QStringLiteral("loan_shown_refused")), QString());
    EXPECT_EQ(dialogs->printDialogs, printDialogs);
    ASSERT_EQ(dialogs->dialogsShown, QStringList{"Annual Interest"});
    EXPECT_EQ(payment(), QString());
    EXPECT_EQ(w->focusWidget(), control<QLineEdit>(w, "TextField_AnnInterest"));
    EXPECT_EQ(tape->rows().size(), taped);
}

// A text that reads two ways is refused by Print as by Calculate, with the
// same notice, although the number it begins with is the loan shown
// ("24.0.1" reads as 24): no paper pairs it with the results of 24 months,
// and nothing is taped or kept.  Mended, the loan prints with its results.
TEST_F(LoanShown, PrintRefusesATextThatCalculateRefuses)
{
    ASSERT_TRUE(PdfText::toolsAvailable());
    const struct {
        const char* field;
        const char* typed;
        const char* mended;
    } rows[] = {
        {"TextField_Duration", "24.0.1", "24"},
        {"TextField_AnnInterest", "7.0.5", "7"},
        {"TextField_AmtFinanced", "5000.0.1", "5000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        calculateMonthlyLoan(QStringLiteral("5000"), QStringLiteral("7"), QStringLiteral("24"));
        ASSERT_EQ(payment(), "$223.86");
        QLineEdit* field = control<QLineEdit>(w, r.field);
        typeInto(field, QString::fromLatin1(r.typed));
        ASSERT_EQ(field->text(), QString::fromLatin1(r.typed));
        const LoanProfile kept = stored(openedProfile);
        const qsizetype taped = tape->rows().size();
        const int printDialogs = dialogs->printDialogs;

        dialogs->dialogTexts.clear();
        answerNextDialog(true);
        EXPECT_EQ(printedReport(QStringLiteral("loan_shown_unclear")), QString());
        EXPECT_EQ(dialogs->printDialogs, printDialogs);
        const QStringList printNotice = dialogs->dialogTexts;
        ASSERT_EQ(printNotice.size(), 1);
        EXPECT_TRUE(printNotice.first().startsWith(QStringLiteral("Number Unclear|")))
            << printNotice.first().toStdString();
        EXPECT_EQ(field->text(), QString::fromLatin1(r.typed));
        EXPECT_EQ(w->focusWidget(), field);
        EXPECT_EQ(payment(), QString());
        EXPECT_EQ(tape->rows().size(), taped);
        EXPECT_EQ(stored(openedProfile), kept);

        // Calculate says the same.
        dialogs->dialogTexts.clear();
        answerNextDialog(true);
        calculate();
        EXPECT_EQ(dialogs->dialogTexts, printNotice);

        // The text mended to the number it was misread as is a change of
        // the emptied loan: calculated, then printed with its results.
        typeInto(field, QString::fromLatin1(r.mended));
        const QString report = printedReport(QStringLiteral("loan_shown_mended")).simplified();
        EXPECT_EQ(payment(), "$223.86");
        EXPECT_TRUE(report.contains(QStringLiteral("Duration: 24 Months"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Monthly Payment: $223.86"))) << report.toStdString();
        EXPECT_TRUE(tapeFrom(taped).contains(QStringLiteral("$223.86"))) << tapeFrom(taped).toStdString();
    }
}

// With no result shown, after Clear or a refused Calculate, a loan typed
// since is calculated before it is printed, as a changed one is: the paper
// never holds the new inputs beside blank results.  Printed unchanged, the
// blank loan prints as the window shows it (the "cleared" row above).
TEST_F(LoanShown, ALoanTypedWhileNoResultIsShownIsCalculatedBeforeItIsPrinted)
{
    ASSERT_TRUE(PdfText::toolsAvailable());
    const std::pair<const char*, std::function<void()>> emptied[] = {
        {"cleared",
         [this] {
             QTest::mouseClick(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Clear"), Qt::LeftButton);
             typeInto(control<QLineEdit>(w, "TextField_AmtFinanced"), QStringLiteral("200000"));
             typeInto(control<QLineEdit>(w, "TextField_Duration"), QStringLiteral("360"));
             control<QComboBox>(w, "PopupMenu_Duration")->setCurrentIndex(0);
             control<QComboBox>(w, "PopupMenu_Compounded")->setCurrentIndex(2);
             control<QComboBox>(w, "PopupMenu_Frequency")->setCurrentIndex(3);
             control<DatePicker>(w, "DatePicker1")->setDateValue(Date(2024, 3, 1));
         }},
        {"refused",
         [this] {
             typeInto(control<QLineEdit>(w, "TextField_AnnInterest"), QStringLiteral("0"));
             answerNextDialog(true);
             calculate();
             ASSERT_FALSE(dialogs->dialogsShown.isEmpty());
             ASSERT_EQ(dialogs->dialogsShown.last(), "Annual Interest");
         }},
    };
    for (const auto& [name, empty] : emptied) {
        SCOPED_TRACE(name);
        calculateReferenceLoan();
        empty();
        ASSERT_EQ(payment(), QString());
        typeInto(control<QLineEdit>(w, "TextField_AnnInterest"), QStringLiteral("9"));
        const qsizetype taped = tape->rows().size();

        const QString report = printedReport(QStringLiteral("loan_shown_emptied")).simplified();
        EXPECT_EQ(payment(), "$1,609.25");
        EXPECT_TRUE(report.contains(QStringLiteral("Annual Interest: 9.0000%"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Monthly Payment: $1,609.25"))) << report.toStdString();
        EXPECT_TRUE(tapeFrom(taped).contains(QStringLiteral("$1,609.25"))) << tapeFrom(taped).toStdString();
    }
}

// The payment captions name the frequency of the figure under them: a
// frequency chosen after a Calculate names the payment at the next one;
// with no figure shown they follow the menu at once.
TEST_F(LoanShown, ACaptionNamesTheFrequencyItsFigureWasWorkedOutFor)
{
    calculateReferenceLoan();
    QComboBox* frequency = control<QComboBox>(w, "PopupMenu_Frequency");
    for (int index : {0, 1, 2, 3, 0}) {
        frequency->setCurrentIndex(index);
        EXPECT_EQ(caption() + QLatin1Char(' ') + payment(), "Monthly Payment $1,199.10") << index;
        EXPECT_EQ(grossCaption(), "Gross Monthly payment") << index;
    }
    const qsizetype taped = tape->rows().size();
    calculate();
    EXPECT_EQ(caption() + QLatin1Char(' ') + payment(), "Weekly Payment $276.19");
    EXPECT_EQ(grossCaption(), "Gross Weekly payment");
    EXPECT_TRUE(tapeFrom(taped).contains(QStringLiteral("Weekly Payment"))) << tapeFrom(taped).toStdString();
    EXPECT_FALSE(tapeFrom(taped).contains(QStringLiteral("Monthly Payment"))) << tapeFrom(taped).toStdString();

    // A refused Calculate leaves no figure: the captions follow the menu.
    frequency->setCurrentIndex(1);
    typeInto(control<QLineEdit>(w, "TextField_Duration"), QStringLiteral("0"));
    calculate();
    EXPECT_EQ(caption() + QLatin1Char(' ') + payment(), "Bi-weekly Payment ");
    frequency->setCurrentIndex(2);
    EXPECT_EQ(caption(), "Semi-Monthly Payment");
    EXPECT_EQ(grossCaption(), "Gross Semi-Monthly payment");

    // Clear: no figure, the default frequency.
    typeInto(control<QLineEdit>(w, "TextField_Duration"), QStringLiteral("360"));
    calculate();
    ASSERT_EQ(caption() + QLatin1Char(' ') + payment(), "Semi-Monthly Payment $598.80");
    QTest::mouseClick(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Clear"), Qt::LeftButton);
    EXPECT_EQ(caption() + QLatin1Char(' ') + payment(), "Monthly Payment ");
    frequency->setCurrentIndex(0);
    EXPECT_EQ(caption(), "Weekly Payment");
}

// The Principal slice is drawn pulled out from the first drawing on, though
// the new profile loaded through a silent refusal; slices pulled out stay
// so through a refused Calculate, on screen and on paper.
TEST_F(LoanShown, PulledOutSlicesSurviveARefusedCalculate)
{
    ASSERT_TRUE(PdfText::toolsAvailable());
    calculateReferenceLoan();
    EXPECT_EQ(slicesDrawnOut(), (QList<bool>{true, false}));

    clickSlice(1);
    ASSERT_EQ(slicesDrawnOut(), (QList<bool>{true, true}));
    const QString before = TestEnv::screenshotDir() + QStringLiteral("/loan_slices_before.pdf");
    printedReport(QStringLiteral("loan_slices_before"));
    const QImage printedBefore = PdfText::page(before, 1);
    ASSERT_FALSE(printedBefore.isNull());

    typeInto(control<QLineEdit>(w, "TextField_Duration"), QStringLiteral("0"));
    calculate();
    ASSERT_EQ(pie()->sliceCount(), 0);
    typeInto(control<QLineEdit>(w, "TextField_Duration"), QStringLiteral("360"));
    calculate();
    EXPECT_EQ(slicesDrawnOut(), (QList<bool>{true, true}));
    WindowTestKit::screenshot(w, QStringLiteral("loans_slices_after_refusal"));

    // The same loan with the same slices out prints the same page.
    printedReport(QStringLiteral("loan_slices_after"));
    const QImage printedAfter = PdfText::page(TestEnv::screenshotDir() + QStringLiteral("/loan_slices_after.pdf"), 1);
    EXPECT_TRUE(printedAfter == printedBefore);

    // Clear empties the chart and keeps the slices out for the next loan.
    QTest::mouseClick(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Clear"), Qt::LeftButton);
    ASSERT_EQ(pie()->sliceCount(), 0);
    calculateReferenceLoan();
    EXPECT_EQ(slicesDrawnOut(), (QList<bool>{true, true}));
}

struct TypedRow {
    const char* typed;   // key by key into Amount Financed
    const char* field;   // the field's text after Tab
    const char* value;   // its amount
};

// With the symbols "€ . ,", a typed "." is the decimal symbol until the
// decimal symbol itself is typed after it in the same number: then the
// "." before it were grouping marks.  A text that still reads two ways
// stays as typed, and Calculate refuses it naming the field.
TEST_F(LoanShown, AnAmountTypedWithEuropeanGroupingReadsAsTyped)
{
    MainWindowTestEnv::setSymbols({QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")});
    QLineEdit* amount = control<QLineEdit>(w, "TextField_AmtFinanced");
    const TypedRow rows[] = {
        {"1.234,56", "€1.234,56", "1234.56"},
        {"20000.50", "€20.000,50", "20000.5"},
        {"1.234.567,89", "€1.234.567,89", "1234567.89"},
        {"1.5,25", "€15,25", "15.25"},
        {"1234,5", "€1.234,50", "1234.5"},
        {"1.234.5", "1,234,5", "1.234"},
        {"1,234,56", "1,234,56", "1.234"},
    };
    for (const TypedRow& r : rows) {
        SCOPED_TRACE(r.typed);
        typeInto(amount, QString::fromUtf8(r.typed));
        EXPECT_EQ(amount->text(), QString::fromUtf8(r.field));
        EXPECT_EQ(LoanControls::read(amount->text()).toString(), r.value);
    }

    // The last text reads two ways: refused by name, nothing kept.
    typeInto(control<QLineEdit>(w, "TextField_AnnInterest"), QStringLiteral("6"));
    typeInto(control<QLineEdit>(w, "TextField_Duration"), QStringLiteral("360"));
    const LoanProfile kept = stored(openedProfile);
    const qsizetype taped = tape->rows().size();
    dialogs->dialogTexts.clear();
    answerNextDialog(true);
    calculate();
    EXPECT_EQ(dialogs->dialogTexts,
              QStringList{"Number Unclear|The Amount Financed can be read as two different numbers: it holds the "
                          "decimal symbol \",\" more than once.  Please enter it with a single \",\"."});
    EXPECT_EQ(amount->text(), "1,234,56");
    EXPECT_EQ(w->focusWidget(), amount);
    EXPECT_EQ(payment(), QString());
    EXPECT_EQ(tape->rows().size(), taped);
    EXPECT_EQ(stored(openedProfile), kept);

    typeInto(amount, QStringLiteral("1.234,56"));
    calculate();
    EXPECT_EQ(amount->text(), "€1.234,56");
    EXPECT_EQ(payment(), "€7,40");
    EXPECT_EQ(stored(openedProfile).amountFinanced, 1234.56);
}

}   // namespace
