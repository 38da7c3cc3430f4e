// The printed report of loans from the ordinary to the largest the window
// calculates, printed from the real window to PDF and read back word by
// word (pdftotext -bbox): every figure whole, in its own column, on the
// page, clear of every other word and of the charts; an ordinary loan's
// report laid out as it always was.

#include "LoanWindowTest.h"

#include "controls/ZQ_Label.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <algorithm>
#include <cmath>

using PdfText::Word;
using WindowTestKit::control;

namespace {

constexpr double kMargin = 36;       // half an inch, in points
constexpr double kTolerance = 0.5;   // of a word's box as read back, in points

bool isUnderline(const QString& text) { return !text.isEmpty() && text.count(QLatin1Char('_')) == text.size(); }

// Words on one baseline, left to right, and the lines top to bottom.
QList<QList<Word>> linesOf(QList<Word> words)
{
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.box.bottom() < b.box.bottom(); });
    QList<QList<Word>> lines;
    for (const Word& w : words) {
        if (lines.isEmpty() || w.box.bottom() - lines.last().first().box.bottom() > 1)
            lines.append(QList<Word>());
        lines.last().append(w);
    }
    for (QList<Word>& line : lines)
        std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
    return lines;
}

class WindowLoansReport : public LoanWindowTest {
protected:
    // The rows of the amortization list as the window shows them.
    QList<QStringList> schedule() const
    {
        QList<QStringList> rows;
        const auto* list = control<QTreeWidget>(w, "Listbox_Amortization");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << list->topLevelItem(i)->text(c);
            rows << cells;
        }
        return rows;
    }

    QString printPdf(const QString& name)
    {
        const QString pdf = TestEnv::screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".pdf");
        QFile::remove(pdf);
        dialogs->printPdfPath = pdf;
        QCoreApplication::processEvents();
        QTest::mouseClick(control<ZQ_CalcButton>(w, "ZQ_CalcButton_Print"), Qt::LeftButton);
        return pdf;
    }
};

struct Loan {
    const char* name;
    const char* amount;
    const char* rate;
    const char* months;
    int figureColumns;   // 3 side by side, or 1: a row's figures one under another
};
void PrintTo(const Loan& loan, std::ostream* os) { *os << loan.name; }

class WindowLoansReportOf : public WindowLoansReport, public ::testing::WithParamInterface<Loan> {};

// Every word of every page lies within the page's half-inch margins (the
// printed-by line starts inside the left one), and no word touches another
// (but the column heads their underlines) or a chart.
void expectEveryWordOnThePageAndApart(const QString& pdf, int pages)
{
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const PdfText::PageWords page = PdfText::words(pdf, p);
        ASSERT_FALSE(page.words.isEmpty());
        const QList<QRectF> pictures = PdfText::imageBoxes(pdf, p);
        EXPECT_EQ(pictures.size(), p == 1 ? 2 : 0);
        const QRectF inside(0, kMargin / 2, page.size.width() - kMargin + kTolerance, page.size.height() - kMargin);
        QStringList offThePage, onTheCharts, overlapping;
        for (qsizetype i = 0; i < page.words.size(); ++i) {
            const Word& a = page.words.at(i);
            if (!inside.contains(a.box))
                offThePage << a.text;
            const QRectF inner = a.box.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
            if (std::any_of(pictures.begin(), pictures.end(), [&](const QRectF& r) { return inner.intersects(r); }))
                onTheCharts << a.text;
            for (qsizetype j = i + 1; j < page.words.size(); ++j) {
                const Word& b = page.words.at(j);
                if (!isUnderline(a.text) && !isUnderline(b.text) && inner.intersects(b.box))
                    overlapping << a.text + QStringLiteral(" | ") + b.text;
            }
        }
        EXPECT_EQ(offThePage, QStringList());
        EXPECT_EQ(onTheCharts, QStringList());
        EXPECT_EQ(overlapping, QStringList());
    }
}

TEST_P(WindowLoansReportOf, EveryFigureStandsWholeInItsColumnOnThePage)
{
    const Loan& loan = GetParam();
    calculateMonthlyLoan(QString::fromLatin1(loan.amount), QString::fromLatin1(loan.rate),
                         QString::fromLatin1(loan.months));
    ASSERT_TRUE(dialogs->dialogsShown.isEmpty()) << dialogs->dialogsShown.join(QLatin1Char('|')).toStdString();
    const QList<QStringList> rows = schedule();
    ASSERT_FALSE(rows.isEmpty());
    const QString pdf = printPdf(QStringLiteral("loan_report_") + QString::fromLatin1(loan.name));
    const int pages = PdfText::pageCount(pdf);
    ASSERT_GE(pages, 2);
    PdfText::savePages(pdf, 1, 2, 100, TestEnv::screenshotDir() + QStringLiteral("/loan_report_") + loan.name);

    expectEveryWordOnThePageAndApart(pdf, pages);

    // Page 1: every figure of the window a word of its own.
    QStringList firstWords;
    for (const Word& word : PdfText::words(pdf, 1).words)
        firstWords << word.text;
    for (const char* name : {"ZQ_Label_MonthlyPayment", "ZQ_Label_YearlyPrincipalInterest", "ZQ_Label_Principal",
                             "ZQ_Label_FinanceCharges", "ZQ_Label_TotalCost"})
        EXPECT_TRUE(firstWords.contains(control<ZQ_Label>(w, name)->Text())) << name;
    EXPECT_TRUE(firstWords.contains(control<QLineEdit>(w, "TextField_AmtFinanced")->text()));

    // The schedule pages read back as the list: row by row, each figure a
    // word of its own, in the columns of the page; a payment's figures
    // stand side by side in three columns, or in one, one under another.
    QStringList expected;
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            if (!cell.isEmpty())
                expected << cell;
    QStringList printed;
    for (int p = 2; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const PdfText::PageWords page = PdfText::words(pdf, p);
        QList<QList<Word>> lines = linesOf(page.words);
        // The title and the heads, down to the line of the underlines
        // (stacked, heads stand on the lines above it too), and the footer.
        auto underlined = [](const QList<Word>& line) {
            return std::any_of(line.begin(), line.end(), [](const Word& w) { return isUnderline(w.text); });
        };
        while (!lines.isEmpty() && !underlined(lines.first()))
            lines.removeFirst();
        ASSERT_FALSE(lines.isEmpty());
        lines.removeFirst();
        while (!lines.isEmpty() && lines.last().first().box.bottom() > page.size.height() - kMargin - 5)
            lines.removeLast();
        QList<double> columns;
        for (const QList<Word>& line : lines) {
            for (const Word& word : line) {
                printed << word.text;
                const double x = std::round(word.box.left() * 2) / 2;
                if (word.text.startsWith(QLatin1Char('$')) && !columns.contains(x))
                    columns << x;
            }
        }
        if (!lines.isEmpty()) {
            EXPECT_EQ(columns.size(), loan.figureColumns);
        }
    }
    // The first word that differs, rather than the thousands.
    EXPECT_EQ(printed.size(), expected.size());
    const auto differ = std::mismatch(printed.begin(), printed.end(), expected.begin(), expected.end());
    if (differ.first != printed.end() && differ.second != expected.end())
        ADD_FAILURE() << "word " << (differ.first - printed.begin()) << " printed " << differ.first->toStdString()
                      << ", the list holds " << differ.second->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Loans, WindowLoansReportOf,
                         ::testing::Values(Loan{"ordinary", "200000", "6", "360", 3},
                                           // 46 characters to a figure: the columns move, the schedule is set smaller.
                                           Loan{"huge", "25000000000000000000000000000000", "6", "360", 3},
                                           // The widest figures a loan can have: a sign and 66 digits, within a
                                           // hair of 10^66, the largest amount a loan may reach.
                                           Loan{"largest",
                                                "-999999000000000000000000000000000000000000000000000000000000000000",
                                                "0.0001", "12", 1}),
                         [](const ::testing::TestParamInfo<Loan>& info) { return std::string(info.param.name); });

// A chart picture placed on a page: the picture as the PDF holds it and the
// box it is drawn in, in points.
struct PlacedPicture {
    QImage image;
    QRectF box;

    // Whether a pixel under `area` is drawn on: clearly darker than the
    // white background, which the picture's compression leaves a little
    // uneven.
    bool drawsUnder(const QRectF& area) const
    {
        const double sx = image.width() / box.width();
        const double sy = image.height() / box.height();
        const int x0 = std::max(0, int(std::floor((area.left() - box.left()) * sx)));
        const int x1 = std::min(image.width(), int(std::ceil((area.right() - box.left()) * sx)));
        const int y0 = std::max(0, int(std::floor((area.top() - box.top()) * sy)));
        const int y1 = std::min(image.height(), int(std::ceil((area.bottom() - box.top()) * sy)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const QRgb p = image.pixel(x, y);
                if (std::min({qRed(p), qGreen(p), qBlue(p)}) < 224)
                    return true;
            }
        return false;
    }
};

// The words of a page that come within `reach` to the left or right of
// what the pictures draw (a word's box as read back shrunk by the
// tolerance).
QStringList wordsReaching(const QList<Word>& words, const QList<PlacedPicture>& pictures, double reach)
{
    QStringList out;
    for (const Word& word : words) {
        const QRectF area = word.box.adjusted(kTolerance - reach, kTolerance, reach - kTolerance, -kTolerance);
        if (std::any_of(pictures.begin(), pictures.end(), [&](const PlacedPicture& p) { return p.drawsUnder(area); }))
            out << word.text;
    }
    return out;
}

struct NamedLoan {
    int nameLength;
    const char* amount;
    bool beside;   // the charts stand beside the analysis
};

// A loan's name on the pie chart's height, or its figures, move the charts
// below the analysis only when they would reach what the charts draw: a
// name that passes over the white margin of the pie's picture leaves them
// beside it.  Wherever the charts stand, no word touches what they draw;
// where they moved, some word would have come within a blank of it beside
// the analysis, and where they stayed, none does.
TEST_F(WindowLoansReport, TheChartsMoveOnlyForATextThatWouldReachWhatTheyDraw)
{
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // clang-format off
    const NamedLoan loans[] = {
        {21, "25000", true},
        {22, "25000", true},
        {28, "25000", true},    // over the white left of the pie's picture
        {31, "25000", true},    // a blank and a little short of the pie's title
        {35, "25000", false},   // into the title "Payment Breakdown"
        {60, "25000", false},
        // Figures of 23 characters run over the pictures' white left, short
        // of what the charts draw; figures of 46 reach them.
        {21, "250000000000000", true},
        {35, "250000000000000", false},
        {21, "25000000000000000000000000000000", false},
    };
    // clang-format on
    for (const NamedLoan& loan : loans) {
        const QString name = alphabet.left(loan.nameLength);
        const QString what = QStringLiteral("%1_%2").arg(loan.nameLength).arg(QString::fromLatin1(loan.amount).size());
        SCOPED_TRACE(what.toStdString());
        addSelectedProfile(name);
        calculateMonthlyLoan(QString::fromLatin1(loan.amount), QStringLiteral("6.5"), QStringLiteral("60"));
        ASSERT_TRUE(dialogs->dialogsShown.isEmpty()) << dialogs->dialogsShown.join(QLatin1Char('|')).toStdString();
        const QString pdf = printPdf(QStringLiteral("loan_report_charts_") + what);
        PdfText::savePages(pdf, 1, 1, 100, TestEnv::screenshotDir() + QStringLiteral("/loan_report_charts_") + what);

        const PdfText::PageWords page = PdfText::words(pdf, 1);
        const QList<QRectF> boxes = PdfText::imageBoxes(pdf, 1);
        const QList<QImage> images = PdfText::pictures(pdf, 1);
        ASSERT_EQ(boxes.size(), 2);
        ASSERT_EQ(images.size(), 2);
        const Word* nameWord = nullptr;
        const Word* amountFinanced = nullptr;
        const Word* annualInterest = nullptr;
        for (const Word& word : page.words) {
            if (word.text == name)
                nameWord = &word;
            else if (word.text == QStringLiteral("Amount") && !amountFinanced)
                amountFinanced = &word;
            else if (word.text == QStringLiteral("Annual"))
                annualInterest = &word;
        }
        ASSERT_TRUE(nameWord && amountFinanced && annualInterest);
        const double lineHeight = annualInterest->box.bottom() - amountFinanced->box.bottom();
        const double blank = amountFinanced->box.width() / 6;

        // Where the charts stand beside the analysis: from its second line,
        // two fifths of the print width wide at the right margin, the line
        // chart under the pie to the same scale.
        const double width = (page.size.width() - 2 * kMargin) / 2.5;
        const double scale = width / images.at(0).width();
        const QRectF pieBeside(page.size.width() - kMargin - width, kMargin + 2 * lineHeight, width,
                               images.at(0).height() * scale);
        const QRectF lineBeside(pieBeside.left(), pieBeside.bottom(), images.at(1).width() * scale,
                                images.at(1).height() * scale);
        const bool beside = std::abs(boxes.at(0).top() - pieBeside.top()) < 1;
        EXPECT_EQ(beside, loan.beside) << "the pie chart's top at " << boxes.at(0).top();

        const QList<PlacedPicture> placed{{images.at(0), boxes.at(0)}, {images.at(1), boxes.at(1)}};
        EXPECT_EQ(wordsReaching(page.words, placed, 0), QStringList());
        const QList<PlacedPicture> wouldBeBeside{{images.at(0), pieBeside}, {images.at(1), lineBeside}};
        if (beside) {
            EXPECT_EQ(wordsReaching(page.words, wouldBeBeside, blank - 1), QStringList());
        } else {
            EXPECT_NE(wordsReaching(page.words, wouldBeBeside, blank + 1), QStringList());
        }
    }
}

// An ordinary loan prints where the report always put it: the values ten
// column units in, the schedule's columns two, seven, thirteen and nineteen
// units in, all at the size of the titles, and the charts beside the
// analysis from its second line.
TEST_F(WindowLoansReport, AnOrdinaryLoanKeepsItsPlaces)
{
    calculateMonthlyLoan(QStringLiteral("200000"), QStringLiteral("6"), QStringLiteral("360"));
    const QString pdf = printPdf(QStringLiteral("loan_report_places"));
    const QList<QList<Word>> schedule = linesOf(PdfText::words(pdf, 2).words);
    const QList<Word>& title = schedule.at(0);
    const QList<Word>& firstRow = schedule.at(2);
    ASSERT_EQ(firstRow.size(), 5);
    const double unit = (firstRow.at(1).box.left() - kMargin) / 2;
    const double lineHeight = firstRow.first().box.bottom() - schedule.at(1).first().box.bottom();
    EXPECT_NEAR(unit, 18, 0.5);   // three characters of 10 points
    const int units[] = {0, 2, 7, 13, 19};
    for (int c = 2; c < 5; ++c)
        EXPECT_NEAR(firstRow.at(c).box.left(), kMargin + units[c] * unit, kTolerance) << c;
    for (const Word& word : firstRow)
        EXPECT_NEAR(word.box.height(), title.first().box.height(), kTolerance);

    const PdfText::PageWords first = PdfText::words(pdf, 1);
    for (const Word& word : first.words)
        if (word.text == QStringLiteral("$200,000.00") || word.text == QStringLiteral("360")) {
            EXPECT_NEAR(word.box.left(), kMargin + 10 * unit, kTolerance) << word.text.toStdString();
        }
    const QList<QRectF> charts = PdfText::imageBoxes(pdf, 1);
    ASSERT_EQ(charts.size(), 2);
    const double printWidth = first.size.width() - 2 * kMargin;
    EXPECT_NEAR(charts.at(0).left(), first.size.width() - kMargin - printWidth / 2.5, 1);
    EXPECT_NEAR(charts.at(0).top(), kMargin + 2 * lineHeight, 1);
}

}   // namespace
