// The printed loan report of the reference loan, printed to PDF and read
// back with the poppler tools.

#include "LoanSamples.h"
#include "LoanWidgetTest.h"
#include "PdfText.h"

#include "loans/profiles/LoanReport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

// Rounds to cents and groups with US English separators, so 1234.5 gives "$1,234.50"; a value
// under one dollar loses its leading zero, so 0.42 gives "$.42" and the closing balance 0 gives
// "$.00".
QString money(double v)
{
    const QString digits = QLocale(QLocale::English, QLocale::UnitedStates).toString(std::round(v * 100) / 100, 'f', 2);
    return QStringLiteral("$") + (digits.startsWith(QStringLiteral("0.")) ? digits.mid(1) : digits);
}

// $200,000 at 6 % over 360 months from March 2024: 360 payment rows and a
// year row after each calendar year, 2024 to 2054.
LoanReportData referenceLoan()
{
    // Starts from the sample texts, whose schedule is empty, and appends the 391 rows built below.
    LoanReportData d = LoanSamples::referenceReport();
    double balance = 200000;
    double yearPrincipal = 0, yearInterest = 0;
    for (int n = 1; n <= 360; ++n) {
        // Month and year of payment n, counting from March 2024: n = 1 gives (2 + 0) % 12 + 1 = 3
        // in 2024; n = 10 gives 12 in 2024; n = 11 gives 1 in 2024 + 12 / 12 = 2025; n = 360 gives
        // 2 in 2054.
        const int month = (2 + n - 1) % 12 + 1;
        const int year = 2024 + (2 + n - 1) / 12;
        // Interest is 0.5 % a month, rounded to cents: on 200000 it is 1000.00, so the first
        // principal is 1199.10 - 1000.00 = 199.10 and the balance drops to 199800.90.
        const double interest = std::round(balance * 0.005 * 100) / 100;
        // The last payment takes the whole remaining balance as principal, so the balance ends at
        // exactly zero and the cents lost to rounding never pile up.
        const double principal = n == 360 ? balance : 1199.10 - interest;
        balance -= principal;
        yearPrincipal += principal;
        yearInterest += interest;
        d.schedule.append({QString::number(n), QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(year),
                           money(principal), money(interest), money(balance)});
        // A year row follows each December payment and the final February 2054 payment; March 2024
        // to February 2054 spans 31 calendar years, so 360 + 31 = 391 rows.
        if (month == 12 || n == 360) {
            d.schedule.append(
                {QString(), QString::number(year), money(yearPrincipal), money(yearInterest), money(balance)});
            yearPrincipal = yearInterest = 0;
        }
    }
    return d;
}

// Paints a filled circle of diameter h - 20 on a white w by h image, which the report receives as
// a chart.
QImage chart(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBrush(colour);
    p.drawEllipse(QRect(10, 10, h - 20, h - 20));
    return image;
}

using PdfText::pageText;

class LoanReportTest : public LoanWidgetTest {};

TEST_F(LoanReportTest, CancellingThePrintDialogPrintsNothing)
{
    const QString pdf = QDir(TestEnv::homeDir()).filePath(QStringLiteral("cancelled.pdf"));
    // The print dialog is declined, so print must return false after showing exactly one dialog
    // and must write no file at the path it was given.
    dialogs->printAccept = false;
    dialogs->printPdfPath = pdf;
    EXPECT_FALSE(LoanReport::print(referenceLoan(), {}, {}, nullptr));
    EXPECT_EQ(dialogs->printDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(LoanReportTest, TheReferenceLoanPrintsItsAnalysisChartsAndSchedule)
{
    const QString pdf = TestEnv::screenshotDir() + QStringLiteral("/loan_report.pdf");
    // Deletes the PDF of an earlier run, so the page count and images checked below come from this
    // print only.
    QFile::remove(pdf);
    dialogs->printPdfPath = pdf;
    const LoanReportData data = referenceLoan();
    ASSERT_EQ(data.schedule.size(), 391);   // 360 payments, 31 calendar years
    // Two charts of different sizes and colours; below, both must land on page 1.
    ASSERT_TRUE(LoanReport::print(data, chart(356, 214, QColor(0x08, 0x85, 0xC2)),
                                  chart(360, 199, QColor(0xFB, 0xB1, 0x32)), nullptr));

    const int pages = PdfText::pageCount(pdf);
    // At least the analysis page and two schedule pages.
    ASSERT_GE(pages, 3);

    const QString first = pageText(pdf, 1);
    for (const char* text : {"Loan Analysis...", "Loan Name:", "Reference loan", "Amount Financed:", "$200,000.00",
                             "Duration:", "360 Months", "Monthly Payment:", "$1,199.10", "Total Numer of Payments:",
                             "Total Cost:", "$431,677.06", "Page 1", "Printed by Abacor on"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(text))) << text << "\n" << first.toStdString();
    EXPECT_LT(first.indexOf(QStringLiteral("Amount Financed:")), first.indexOf(QStringLiteral("Total Cost:")));
    EXPECT_FALSE(first.contains(QStringLiteral("Home Price:")));

    // Both charts stand on page 1 and nowhere else.
    const QStringList images = PdfText::images(pdf);
    // Each image is reported as a line whose first field is its page number, which must be 1 for
    // both.
    ASSERT_EQ(images.size(), 2) << images.join(QLatin1Char('\n')).toStdString();
    for (const QString& image : images)
        EXPECT_EQ(image.simplified().section(QLatin1Char(' '), 0, 0), QStringLiteral("1"));

    // The schedule: every payment once and in order, the same number of
    // rows (payments and years, the lines holding three amounts) on every
    // page but the last, each page under its heading and over its footer.
    const QRegularExpression paymentRow(QStringLiteral("^\\s*(\\d+)\\s+\\d\\d/\\d{4}\\s+\\$"),
                                        QRegularExpression::MultilineOption);
    // expected is the next payment number; each match must equal it, so a skipped, repeated or
    // reordered payment fails, and it ends at 361 only if all 360 appear.
    int expected = 1;
    int scheduleRows = 0;
    QList<int> rowsPerPage;
    for (int p = 2; p <= pages; ++p) {
        const QString text = pageText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Amortization Schedule..."))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Principal"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(p))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Printed by Abacor on"))) << p;
        for (auto it = paymentRow.globalMatch(text); it.hasNext(); ++expected)
            EXPECT_EQ(it.next().captured(1).toInt(), expected) << "page " << p;
        int rows = 0;
        // A line with exactly three dollar signs is a schedule row, payment or year; page 1 is
        // left out because p starts at 2.
        for (const QString& line : text.split(QLatin1Char('\n')))
            rows += line.count(QLatin1Char('$')) == 3;
        rowsPerPage << rows;
        scheduleRows += rows;
    }
    EXPECT_EQ(expected, 361);
    EXPECT_EQ(scheduleRows, 391);
    // Pages 3 up to the one before last must hold as many rows as page 2; the last page may hold
    // fewer.
    for (int i = 1; i < rowsPerPage.size() - 1; ++i)
        EXPECT_EQ(rowsPerPage.at(i), rowsPerPage.first()) << "page " << i + 2;
    EXPECT_LE(rowsPerPage.last(), rowsPerPage.first());
    const QString second = pageText(pdf, 2);
    // The first payment as traced in referenceLoan: number 1, 03/2024, principal $199.10, interest
    // $1,000.00, balance $199,800.90.
    EXPECT_TRUE(second.contains(
        QRegularExpression(QStringLiteral("\\b1\\s+03/2024\\s+\\$199\\.10\\s+\\$1,000\\.00\\s+\\$199,800\\.90"))))
        << second.toStdString();
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("\\n\\s+2024\\s+\\$"))));   // the first year row

    // Writes pages 1 and 2 under the screenshot directory with the prefix loan_report.
    PdfText::savePages(pdf, 1, 2, 60, TestEnv::screenshotDir() + QStringLiteral("/loan_report"));
}

TEST_F(LoanReportTest, WithBothSettingsOffTheReportIsOnePage)
{
    const QString pdf = QDir(TestEnv::homeDir()).filePath(QStringLiteral("short.pdf"));
    dialogs->printPdfPath = pdf;
    LoanReportData data = referenceLoan();
    data.printCharts = false;
    data.printSchedule = false;
    // The charts are passed but printCharts is off, so no image may appear, and with the schedule
    // off the report is the analysis page only.
    ASSERT_TRUE(LoanReport::print(data, chart(356, 214, Qt::blue), chart(360, 199, Qt::red), nullptr));
    EXPECT_EQ(PdfText::pageCount(pdf), 1);
    EXPECT_TRUE(PdfText::images(pdf).isEmpty());
}

}   // namespace
