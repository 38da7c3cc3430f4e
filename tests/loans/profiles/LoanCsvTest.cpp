// The loan CSV file: fields, record lines, numbers and reading a file back.

#include "LoanSamples.h"

#include "loans/profiles/LoanCsv.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// The sample profile under a name that must be quoted, locked.
LoanProfile quotedSample()
{
    // The comma in the name forces the name field into quotes in record lines.
    LoanProfile p = LoanSamples::profile();
    p.name = QStringLiteral("Home, sweet home");
    p.locked = 1;
    return p;
}

TEST(LoanCsv, TheHeaderNamesNineteenFields)
{
    // Splitting the header on commas gives kFieldCount fields, and its text is fixed to the
    // character, including the space before "Home Insurance".
    EXPECT_EQ(LoanCsv::header().size(), 247);
    EXPECT_EQ(LoanCsv::header().split(QLatin1Char(',')).size(), LoanCsv::kFieldCount);
    EXPECT_TRUE(LoanCsv::header().contains(QStringLiteral("Property Tax, Home Insurance,PMI")));
}

TEST(LoanCsv, FieldsHoldingSeparatorsQuotesTabsOrLineEndsAreQuoted)
{
    // Empty and plain text stay as they are; a comma, quote, Tab, CR or LF puts the field in
    // quotes, with each inner quote doubled.
    const struct {
        QString in, out;
    } rows[] = {
        {QString(), QString()},
        {QStringLiteral("plain name"), QStringLiteral("plain name")},
        {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("Bob's \"car\", 2021"), QStringLiteral("\"Bob's \"\"car\"\", 2021\"")},
        {QStringLiteral("a\tb"), QStringLiteral("\"a\tb\"")},
        {QStringLiteral("a\r\nb"), QStringLiteral("\"a\r\nb\"")},
        {QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
    };
    for (const auto& r : rows)
        EXPECT_EQ(LoanCsv::field(r.in), r.out) << r.in.toStdString();
}

TEST(LoanCsv, ARecordLineHoldsStoredValuesWithAPointWhateverTheLocale)
{
    // The default locale is restored before any check, so a failed check cannot leave the German
    // locale set for later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString line = LoanCsv::recordLine(quotedSample());
    QLocale::setDefault(before);
    EXPECT_EQ(line, QStringLiteral("\"Home, sweet home\",1,200000,6.125,360,1,3,3/1/24,2,31999.99,4500.5,1000,250.25,"
                                   "7.25,250000,50000,3600,1200.75,0.1"));

    const QString empty = LoanCsv::recordLine(LoanProfile{});
    // A default profile writes an empty name, an empty date and zero in each of the 17 numeric
    // fields.
    EXPECT_EQ(empty, QStringLiteral(",0,0,0,0,0,0,,0,0,0,0,0,0,0,0,0,0,0"));
}

TEST(LoanCsv, ADurationWithAFractionIsWrittenAsStored)
{
    LoanProfile p;
    p.duration = 2.5;
    // Field 4 is the duration, written with its fraction.
    EXPECT_EQ(LoanCsv::recordLine(p).split(QLatin1Char(',')).at(4), QStringLiteral("2.5"));
}

TEST(LoanCsv, NumbersAreWrittenSoTheyReadBackExactly)
{
    const struct {
        double value;
        const char* text;
    } forms[] = {{200000, "200000"},         {0.1, "0.1"},    {-1234.5, "-1234.5"}, {6.125, "6.125"},
                 {1e15, "1000000000000000"}, {1e21, "1e+21"}, {1e-7, "1e-07"},      {0.000001, "0.000001"}};
    for (const auto& f : forms)
        EXPECT_EQ(LoanCsv::numberText(f.value), QString::fromLatin1(f.text)) << f.text;

    // Each value, the largest finite double included, reads back exactly and is written without a
    // comma, so it never splits a field.
    for (const double v : {0.0, 0.1, 1.0 / 3, -1234.5, 1e21, 1e-7, 123456789.125, 1.7976931348623157e308}) {
        bool finite = false;
        EXPECT_EQ(LoanCsv::numberAtStart(LoanCsv::numberText(v), &finite), v) << LoanCsv::numberText(v).toStdString();
        EXPECT_TRUE(finite);
        EXPECT_FALSE(LoanCsv::numberText(v).contains(QLatin1Char(',')));
    }
}

// Reads the longest decimal number at the start after spaces: "1,000.50" stops at the comma giving
// 1, "1e" gives 1. Text with no number, inf, nan, hex and an underflow give 0 and stay finite;
// only an overflow reports not finite.
TEST(LoanCsv, TheNumberAtTheStartOfAField)
{
    const struct {
        const char* text;
        double value;
        bool finite;
    } rows[] = {
        {"12.5", 12.5, true}, {"  -3", -3, true},    {"+2", 2, true},  {".5", 0.5, true}, {"7.", 7, true},
        {"1e3", 1000, true},  {"1E-2x", 0.01, true}, {"1e", 1, true},  {"2e+", 2, true},  {"1,000.50", 1, true},
        {"$5", 0, true},      {"abc", 0, true},      {"", 0, true},    {"-", 0, true},    {".", 0, true},
        {"yes", 0, true},     {"inf", 0, true},      {"nan", 0, true}, {"0x1F", 0, true}, {"1e-999", 0, true},
        {"1e999", 0, false},  {"-1e999", 0, false},
    };
    for (const auto& r : rows) {
        // finite starts as the opposite of the expected value, so each check proves the call wrote
        // it.
        bool finite = !r.finite;
        EXPECT_EQ(LoanCsv::numberAtStart(QString::fromLatin1(r.text), &finite), r.value) << r.text;
        EXPECT_EQ(finite, r.finite) << r.text;
    }
}

TEST(LoanCsv, ARecordIsOneLineAndAQuoteMustCloseOnIt)
{
    // Lines end at CR LF, CR or LF; a quote never carries a record onto the next line.
    const QString text = QStringLiteral("a,b\r\n\r\n\"x,y\",\"q\"\"q\",\"c,d\"\rlast,\n  \n\"open\nnext\n");
    LoanCsv::LineReader lines(text);
    QStringView line;
    QStringList seen;
    while (lines.next(&line))
        seen << QString::number(lines.lineNumber()) + QLatin1Char('|') + line.toString();
    EXPECT_EQ(seen,
              (QStringList{"1|a,b", "2|", "3|\"x,y\",\"q\"\"q\",\"c,d\"", "4|last,", "5|  ", "6|\"open", "7|next"}));

    QStringList fields;
    // Quotes are removed and doubled quotes become one; a trailing comma leaves an empty last
    // field.
    EXPECT_TRUE(LoanCsv::splitLine(u"\"x,y\",\"q\"\"q\",\"c,d\"", &fields));
    EXPECT_EQ(fields, QStringList({"x,y", "q\"q", "c,d"}));
    EXPECT_TRUE(LoanCsv::splitLine(u"last,", &fields));
    EXPECT_EQ(fields, QStringList({"last", ""}));
    EXPECT_FALSE(LoanCsv::splitLine(u"\"open", &fields));
    // After "b", the doubled quote is a literal quote, so the field stays open to the line's end
    // and the split fails.
    EXPECT_FALSE(LoanCsv::splitLine(u"a,\"b\"\",c", &fields));

    // Empty text has no line, and a final line end adds no empty line after it.
    LoanCsv::LineReader none(QString{});
    EXPECT_FALSE(none.next(&line));
    LoanCsv::LineReader one(u"one\n");
    EXPECT_TRUE(one.next(&line));
    EXPECT_FALSE(one.next(&line));   // no line after the last line end
}

QString file(const QStringList& lines, const char* ending = "\n")
{
    // The ending is also put after the last line, as a written file would have.
    return lines.join(QString::fromLatin1(ending)) + QString::fromLatin1(ending);
}

// The header is judged by its field count, with a Tab counting as a separator, not by its
// captions: a record line passes as a header.
TEST(LoanCsv, AFileIsReadOnlyBehindAHeaderOfNineteenFields)
{
    const QString eighteen = QStringList(18, QStringLiteral("x")).join(QLatin1Char(','));
    const QString twenty = QStringList(20, QStringLiteral("x")).join(QLatin1Char(','));
    QString tabbed = LoanCsv::header();
    tabbed.replace(QStringLiteral("Loan Name"), QStringLiteral("Loan\tName"));
    const struct {
        const char* what;
        QString data;
        bool valid;
        int rows;
    } cases[] = {
        {"empty file", QString(), true, 0},
        {"header only", file({LoanCsv::header()}), true, 0},
        {"18 fields", file({eighteen, LoanCsv::recordLine(quotedSample())}), false, 0},
        {"20 fields", file({twenty, LoanCsv::recordLine(quotedSample())}), false, 0},
        {"blank first line", file({QString(), LoanCsv::header(), LoanCsv::recordLine(quotedSample())}), false, 0},
        {"a record as header", file({LoanCsv::recordLine(quotedSample())}), true, 0},
        {"quote open on the header",
         file({QStringLiteral("\"") + LoanCsv::header(), LoanCsv::recordLine(quotedSample())}), false, 0},
        // An empty last field is not counted, a Tab splits a caption.
        {"19 captions and a comma", file({LoanCsv::header() + QLatin1Char(','), LoanCsv::recordLine(quotedSample())}),
         true, 1},
        {"19 captions and two commas", file({LoanCsv::header() + QStringLiteral(",,")}), false, 0},
        {"18 captions and a comma", file({eighteen + QLatin1Char(','), LoanCsv::recordLine(quotedSample())}), false, 0},
        {"a Tab within a caption", file({tabbed, LoanCsv::recordLine(quotedSample())}), false, 0},
    };
    // No case refuses a row; only the validity and count of the rows read vary.
    for (const auto& c : cases) {
        const LoanCsv::ParsedFile parsed = LoanCsv::parse(c.data);
        EXPECT_EQ(parsed.validHeader, c.valid) << c.what;
        EXPECT_EQ(parsed.rows.size(), c.rows) << c.what;
        EXPECT_TRUE(parsed.refused.isEmpty()) << c.what;
    }
}

TEST(LoanCsv, RecordLinesReadBackByPosition)
{
    LoanProfile odd = quotedSample();
    odd.name = QStringLiteral("There, \"quoted\" and on");
    // The lines are numbered from 1 with the header first: sample 2, blank 3, Short 4, spaces 5,
    // Signs 6, Words 7, odd 8, Huge 9.
    const QString data =
        file({LoanCsv::header(), LoanCsv::recordLine(quotedSample()), QString(), QStringLiteral("Short,1.7,100,5,12.5"),
              QStringLiteral("  "), QStringLiteral("Signs,-0.5,,,12,1,9,x,-1,,,,,,,,,,,extra,fields"),
              QStringLiteral("Words,yes,1e999,5"), LoanCsv::recordLine(odd), QStringLiteral("Huge,1e19")},
             "\r\n");
    const LoanCsv::ParsedFile parsed = LoanCsv::parse(data);
    ASSERT_TRUE(parsed.validHeader);
    // The blank and space-only lines are skipped and two lines are refused, leaving four rows.
    ASSERT_EQ(parsed.rows.size(), 4);

    EXPECT_EQ(parsed.rows.at(0).profile, quotedSample());
    EXPECT_EQ(parsed.rows.at(0).line, 2);

    LoanProfile shortRow;
    shortRow.name = QStringLiteral("Short");
    shortRow.locked = 1;
    shortRow.amountFinanced = 100;
    shortRow.interestRate = 5;
    // Fields past the end of a short line keep their defaults; a locked value of 1.7 is stored as
    // 1 and the duration keeps its fraction.
    shortRow.duration = 12.5;
    EXPECT_EQ(parsed.rows.at(1).profile, shortRow);
    EXPECT_EQ(parsed.rows.at(1).line, 4);

    const LoanProfile& signs = parsed.rows.at(2).profile;
    // −0.5 locked is stored as 0, empty fields give 0, and fields past the nineteenth are ignored.
    EXPECT_EQ(signs.locked, 0);
    EXPECT_EQ(signs.duration, 12);
    EXPECT_EQ(signs.frequency, 9);   // stored as read; the menus show item 0
    EXPECT_EQ(signs.compounded, -1);
    EXPECT_EQ(signs.firstPaymentDate, QStringLiteral("x"));
    EXPECT_EQ(signs.pmi, 0);

    EXPECT_EQ(parsed.rows.at(3).profile, odd);
    EXPECT_EQ(parsed.rows.at(3).line, 8);

    ASSERT_EQ(parsed.refused.size(), 2);
    EXPECT_EQ(parsed.refused.at(0).line, 7);
    // An overflowing amount refuses the row with the field's caption and its text, while "yes" in
    // Locked simply reads as 0.
    EXPECT_TRUE(parsed.refused.at(0).reason.contains(QStringLiteral("Amount Financed \"1e999\"")))
        << parsed.refused.at(0).reason.toStdString();
    EXPECT_EQ(parsed.refused.at(1).line, 9);
    // A finite 1e19 in Locked is refused too.
    EXPECT_TRUE(parsed.refused.at(1).reason.contains(QStringLiteral("Locked \"1e19\"")));
}

}   // namespace
