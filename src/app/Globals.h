#pragma once

// The program-wide module: number text conversion, the tape writers, CSV
// field helpers and a few shared values.

#include "app/MainWindowLink.h"
#include "app/NumberText.h"
#include "platform/BigNumber.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Globals {

// Shared values.
inline int bgResolution = 128;         // scientific threshold for bgSTR
inline int CurrentNumberSystem = 10;   // 10, 16, 2 or 8
inline bool Okay = false;              // answer of the last confirmation

// The main window as the core sees it (see app/MainWindowLink.h); the
// number and tape helpers ask `provider` on each use.
using MainWindowLink = ::MainWindowLink;
void setMainWindowLink(std::function<MainWindowLink&()> provider);

// Text and base (2, 8, 10, 16, or -1 for the current base) to a number.
// Empty text reads the display.  Never throws for unreadable text (gives 0).
BigNumber bgVAL(const QString& text, int base);
// A number to canonical text in a base ("." as the point, no grouping).
QString bgSTR(const BigNumber& n, int base);

// The colour tag for a line written with `colourName` ("Red", "Blue",
// "Green", case ignored; anything else, or empty without the automatic red
// rule, is "<RC0>").
QString tapeTag(const QString& line, const QString& colourName);
// The rows `Tape` appends for a line: one per line of it (LF, CR LF or CR
// ends a line), every other character that TapeMarkup keeps out of rows (a
// control character, a line or paragraph separator) written as a blank.
QStringList tapeRows(const QString& line, const QString& colourName);
// Appends the line's rows to the main window's tape.
void Tape(const QString& line, const QString& colourName = QString());
// Appends "<B>label: </B>value" unless value equals the displayed number.
void cTape(const QString& label, const BigNumber& value);

QString csvFormat(const QString& field);
QString csvToTab(const QString& line);

QString ZQ_Version(bool ignored = true);

}   // namespace Globals
