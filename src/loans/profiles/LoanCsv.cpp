#include "loans/profiles/LoanCsv.h"


#include <QLocale>

#include <cmath>

namespace LoanCsv {

QString header()
{
    return QStringLiteral(
        "Loan Name,Locked,Amount Financed,Interest Rate,Duration,Duration Type,Frequency,First Payment Date,"
        "Compounded,Vehicle Price,Trade In Amount,Car Down Payment,Owed On Trade,Sales Tax Rate,Home Price,"
        "Home Down Payment,Property Tax, Home Insurance,PMI");
}

QString field(const QString& text)
{
    // A field holding any of these is wrapped in quotes with each inner quote doubled: He said
    // "hi" is written as "He said ""hi""".
    static const QString mustQuote = QStringLiteral("\",\t\r\n");
    bool quote = false;
    for (const QChar c : text)
        quote = quote || mustQuote.contains(c);
    if (!quote)
        return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString numberText(double value)
{
    // Plain digits for the amounts and rates a loan holds, an exponent only
    // for the very large or very small.
    const double size = std::fabs(value);
    // Zero and magnitudes from 1e-6 up to but not including 1e16 get plain digits; the rest use
    // 'g', which with the shortest precision gives forms such as "1e+21".
    const char format = size == 0 || (size >= 1e-6 && size < 1e16) ? 'f' : 'g';
    return QString::number(value, format, QLocale::FloatingPointShortest);
}

QString recordLine(const LoanProfile& p)
{
    // The fields follow the header's order, and readRow reads them back by the same positions 1 to
    // 19, so the two lists must change together.
    const QStringList fields = {
        field(p.name),
        QString::number(p.locked),
        numberText(p.amountFinanced),
        numberText(p.interestRate),
        numberText(p.duration),   // as typed: 360, or 2.5
        QString::number(p.durationType),
        QString::number(p.frequency),
        field(p.firstPaymentDate),
        QString::number(p.compounded),
        numberText(p.vehiclePrice),
        numberText(p.tradeInAmt),
        numberText(p.carDownPayment),
        numberText(p.owedOnTrade),
        numberText(p.salesTaxRate),
        numberText(p.homePrice),
        numberText(p.homeDownPayment),
        numberText(p.propertyTax),
        numberText(p.homeInsurance),
        numberText(p.pmi),
    };
    return fields.join(QLatin1Char(','));
}

QByteArray encode(const QList<LoanProfile>& profiles)
{
    QString text = header() + QLatin1Char('\n');
    for (const LoanProfile& p : profiles)
        text += recordLine(p) + QLatin1Char('\n');
    return text.toUtf8();
}

double numberAtStart(const QString& text, bool* finite)
{
    if (finite)
        *finite = true;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto isDigit = [&](qsizetype k) {
        return k < n && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9');
    };
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (isDigit(i)) {
        ++i;
        digits = true;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            digits = true;
        }
    }
    // At least one digit is needed before or after the point: "-", "." and "abc" give 0, while
    // "-.5" gives -0.5.
    if (!digits)
        return 0;
    // An exponent is taken only when digits follow it, so "12e" and "12e+" read 12 while "1e5x"
    // reads 100000.
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < n && (text.at(k) == QLatin1Char('+') || text.at(k) == QLatin1Char('-')))
            ++k;
        if (isDigit(k)) {
            while (isDigit(k))
                ++k;
            i = k;
        }
    }
    // QString::toDouble reads with "." whatever the locale; an overflow
    // gives an infinity, an underflow 0.
    const double value = text.mid(start, i - start).toDouble();
    // An overflow such as "1e999" sets finite to false and returns 0, and the caller decides
    // whether to refuse the line.
    if (!std::isfinite(value)) {
        if (finite)
            *finite = false;
        return 0;
    }
    return value;
}

bool splitLine(QStringView line, QStringList* fields)
{
    fields->clear();
    QString current;
    bool inQuotes = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        // A quote toggles the quoted state wherever it appears in a field. Inside quotes a doubled
        // quote adds one quote; outside, "" opens and closes at once and adds nothing.
        if (c == QLatin1Char('"')) {
            if (inQuotes && i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                current += c;
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (c == QLatin1Char(',') && !inQuotes) {
            fields->append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last field is always appended, so an empty line yields one empty field and "a," yields
    // two.
    fields->append(current);
    return !inQuotes;
}

bool isHeader(QStringView line)
{
    QStringList fields;
    if (!splitLine(line, &fields))
        return false;
    // An empty last field (a line ending in ",") does not count, and a Tab
    // within a caption separates two.
    if (fields.last().isEmpty())
        fields.removeLast();
    qsizetype count = fields.size();
    for (const QString& f : std::as_const(fields))
        count += f.count(QLatin1Char('\t'));
    return count == kFieldCount;
}

bool LineReader::next(QStringView* line)
{
    const qsizetype n = mText.size();
    // After the final line end mPos reaches n, so a trailing line end returns no further empty
    // line, and an empty text returns none at all.
    if (mPos >= n)
        return false;
    qsizetype end = mPos;
    while (end < n && mText.at(end) != QLatin1Char('\n') && mText.at(end) != QLatin1Char('\r'))
        ++end;
    *line = mText.mid(mPos, end - mPos);
    ++mNumber;
    mPos = end;
    if (mPos < n) {
        // CR LF is consumed as one line end, while a lone CR or LF ends a line by itself, so
        // "a\r\rb" gives "a", "" and "b".
        if (mText.at(mPos) == QLatin1Char('\r') && mPos + 1 < n && mText.at(mPos + 1) == QLatin1Char('\n'))
            ++mPos;
        ++mPos;
    }
    return true;
}

namespace {

// Reads one record's fields into a profile; false with the reason when a
// number cannot be stored.
bool readRow(const QStringList& fields, LoanProfile& p, QString* reason)
{
    // The header's captions name the failing field in a reason; they are trimmed because " Home
    // Insurance" starts with a blank.
    static const QStringList captions = header().split(QLatin1Char(','));
    // Positions are 1-based, and a field past the end of a short line reads as empty, which gives
    // 0 for a number.
    auto text = [&](int k) { return k <= fields.size() ? fields.at(k - 1) : QString(); };
    bool ok = true;
    auto number = [&](int k) {
        bool finite = true;
        const double v = numberAtStart(text(k), &finite);
        // Only the first failing field sets the reason, because ok guards it; later fields are
        // still read.
        if (!finite && ok) {
            ok = false;
            *reason = QStringLiteral("%1 \"%2\" is not a number that can be stored")
                          .arg(captions.at(k - 1).trimmed(), text(k).trimmed());
        }
        return v;
    };
    auto integer = [&](int k) -> qint64 {
        // Integer fields are truncated toward zero, so "2.9" stores 2 and "-1.5" stores -1.
        const double v = std::trunc(number(k));
        // 2^63 is the first double beyond a 64-bit integer.
        if (std::fabs(v) >= 9223372036854775808.0) {
            if (ok)
                *reason = QStringLiteral("%1 \"%2\" is not a number that can be stored")
                              .arg(captions.at(k - 1).trimmed(), text(k).trimmed());
            ok = false;
            return 0;
        }
        return qint64(v);
    };
    p.name = text(1);
    p.locked = integer(2);
    p.amountFinanced = number(3);
    p.interestRate = number(4);
    p.duration = number(5);
    p.durationType = integer(6);
    p.frequency = integer(7);
    p.firstPaymentDate = text(8);
    p.compounded = integer(9);
    p.vehiclePrice = number(10);
    p.tradeInAmt = number(11);
    p.carDownPayment = number(12);
    p.owedOnTrade = number(13);
    p.salesTaxRate = number(14);
    p.homePrice = number(15);
    p.homeDownPayment = number(16);
    p.propertyTax = number(17);
    p.homeInsurance = number(18);
    p.pmi = number(19);
    return ok;
}

}   // namespace

LineKind readLine(QStringView line, LoanProfile* profile, QString* reason)
{
    QStringList fields;
    if (!splitLine(line, &fields)) {
        *reason = QStringLiteral("a quoted field does not close on this line");
        return LineKind::Refused;
    }
    // A line counts as blank only when it has no comma, no quote and nothing but whitespace; a
    // line such as "" or "," goes on to the checks below.
    if (fields.size() == 1 && !line.contains(QLatin1Char('"')) && fields.first().trimmed().isEmpty())
        return LineKind::Blank;
    static const QStringList captions = header().split(QLatin1Char(','));
    auto controlIn = [](const QString& f) {
        for (const QChar c : f)
            if (c.category() == QChar::Other_Control)
                return c;
        return QChar();
    };
    auto refuse = [&](qsizetype k, const QString& what) {
        *reason = captions.at(k).trimmed() + what;
        return LineKind::Refused;
    };
    auto holdsControl = [&](qsizetype k) {
        // The code point is written as four uppercase hex digits: a Tab in the rate field gives
        // "Interest Rate holds a control character (U+0009)".
        const QString code = QStringLiteral("%1").arg(controlIn(fields.at(k)).unicode(), 4, 16, QLatin1Char('0'));
        return refuse(k, QStringLiteral(" holds a control character (U+%1)").arg(code.toUpper()));
    };
    auto tooLong = [&](qsizetype k) {
        return refuse(k, QStringLiteral(" is longer than %1 characters").arg(kMaxFieldLength));
    };
    // The name by the rule of the profile dialogs, every other field by the
    // same bounds.
    switch (checkLoanName(fields.first())) {
    case LoanNameCheck::Empty: return refuse(0, QStringLiteral(" is empty"));
    case LoanNameCheck::ControlCharacter: return holdsControl(0);
    case LoanNameCheck::TooLong: return tooLong(0);
    case LoanNameCheck::Acceptable: break;
    }
    // Fields past the nineteenth are neither checked nor read, and fields missing from a short
    // line have nothing to check.
    for (qsizetype k = 1; k < fields.size() && k < kFieldCount; ++k) {
        if (!controlIn(fields.at(k)).isNull() || fields.at(k).contains(QChar(0)))
            return holdsControl(k);
        if (fields.at(k).size() > kMaxFieldLength)
            return tooLong(k);
    }
    // Fields after the nineteenth are ignored whatever they hold.
    return readRow(fields, *profile, reason) ? LineKind::Profile : LineKind::Refused;
}

ParsedFile parse(QStringView text)
{
    ParsedFile out;
    LineReader lines(text);
    QStringView line;
    // An empty text yields no line, so it counts as a valid file with no rows.
    if (!lines.next(&line))
        return out;
    // A first line that is not a header stops the parse before any record is read.
    if (!isHeader(line)) {
        out.validHeader = false;
        return out;
    }
    while (lines.next(&line)) {
        // Each line gets a freshly initialised profile, so no line inherits values from the one
        // before it.
        Row row{lines.lineNumber(), {}};
        QString reason;
        switch (readLine(line, &row.profile, &reason)) {
        case LineKind::Blank: break;
        case LineKind::Profile: out.rows.append(row); break;
        case LineKind::Refused: out.refused.append({lines.lineNumber(), reason}); break;
        }
    }
    return out;
}

}   // namespace LoanCsv
