/*
 * Reads the tape-row markup into a Row and replaces characters that are kept out of rows. parse
 * removes an optional five-character "<RC" tag and notes its colour, then scans the rest once for
 * '<', cutting the text at each bold switch that switchAt recognises and joining the pieces into
 * the plain line. isKeptOut decides by Unicode category, and withBlanks applies it to every
 * character of a string.
 */
#include "mainwindow/tape/TapeMarkup.h"

namespace TapeMarkup {

namespace {

// The length of the bold switch at `at` ("<B>" or "</B>", any letter case),
// or 0 when none starts there.
qsizetype switchAt(QStringView text, qsizetype at)
{
    // A view of the rest, not a copy, so testing each '<' costs only the compare even on a very
    // long row.
    const QStringView rest = text.mid(at);
    if (rest.startsWith(QLatin1String("<B>"), Qt::CaseInsensitive))
        return 3;
    if (rest.startsWith(QLatin1String("</B>"), Qt::CaseInsensitive))
        return 4;
    return 0;
}

}   // namespace

Row parse(const QString& rowText)
{
    Row row;
    QStringView text(rowText);
    if (text.startsWith(QLatin1String("<RC"), Qt::CaseInsensitive)) {
        // A text shorter than five characters yields a shorter tag that matches no colour; "<RC0>"
        // and any unknown tag leave the colour Ordinary, and the qMin below keeps mid inside the
        // text.
        const QString tag = text.left(5).toString().toUpper();
        if (tag == QLatin1String("<RC1>"))
            row.colour = TagColour::Red;
        else if (tag == QLatin1String("<RC2>"))
            row.colour = TagColour::Blue;
        else if (tag == QLatin1String("<RC3>"))
            row.colour = TagColour::Green;
        text = text.mid(qMin<qsizetype>(5, text.size()));
    }
    // One pass over the text (a tape row may be megabytes long).
    qsizetype start = 0;
    qsizetype at = text.indexOf(QLatin1Char('<'));
    while (at >= 0) {
        const qsizetype length = switchAt(text, at);
        if (length > 0) {
            // Example: "a<B>b</B>" gives the pieces "a", "b" and "" (the empty tail comes from the
            // append after the loop) and the plain text "ab"; "<B>x" gives "" then "x", so bold
            // stays on the odd pieces.
            row.pieces.append(text.mid(start, at - start).toString());
            start = at + length;
            at = text.indexOf(QLatin1Char('<'), start);
        } else {
            // A '<' that starts no switch stays in the text, and the search resumes one character
            // after it.
            at = text.indexOf(QLatin1Char('<'), at + 1);
        }
    }
    row.pieces.append(text.mid(start).toString());
    if (row.pieces.size() == 1) {
        // With no switch the single piece already is the plain line, so nothing is concatenated.
        row.plain = row.pieces.constFirst();
    } else {
        row.plain.reserve(text.size());
        for (const QString& piece : std::as_const(row.pieces))
            row.plain += piece;
    }
    return row;
}

bool isKeptOut(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

QString withBlanks(QString text)
{
    // Each UTF-16 unit is replaced in place, so the length never changes; a surrogate unit has its
    // own category and is never blanked.
    for (QChar& c : text)
        if (isKeptOut(c))
            c = QLatin1Char(' ');
    return text;
}

}   // namespace TapeMarkup
