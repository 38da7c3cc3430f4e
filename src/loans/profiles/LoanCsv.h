#pragma once

// The loan CSV file: a header line of nineteen captions, then one record
// line per profile.  A record line holds every column of the profile but
// its ID, in the header's order (name first, lock flag second), as plain
// numbers with "." as the point whatever the user's symbols.
//
// Writing: a field holding a double quote, a comma, a Tab, a CR or an LF
// is enclosed in double quotes with each inner double quote doubled, so
// any name survives the round trip.  Lines end with LF.
//
// Reading: lines may end with LF, CR LF or CR; a quoted field may hold
// commas, doubled quotes and line ends; blank lines are skipped; a line
// ending after the last line starts no further line.  The first line is
// the header and must hold exactly 19 fields (its captions are not
// compared).  A record line with fewer fields reads the missing ones as
// empty, fields after the nineteenth are ignored, and a number field reads
// the number at its start (0 when there is none).  A line is refused when
// a number in it is not finite (1e999) or an integer field does not fit a
// 64-bit integer.

#include "loans/profiles/LoanProfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace LoanCsv {

constexpr int kFieldCount = 19;

// The header line, without a line ending.
QString header();

// One field as written: quoted when it must be.
QString field(const QString& text);

// A double as the record line writes it: the shortest text that reads back
// as the same double, in plain digits from 1e-6 to 1e16 ("0.1", "25000",
// "1234.5") and with an exponent beyond ("1e+21", "1e-07").
QString numberText(double value);

// The record line of one profile, without a line ending.
QString recordLine(const LoanProfile& profile);

// The whole file: the header and one record line per profile, each line
// ended by LF, in UTF-8.
QByteArray encode(const QList<LoanProfile>& profiles);

// The number at the start of `text` after blanks: an optional sign, digits
// with an optional "." and fraction, an optional exponent.  No number
// gives 0.  `finite` is false when the number overflows a double.
double numberAtStart(const QString& text, bool* finite = nullptr);

// One record of a CSV text: its fields and the file line it starts on.
struct Record {
    int line = 0;
    QStringList fields;
    bool blank = false;   // an empty or blank line, nothing quoted on it
};
QList<Record> records(const QString& text);

struct Row {
    int line = 0;
    LoanProfile profile;
};
struct Refusal {
    int line = 0;
    QString reason;
};
struct ParsedFile {
    bool validHeader = true;   // false: not a loan file, nothing is to be stored
    QList<Row> rows;
    QList<Refusal> refused;    // lines that cannot be read as a profile
};
// The profiles of a file's bytes (UTF-8; the file's own byte-order mark at
// its very start is dropped, a U+FEFF that begins a name is kept).  An empty file is a valid file without rows.
ParsedFile parse(const QByteArray& data);

}  // namespace LoanCsv
