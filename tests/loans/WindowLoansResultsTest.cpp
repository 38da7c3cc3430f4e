// What Calculate gives for loans at the edges, in the loan window driven
// offscreen: a duration with a fraction (calculated, written on the tape,
// stored and loaded again alike), the longest loan to the cent, a result
// that is no number or too large (refused with a notice, nothing kept),
// and the schedule's "#" column wide enough for every payment number.

#include "loans/Window_Loans.h"

#include "TypeText.h"
#include "LoanWindowTest.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "app/Globals.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "datefield/DatePicker.h"
#include "loans/profiles/LoanStore.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using WindowTestKit::control;

namespace {

// Menu items the tests choose.
constexpr int kMonths = 0;
constexpr int kYears = 1;
constexpr int kWeekly = 0;
constexpr int kMonthly = 3;
constexpr int kMonthlyApr = 2;

class LoanResults : public LoanWindowTest {
protected:
    // Types into a field as the user does: the old text selected and
    // typed over, key by key.
    void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        typeCharacters(field, text);
    }

    // A loan typed in: amount, rate and duration, the options chosen, the
    // first payment on 3/1/24.  The next Calculate is not silent.
    void typeLoan(const QString& amount, const QString& rate, const QString& duration, int unit, int frequency)
    {
        w->PopupMenu_Compounded->setCurrentIndex(kMonthlyApr);
        w->PopupMenu_Duration->setCurrentIndex(unit);
        w->PopupMenu_Frequency->setCurrentIndex(frequency);
        w->DatePicker1->setDateValue(Date(2024, 3, 1));
        typeInto(w->TextField_AmtFinanced, amount);
        typeInto(w->TextField_AnnInterest, rate);
        typeInto(w->TextField_Duration, duration);
        w->SilentCalculate = false;
    }

    void pressCalculate() { QTest::mouseClick(w->PushButton_Calculate, Qt::LeftButton); }

    // The texts of the eight result labels joined by "|".
    QString results() const
    {
        const ZQ_Label* labels[] = {
            w->ZQ_Label_MonthlyPayment,      w->ZQ_Label_TotalNumPayments, w->ZQ_Label_YearlyPrincipalInterest,
            w->ZQ_Label_GrossMonthlyPayment, w->ZQ_Label_Principal,        w->ZQ_Label_FinanceCharges,
            w->ZQ_Label_TotalCost,           w->ZQ_Label_SalesTax};
        QStringList texts;
        for (const ZQ_Label* l : labels)
            texts << l->Text();
        return texts.join(QLatin1Char('|'));
    }

    // The schedule row of payment `number`, its cells joined by "|".
    QString paymentRow(int number) const
    {
        const QTreeWidget* list = w->Listbox_Amortization;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->text(0) == QString::number(number)) {
                QStringList cells;
                for (int c = 0; c < 5; ++c)
                    cells << item->text(c);
                return cells.join(QLatin1Char('|'));
            }
        }
        return QString();
    }
};

TEST_F(LoanResults, FractionalYearsAreCalculatedWrittenStoredAndLoadedAlike)
{
    const qint64 id = addSelectedProfile(QStringLiteral("Two and a half"));
    typeLoan(QStringLiteral("20000"), QStringLiteral("6"), QStringLiteral("2.5"), kYears, kMonthly);
    const int before = int(tape->rows().size());
    pressCalculate();
    EXPECT_EQ(w->ZQ_Label_TotalNumPayments->Text(), "30");
    EXPECT_EQ(w->ZQ_Label_MonthlyPayment->Text(), "$719.58");
    EXPECT_EQ(w->Listbox_Amortization->topLevelItemCount(), 30 + 3);   // 2024 to 2026
    EXPECT_TRUE(tape->rows().mid(before).contains(
        Globals::tapeRows(QStringLiteral("<B>Duration: </B>2.5 Years"), QString()).first()));
    EXPECT_TRUE(tape->rows().mid(before).contains(
        Globals::tapeRows(QStringLiteral("<B>Total # Payments: </B>30"), QString()).first()));
    EXPECT_EQ(stored(id).duration, 2.5);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());

    // Opened again, the profile shows and calculates what was calculated.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openWindow();
    EXPECT_EQ(w->selectedProfileIds(), QList<qint64>{id});
    EXPECT_EQ(w->TextField_Duration->text(), "2.5");
    EXPECT_EQ(w->PopupMenu_Duration->currentIndex(), kYears);
    EXPECT_EQ(w->ZQ_Label_TotalNumPayments->Text(), "30");
    EXPECT_EQ(w->ZQ_Label_MonthlyPayment->Text(), "$719.58");
}

// The duration is never grouped: with "€ . ," a "." typed into it is the
// decimal symbol, so "2.5" Years gives 30 payments and the field, the tape
// and the profile all say 2,5.
TEST_F(LoanResults, PointTypedIntoTheDurationIsItsDecimalSymbol)
{
    MainWindowTestEnv::setSymbols({QStringLiteral(","), QStringLiteral("."), QStringLiteral("€")});
    const qint64 id = addSelectedProfile(QStringLiteral("Point"));
    typeLoan(QStringLiteral("20000"), QStringLiteral("6"), QStringLiteral("2.5"), kYears, kMonthly);
    EXPECT_EQ(w->TextField_Duration->text(), "2,5");
    const int before = int(tape->rows().size());
    pressCalculate();
    EXPECT_EQ(w->ZQ_Label_TotalNumPayments->Text(), "30");
    EXPECT_TRUE(tape->rows().mid(before).contains(
        Globals::tapeRows(QStringLiteral("<B>Duration: </B>2,5 Years"), QString()).first()));
    EXPECT_EQ(stored(id).duration, 2.5);
}

struct CountRow {
    const char* duration;
    int unit;
    int frequency;
    const char* payments;
};

TEST_F(LoanResults, PaymentsAreCountedAfterTheDurationTimesTheFrequency)
{
    const CountRow rows[] = {
        {"0.5", kYears, kWeekly, "26"},  {"1", kMonths, kWeekly, "4"},    {"18", kMonths, kWeekly, "78"},
        {"2.5", kYears, kMonthly, "30"}, {"1.5", kMonths, kMonthly, "1"},
    };
    for (const CountRow& r : rows) {
        SCOPED_TRACE(std::string(r.duration) + " " + std::to_string(r.unit) + " " + std::to_string(r.frequency));
        typeLoan(QStringLiteral("10000"), QStringLiteral("6"), QString::fromLatin1(r.duration), r.unit, r.frequency);
        pressCalculate();
        EXPECT_EQ(w->ZQ_Label_TotalNumPayments->Text(), QString::fromLatin1(r.payments));
    }
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
}

TEST_F(LoanResults, DurationShorterThanOnePaymentIsToldWhy)
{
    const qint64 id = addSelectedProfile(QStringLiteral("Short"));
    typeLoan(QStringLiteral("10000"), QStringLiteral("6"), QStringLiteral("0.9"), kMonths, kMonthly);
    const int before = int(tape->rows().size());
    answerNextDialog(true);
    pressCalculate();
    EXPECT_EQ(dialogs->dialogTexts, QStringList{"Loan Duration|The duration must give from 1 to 5,200 payments."});
    EXPECT_EQ(w->focusWidget(), w->TextField_Duration);
    EXPECT_EQ(tape->rows().size(), before);
    EXPECT_EQ(stored(id).duration, 0);
}

TEST_F(LoanResults, FiveThousandTwoHundredMonthsKeepEveryCent)
{
    typeLoan(QStringLiteral("15000"), QStringLiteral("8"), QStringLiteral("5200"), kMonths, kMonthly);
    pressCalculate();
    EXPECT_EQ(results(), "$100.00|5200|$1,200.00||$15,000.00|$520,000.00|$535,000.00|");
    // Each payment pays the month's interest; the last one settles the loan.
    EXPECT_EQ(paymentRow(1), "1|03/2024|$.00|$100.00|$15,000.00");
    EXPECT_EQ(paymentRow(4841), "4841|07/2427|$.00|$100.00|$15,000.00");
    EXPECT_EQ(paymentRow(5199), "5199|05/2457|$.00|$100.00|$15,000.00");
    EXPECT_EQ(paymentRow(5200), "5200|06/2457|$15,000.00|$100.00|$.00");
}

TEST_F(LoanResults, ResultTooLargeToShowIsRefusedAndNothingKept)
{
    const QString notice = QStringLiteral(
        "Loan Calculation|This loan cannot be calculated: its payment or its totals are not numbers, or too large "
        "to show to the cent. Check the amount financed and the annual interest rate.");
    const QString absurdRate = QStringLiteral("1") + QString(306, QLatin1Char('0'));   // percent
    const qint64 id = addSelectedProfile(QStringLiteral("Absurd"));
    const int before = int(tape->rows().size());

    // As doubles its totals were infinite and showed as "$.00".
    typeLoan(QStringLiteral("200000"), absurdRate, QStringLiteral("360"), kMonths, kMonthly);
    answerNextDialog(true);
    pressCalculate();
    EXPECT_EQ(dialogs->dialogTexts, QStringList{notice});
    EXPECT_EQ(results(), "|||||||");
    EXPECT_EQ(w->Listbox_Amortization->topLevelItemCount(), 0);
    EXPECT_EQ(tape->rows().size(), before);
    EXPECT_EQ(stored(id).amountFinanced, 0);
    EXPECT_EQ(w->shownPage(), 0);
    EXPECT_EQ(w->focusWidget(), w->TextField_AnnInterest);
    EXPECT_TRUE(w->TextField_AnnInterest->text().startsWith(absurdRate));   // what was typed stays

    // After a loan that calculates, the refused one leaves its results, its
    // schedule, the tape and the stored profile as they were.
    typeInto(w->TextField_AnnInterest, QStringLiteral("6"));
    pressCalculate();
    const QString shown = results();
    ASSERT_EQ(shown, "$1,199.10|360|$14,389.20||$200,000.00|$231,677.06|$431,677.06|");
    const LoanProfile kept = stored(id);
    ASSERT_EQ(kept.interestRate, 6);
    const int calculated = int(tape->rows().size());
    ASSERT_EQ(calculated, before + 17);

    typeInto(w->TextField_AnnInterest, absurdRate);
    answerNextDialog(true);
    pressCalculate();
    EXPECT_EQ(dialogs->dialogTexts, QStringList(2, notice));
    EXPECT_EQ(results(), shown);
    EXPECT_EQ(w->Listbox_Amortization->topLevelItemCount(), 391);
    EXPECT_EQ(tape->rows().size(), calculated);
    EXPECT_EQ(stored(id), kept);
    EXPECT_TRUE(screenshot(w, QStringLiteral("loans_absurd_rate_refused")).endsWith(".png"));

    // An amount too large for cents puts the focus in the amount.
    typeInto(w->TextField_AnnInterest, QStringLiteral("6"));
    typeInto(w->TextField_AmtFinanced, QStringLiteral("1") + QString(70, QLatin1Char('0')));
    answerNextDialog(true);
    pressCalculate();
    EXPECT_EQ(dialogs->dialogTexts.size(), 3);
    EXPECT_EQ(w->focusWidget(), w->TextField_AmtFinanced);
    EXPECT_EQ(tape->rows().size(), calculated);
    EXPECT_EQ(stored(id), kept);
}

// A home or vehicle price so large that the amount worked out from it is
// no number, or too large for cents, is refused with the notice; it never
// shows as "$.00" in the amount field and passes for a missing amount.
TEST_F(LoanResults, PricesTooLargeForTheAmountAreRefusedWithANotice)
{
    const QString notice = QStringLiteral(
        "Loan Calculation|This loan cannot be calculated: its payment or its totals are not numbers, or too large "
        "to show to the cent. Check the amount financed and the annual interest rate.");
    const qint64 id = addSelectedProfile(QStringLiteral("Prices"));
    typeLoan(QStringLiteral("200000"), QStringLiteral("6"), QStringLiteral("360"), kMonths, kMonthly);
    pressCalculate();
    const LoanProfile kept = stored(id);
    const QString amount = w->TextField_AmtFinanced->text();
    const int calculated = int(tape->rows().size());

    struct Row {
        const char* name;
        QLineEdit* price;
        QString priceText;
        QLineEdit* other;   // a second field that makes it overflow, or none
        QString otherText;
        int page;
    };
    const QString huge = QStringLiteral("1") + QString(307, QLatin1Char('0'));   // 1e307
    const QString beyondCents = QStringLiteral("1") + QString(70, QLatin1Char('0'));
    const Row rows[] = {
        {"vehicle price and sales tax beyond a double", w->TextField_VehiclePrice, huge, w->TextField_SalesTaxRate,
         QStringLiteral("10000"), 1},
        {"vehicle price beyond cents", w->TextField_VehiclePrice, beyondCents, nullptr, QString(), 1},
        {"home price beyond cents", w->TextField_HomePrice, beyondCents, nullptr, QString(), 2},
    };
    int notices = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        typeInto(r.price, r.priceText);
        if (r.other)
            typeInto(r.other, r.otherText);
        answerNextDialog(true);
        pressCalculate();
        ASSERT_EQ(dialogs->dialogTexts, QStringList(++notices, notice));
        EXPECT_EQ(w->shownPage(), r.page);
        EXPECT_EQ(w->focusWidget(), r.price);
        EXPECT_EQ(w->TextField_AmtFinanced->text(), amount);
        EXPECT_EQ(tape->rows().size(), calculated);
        EXPECT_EQ(stored(id), kept);
        typeInto(r.price, QStringLiteral("0"));
        if (r.other)
            typeInto(r.other, QStringLiteral("0"));
    }
}

// The width the list's own delegate asks for to draw the "#" cell of
// `item` whole.
int neededWidth(QTreeWidget* list, QTreeWidgetItem* item)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    return list->itemDelegate()->sizeHint(option, list->indexFromItem(item, 0)).width();
}

QTreeWidgetItem* itemNumbered(QTreeWidget* list, const QString& number)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == number)
            return list->topLevelItem(i);
    return nullptr;
}

TEST_F(LoanResults, NumberColumnShowsEveryPaymentNumberWhole)
{
    QTreeWidget* list = w->Listbox_Amortization;
    QTest::mouseClick(w->tabButton(4), Qt::LeftButton);   // the schedule page, at the window's size
    for (const auto& [months, longest] : {std::pair{"12", "12"}, std::pair{"360", "360"}, std::pair{"5200", "5200"}}) {
        SCOPED_TRACE(months);
        typeLoan(QStringLiteral("200000"), QStringLiteral("6"), QString::fromLatin1(months), kMonths, kMonthly);
        pressCalculate();
        QTreeWidgetItem* item = itemNumbered(list, QString::fromLatin1(longest));
        ASSERT_TRUE(item);
        EXPECT_LE(neededWidth(list, item), list->columnWidth(0));
        // The other columns share the rest of the width in their
        // proportions; "#" never takes less than its own share.
        const int width = list->viewport()->width();
        const int rest = width - list->columnWidth(0);
        EXPECT_GE(list->columnWidth(0), width * 8 / 100);
        EXPECT_EQ(list->columnWidth(1), rest * 18 / 92);
        EXPECT_EQ(list->columnWidth(2), rest * 22 / 92);
        EXPECT_EQ(list->columnWidth(3), rest * 22 / 92);
        if (QString::fromLatin1(months) == QLatin1String("360")) {
            list->scrollToItem(item);
            EXPECT_TRUE(screenshot(w, QStringLiteral("loans_schedule_numbers")).endsWith(".png"));
        }
    }
    // A short loan keeps the designed 8 %.
    typeLoan(QStringLiteral("1000"), QStringLiteral("6"), QStringLiteral("12"), kMonths, kMonthly);
    pressCalculate();
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width() * 8 / 100);

    // Wider and narrower windows keep the rule.
    typeLoan(QStringLiteral("200000"), QStringLiteral("6"), QStringLiteral("360"), kMonths, kMonthly);
    pressCalculate();
    const int width = list->viewport()->width();
    w->resize(w->width() + 300, w->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->viewport()->width() > width; }));
    EXPECT_LE(neededWidth(list, itemNumbered(list, QStringLiteral("360"))), list->columnWidth(0));
    EXPECT_EQ(list->columnWidth(1), (list->viewport()->width() - list->columnWidth(0)) * 18 / 92);
}

}   // namespace
