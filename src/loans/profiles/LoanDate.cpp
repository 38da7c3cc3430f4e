#include "loans/profiles/LoanDate.h"

#include <QRegularExpression>

namespace LoanDate {

namespace {

// The first year the date field can hold.
constexpr int kFirstYear = 1601;

}   // namespace

QString storedText(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate parse(const QString& text, int referenceYear)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const int month = m.captured(1).toInt();
    const int day = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        const int first = referenceYear - 80;   // the earliest year a two-digit year can name
        const int offset = ((year - first) % 100 + 100) % 100;
        year = first + offset;
    } else if (year < kFirstYear) {
        return {};
    }
    return QDate(year, month, day);   // invalid for 2/30 and the like
}

}   // namespace LoanDate
