// A loan that Calculate refuses, in the loan window driven offscreen: no
// figure of the loan calculated before it stays in the result labels, the
// schedule, the charts or the printed report; the tape and the stored
// profile keep what they had; and a stored profile that cannot be
// calculated loads without a word, however it is loaded.

#include "LoanControls.h"
#include "loans/Window_Loans.h"

#include "LoanWindowTest.h"
#include "PdfText.h"
#include "TestEnv.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "controls/charts/LineChartView.h"
#include "controls/charts/PieChartView.h"
#include "datefield/DatePicker.h"
#include "loans/calc/LoanLineChart.h"
#include "loans/calc/LoanPieChart.h"
#include "loans/profiles/LoanStore.h"
#include "mainwindow/tape/TapeList.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using WindowTestKit::control;

namespace {

const QString kDurationNotice = QStringLiteral("Loan Duration|The duration must give from 1 to 5,200 payments.");
const QString kResultNotice = QStringLiteral(
    "Loan Calculation|This loan cannot be calculated: its payment or its totals are not numbers, or too large to "
    "show to the cent. Check the amount financed and the annual interest rate.");
const QString kRateNotice = QStringLiteral(
    "Annual Interest|A loan at 0% interest cannot be calculated: its payment is worked out by dividing by the "
    "interest rate. Enter an annual interest rate other than 0.");

class LoanRefusal : public LoanWindowTest {
protected:
    // 100,000 at 9,999 % over 360 months, paid and compounded monthly, the
    // first payment on 3/1/24, calculated: a payment of $833,250.01, a cent
    // above the month's interest, which repays it at payment 9.
    void calculateLoan()
    {
        calculateMonthlyLoan(QStringLiteral("100000"), QStringLiteral("9999"), QStringLiteral("360"));
        ASSERT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), "$833,250.01");
        ASSERT_EQ(control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(), 9 + 1);
    }
};

struct RefusalRow {
    const char* name;
    const char* field;   // the field's object name
    QString typed;
    QString notice;   // "title|text", empty for none
    int page;         // the page shown after
    const char* printed;
};

TEST_F(LoanRefusal, ARefusedLoanLeavesNoFigureOfTheLoanBefore)
{
    ASSERT_TRUE(PdfText::toolsAvailable());
    const qint64 id = addSelectedProfile(QStringLiteral("Refused"));
    const RefusalRow rows[] = {
        {"duration beyond 5,200 payments", "TextField_Duration", QStringLiteral("5201"), kDurationNotice, 0,
         "5201 Months"},
        {"amount too large to show to the cent", "TextField_AmtFinanced",
         QStringLiteral("1") + QString(300, QLatin1Char('0')), kResultNotice, 0, "$1,000,000,000,000,000,000"},
        {"rate of 0", "TextField_AnnInterest", QStringLiteral("0"), kRateNotice, 0, "0.0000%"},
        {"amount of 0", "TextField_AmtFinanced", QStringLiteral("0"), QString(), 0, "$.00"},
        {"vehicle price too large for cents", "TextField_VehiclePrice",
         QStringLiteral("1") + QString(70, QLatin1Char('0')), kResultNotice, 1, "Vehicle Price:"},
    };
    for (const RefusalRow& r : rows) {
        SCOPED_TRACE(r.name);
        calculateLoan();
        const LoanProfile kept = stored(id);
        ASSERT_EQ(kept.interestRate, 9999);
        const qsizetype taped = tape->rows().size();
        dialogs->dialogTexts.clear();
        dialogs->dialogsShown.clear();

        QLineEdit* field = control<QLineEdit>(w, r.field);
        typeInto(field, r.typed);
        if (!r.notice.isEmpty())
            answerNextDialog(true);
        QTest::mouseClick(control<QPushButton>(w, "PushButton_Calculate"), Qt::LeftButton);

        EXPECT_EQ(dialogs->dialogTexts, r.notice.isEmpty() ? QStringList() : QStringList{r.notice});
        EXPECT_EQ(dialogs->dialogsShown.size(), r.notice.isEmpty() ? 0 : 1);
        EXPECT_EQ(results(), "|||||||");
        EXPECT_EQ(control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(), 0);
        EXPECT_EQ(control<LoanPieChart>(w, "ChartView1")->view()->sliceCount(), 0);
        EXPECT_EQ(control<LoanLineChart>(w, "ChartView2")->view()->seriesCount(), 0);
        EXPECT_EQ(LoanControls::shownPage(w), r.page);
        EXPECT_EQ(w->focusWidget(), field);
        EXPECT_EQ(tape->rows().size(), taped);
        EXPECT_EQ(stored(id), kept);

        // The report pairs the refused inputs with no result at all.
        const QString report = printedReport(QStringLiteral("loan_refused_report"));
        const QStringList pages = report.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_GE(pages.size(), 2) << report.toStdString();
        EXPECT_TRUE(pages.at(0).contains(QString::fromLatin1(r.printed))) << pages.at(0).toStdString();
        for (const char* figure : {"833,250.01", "$288,774.14", "$6,954,774.22", "$9,999,000.12"})
            EXPECT_FALSE(report.contains(QString::fromLatin1(figure))) << figure << "\n" << report.toStdString();
        EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Amortization Schedule...")));
        EXPECT_FALSE(pages.at(1).contains(QLatin1Char('$'))) << pages.at(1).toStdString();
        if (qstrcmp(r.field, "TextField_Duration") == 0) {
            EXPECT_TRUE(screenshot(w, QStringLiteral("loans_refused_duration")).endsWith(".png"));
        }
    }
}

// A stored profile whose loan cannot be calculated loads with its inputs
// and empty results, and no notice: as the window opens on it, when it is
// clicked in the list, and when an import fills the list again.
TEST_F(LoanRefusal, AProfileThatCannotBeCalculatedLoadsWithoutANotice)
{
    struct Stored {
        const char* name;
        double amount, rate, duration;
        const char* durationShown;
    };
    const Stored profiles[] = {
        {"A too long", 100000, 6, 5201, "5201"},
        {"B no rate", 100000, 0, 360, "360"},
        {"C too large", 1e300, 6, 360, "360"},
        {"D calculates", 100000, 6, 360, "360"},
    };
    QList<qint64> ids;
    for (const Stored& s : profiles) {
        LoanProfile p;
        p.name = QString::fromLatin1(s.name);
        p.amountFinanced = s.amount;
        p.interestRate = s.rate;
        p.duration = s.duration;
        p.frequency = 3;
        p.compounded = 2;
        p.firstPaymentDate = QStringLiteral("3/1/24");
        qint64 id = 0;
        ASSERT_TRUE(store.insert(p, id));
        ids << id;
    }
    auto rowOf = [this](qint64 id) {
        for (int i = 0; i < control<QListWidget>(w, "Listbox_LoanNames")->count(); ++i)
            if (LoanControls::profileId(w, i) == id)
                return i;
        return -1;
    };
    const qsizetype taped = tape->rows().size();
    dialogs->dialogsShown.clear();

    // Opened again, the window loads the first profile by name.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openWindow();
    EXPECT_EQ(LoanControls::selectedProfileIds(w), QList<qint64>{ids.first()});
    EXPECT_EQ(control<QLineEdit>(w, "TextField_Duration")->text(), "5201");
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), QString());

    // Clicked in the list: the calculable one shows its results, the others
    // empty them again.
    for (int i : {3, 1, 3, 2, 0}) {
        SCOPED_TRACE(profiles[i].name);
        LoanControls::clickRow(w, rowOf(ids.at(i)));
        ASSERT_EQ(LoanControls::selectedProfileIds(w), QList<qint64>{ids.at(i)});
        EXPECT_EQ(control<QLineEdit>(w, "TextField_Duration")->text(), QString::fromLatin1(profiles[i].durationShown));
        const bool calculates = i == 3;
        EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), calculates ? "$599.55" : "");
        EXPECT_EQ(control<QTreeWidget>(w, "Listbox_Amortization")->topLevelItemCount(), calculates ? 391 : 0);
        EXPECT_EQ(control<LoanPieChart>(w, "ChartView1")->view()->sliceCount() > 0, calculates);
    }

    // An import fills the list again and loads its first profile: the only
    // notices are the export's and the import's own.
    LoanControls::clickRow(w, rowOf(ids.at(3)));
    LoanControls::clickRow(w, 0, Qt::ShiftModifier);
    ASSERT_EQ(LoanControls::selectedRows(w).size(), 4);
    const QString file = TestEnv::screenshotDir() + QStringLiteral("/loans_refused.csv");
    QFile::remove(file);
    dialogs->chooseNext({QStringLiteral("Export Selected Loans")});
    dialogs->saveFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(w, "ZQ_CalcButton_BackupRestore"));
    ASSERT_TRUE(App::instance().DB.exec(QStringLiteral("DELETE FROM Loans")));
    dialogs->chooseNext({QStringLiteral("Import loans from file")});
    dialogs->openFileAnswers.push_back(file);
    answerNextDialog(true);
    click(control<ZQ_CalcButton>(w, "ZQ_CalcButton_BackupRestore"));
    ASSERT_EQ(dialogs->dialogTexts.size(), 2);
    EXPECT_TRUE(dialogs->dialogTexts.at(1).startsWith(QStringLiteral("Success!|4 loans have been imported")))
        << dialogs->dialogTexts.at(1).toStdString();
    ASSERT_EQ(control<QListWidget>(w, "Listbox_LoanNames")->count(), 4);
    EXPECT_EQ(LoanControls::selectedRows(w), QList<int>{0});
    EXPECT_EQ(control<QLineEdit>(w, "TextField_Duration")->text(), "5201");
    EXPECT_EQ(control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment")->Text(), QString());

    EXPECT_EQ(dialogs->dialogsShown, (QStringList{"Success!", "Success!"}));
    EXPECT_EQ(tape->rows().size(), taped);
}

}   // namespace
