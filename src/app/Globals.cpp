/*
 * Converts number text to and from BigNumber with the main window's symbols and base, writes
 * colour-tagged rows to the tape, and converts CSV fields. Each helper that needs the main window
 * asks the provider set by setMainWindowLink at that moment. So bgVAL, Tape and cTape throw
 * std::logic_error while no provider is set. tapeTag picks the colour, tapeRows splits and tags
 * the line, and Tape hands the rows to the window.
 */
#include "app/Globals.h"

#include "app/App.h"
#include "app/NumberText.h"
#include "app/NumberValue.h"
#include "mainwindow/tape/TapeMarkup.h"

#include <algorithm>
#include <stdexcept>

namespace Globals {

namespace {
MainWindowLink& link() { return MainWindowLink::provided(); }

const QString kLineEnd = QStringLiteral("\n");
}   // namespace

void setMainWindowLink(std::function<MainWindowLink&()> provider) { MainWindowLink::setProvider(std::move(provider)); }

BigNumber bgVAL(const QString& text, int base)
{
    MainWindowLink& window = link();
    // Empty text reads the display, and a base of -1 means CurrentNumberSystem.
    const QString shown = text.isEmpty() ? window.displayText() : text;
    return NumberValue::read(shown, window.numberContext().symbols, base == -1 ? CurrentNumberSystem : base);
}

QString bgSTR(const BigNumber& n, int base)
{
    return NumberValue::text(n, base == -1 ? CurrentNumberSystem : base, bgResolution);
}

QString tapeTag(const QString& line, const QString& colourName)
{
    QString colour = colourName;
    // With no colour given, a line that starts (after leading blanks) or ends with a minus turns
    // red. A line starting with five minus signs is excluded: "  -12.50" is red, but "-----" stays
    // <RC0>.
    if (colour.isEmpty() && line.left(5) != QLatin1String("-----")) {
        qsizetype i = 0;
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        if (line.mid(i).startsWith(QLatin1Char('-')) || line.endsWith(QLatin1Char('-')))
            colour = QStringLiteral("Red");
    }
    if (colour.compare(QLatin1String("Red"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("<RC1>");
    if (colour.compare(QLatin1String("Blue"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("<RC2>");
    if (colour.compare(QLatin1String("Green"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("<RC3>");
    return QStringLiteral("<RC0>");
}

QStringList tapeRows(const QString& line, const QString& colourName)
{
    // An empty line or a lone line end gives one empty row with no tag.
    if (line.isEmpty() || line == kLineEnd)
        return {QString()};
    const QString tag = tapeTag(line, colourName);
    // A line end of any kind (LF, CR LF, CR) starts a new row, and any other
    // character kept out of rows (a Tab, a NUL from a stored name, a line
    // separator) becomes a blank: a row never holds one, so a saved tape
    // always reads back.
    QString text = line;
    // CR LF must become LF before lone CRs do; the other order would turn each CR LF into two line
    // ends and add an empty row.
    text.replace(QStringLiteral("\r\n"), kLineEnd);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList rows = text.split(kLineEnd);
    for (QString& row : rows)
        row = tag + TapeMarkup::withBlanks(std::move(row));
    return rows;
}

void Tape(const QString& line, const QString& colourName) { link().appendTapeRows(tapeRows(line, colourName)); }

void cTape(const QString& label, const BigNumber& value)
{
    // bgVAL with empty text reads the display, so a value equal to the shown number is not
    // written.
    if (value == bgVAL(QString(), -1))
        return;
    MainWindowLink& window = link();
    // The tape shows at most four decimals, whatever the display shows.
    NumberContext context = window.numberContext();
    context.floatingPlaces = 4;
    const QString text = QStringLiteral("<B>") + label + QStringLiteral(": </B>") +
                         window.zq_Format(bgSTR(value, 10), QString(), 0, true, true, context);
    Tape(text, QString());
}

QString csvFormat(const QString& field)
{
    // A field with a quote has each quote doubled and is wrapped in quotes: a"b becomes "a""b". A
    // field with only a comma is just wrapped.
    if (field.contains(QLatin1Char('"'))) {
        QString doubled = field;
        doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return QLatin1Char('"') + doubled + QLatin1Char('"');
    }
    if (field.contains(QLatin1Char(',')))
        return QLatin1Char('"') + field + QLatin1Char('"');
    return field;
}

// A quote starts quoting. While quoting, a doubled quote keeps one quote and a comma stays in the
// field.
QString csvToTab(const QString& line)
{
    QString out;
    QString field;
    int fieldsOut = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            if (!quoted) {
                quoted = true;
            } else if (i == line.size() - 1) {
                // a closing quote at the very end: nothing to keep
            } else if (line.at(i + 1) == QLatin1Char('"')) {
                field += QLatin1Char('"');
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == QLatin1Char(',') && !quoted) {
            ++fieldsOut;
            if (fieldsOut > 1)
                out += QLatin1Char('\t');
            out += field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is written only when it is not empty, so "a,b," gives "a\tb" while "a,,b"
    // gives "a\t\tb".
    if (!field.isEmpty()) {
        if (fieldsOut > 0)
            out += QLatin1Char('\t');
        out += field;
    }
    return out;
}

QString ZQ_Version(bool) { return App::ShortVersion(); }

}   // namespace Globals
