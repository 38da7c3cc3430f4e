#pragma once

// The tape-row markup, read the same way by the tape list's painter, the
// printed report and the tape file: an optional colour tag "<RC0>".."<RC3>"
// in front, then text in which "<B>" and "</B>" each switch between regular
// and bold (the text before the first switch is regular).

#include <QString>
#include <QStringList>

namespace TapeMarkup {

// The colour a row's tag asks for.
enum class TagColour { Ordinary, Red, Blue, Green };

struct Row {
    TagColour colour = TagColour::Ordinary;
    // The text cut at every bold switch: pieces[0] regular, pieces[1] bold,
    // and so on; empty pieces are kept so the alternation stays right.
    QStringList pieces;
    // The text without tag and switches: the line as it reads.
    QString plain;

    bool isBold(int piece) const { return piece % 2 == 1; }
};

// Reads one row.  A tag is the first five characters when the first three
// are "<RC" (any letter case); only "<RC0>".."<RC3>" choose a colour, any
// other such five characters are removed without one.  The bold switches
// are matched in any letter case (tape files may hold "<b>").
Row parse(const QString& rowText);

// Whether a character is kept out of tape rows: a control character
// (Unicode's Cc: Tab, ESC, BEL, VT, FF, DEL, NEL, the line ends and the
// rest) or a line or paragraph separator (U+2028, U+2029).  Other programs
// read several of them as line breaks, and escape sequences reach a
// terminal that shows a saved tape.
bool isKeptOut(QChar c);
// `text` with every character kept out of rows written as one blank.
QString withBlanks(QString text);

// The colours of the tape on screen and on paper (0xRRGGBB).
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kBlue = 0x0000FF;
constexpr unsigned kGreen = 0x00FF00;

// The 0xRRGGBB colour of a tag; `ordinary` for TagColour::Ordinary.
constexpr unsigned rgb(TagColour colour, unsigned ordinary)
{
    switch (colour) {
    case TagColour::Red: return kRed;
    case TagColour::Blue: return kBlue;
    case TagColour::Green: return kGreen;
    case TagColour::Ordinary: break;
    }
    return ordinary;
}

}   // namespace TapeMarkup
