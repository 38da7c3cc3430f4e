#include "loans/profiles/LoanCsv.h"

#include "platform/Utf8Text.h"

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
    const char format = size == 0 || (size >= 1e-6 && size < 1e16) ? 'f' : 'g';
    return QString::number(value, format, QLocale::FloatingPointShortest);
}

QString recordLine(const LoanProfile& p)
{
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
    auto isDigit = [&](qsizetype k) { return k < n && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9'); };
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
    if (!digits)
        return 0;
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
    if (!std::isfinite(value)) {
        if (finite)
            *finite = false;
        return 0;
    }
    return value;
}

QList<Record> records(const QString& text)
{
    QList<Record> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    // Steps over a line ending at i (CR LF, LF or CR) and counts the line.
    auto lineEnd = [&]() -> qsizetype {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            return 2;
        return (c == QLatin1Char('\r') || c == QLatin1Char('\n')) ? 1 : 0;
    };
    while (i < n) {
        Record rec;
        rec.line = line;
        QString current;
        bool inQuotes = false;
        bool quoted = false;
        while (i < n) {
            const QChar c = text.at(i);
            if (const qsizetype end = lineEnd()) {
                ++line;
                if (!inQuotes) {
                    i += end;
                    break;
                }
                current += text.mid(i, end);
                i += end;
            } else if (c == QLatin1Char('"')) {
                if (inQuotes && i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    i += 2;
                    continue;
                }
                inQuotes = !inQuotes;
                quoted = true;
                ++i;
            } else if (c == QLatin1Char(',') && !inQuotes) {
                rec.fields.append(current);
                current.clear();
                ++i;
            } else {
                current += c;
                ++i;
            }
        }
        rec.fields.append(current);
        rec.blank = !quoted && rec.fields.size() == 1 && rec.fields.first().trimmed().isEmpty();
        out.append(rec);
    }
    return out;
}

namespace {

// Reads one record's fields into a profile; false with the reason when a
// number cannot be stored.
bool readRow(const QStringList& fields, LoanProfile& p, QString* reason)
{
    static const QStringList captions = header().split(QLatin1Char(','));
    auto text = [&](int k) { return k <= fields.size() ? fields.at(k - 1) : QString(); };
    bool ok = true;
    auto number = [&](int k) {
        bool finite = true;
        const double v = numberAtStart(text(k), &finite);
        if (!finite && ok) {
            ok = false;
            *reason = QStringLiteral("%1 \"%2\" is not a number that can be stored")
                          .arg(captions.at(k - 1).trimmed(), text(k).trimmed());
        }
        return v;
    };
    auto integer = [&](int k) -> qint64 {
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

}  // namespace

ParsedFile parse(const QByteArray& data)
{
    const QString text = Utf8Text::decodeFile(data);
    const QList<Record> all = records(text);
    ParsedFile out;
    if (all.isEmpty())
        return out;
    if (all.first().fields.size() != kFieldCount) {
        out.validHeader = false;
        return out;
    }
    for (qsizetype r = 1; r < all.size(); ++r) {
        const Record& rec = all.at(r);
        if (rec.blank)
            continue;
        Row row{rec.line, {}};
        QString reason;
        if (readRow(rec.fields, row.profile, &reason))
            out.rows.append(row);
        else
            out.refused.append({rec.line, reason});
    }
    return out;
}

}  // namespace LoanCsv
