#pragma once

// The loan CSV file: a header line of nineteen captions, then one record
// line per profile.  A record line holds every column of the profile but
// its ID, in the header's order (name first, lock flag second), as plain
// numbers with "." as the point whatever the user's symbols.
//
// Writing: a field holding a double quote, a comma, a Tab, a CR or an LF
// is enclosed in double quotes with each inner double quote doubled.  Lines
// end with LF.
//
// Reading: a record is one line; lines may end with LF, CR LF or CR, and a
// line end after the last line starts no further line.  Within a line a
// field in double quotes may hold commas and doubled quotes.  The first line
// is the header and must hold exactly 19 fields (its captions are not
// compared; an empty last field is not counted, so one "," may follow the
// nineteenth caption, and a Tab inside a caption counts as a separator);
// it is looked at before any other line.  Blank lines are
// skipped.  A record line with fewer fields reads the missing ones as empty,
// fields after the nineteenth are ignored, and a number field reads the
// number at its start (0 when there is none).  A record line is refused,
// with the reason, when a quote does not close on it, when a field holds a
// control character or more than kMaxFieldLength characters, when its name
// breaks the rule of the profile dialogs (checkLoanName), when a number in
// it is not finite (1e999) or when an integer field does not fit a 64-bit
// integer.  A refused line never stops the lines after it.

#include "loans/profiles/LoanProfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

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

// The longest field read: that of a name in the profile dialogs.
constexpr int kMaxFieldLength = kMaxLoanNameLength;

// The fields of one line (without its line end); false when a quote does
// not close on the line.
bool splitLine(QStringView line, QStringList* fields);

// Whether a first line is a loan file's header: 19 fields, not counting
// an empty last one, with a Tab inside a field separating two.
bool isHeader(QStringView line);

// The lines of a text, one at a time, with their numbers from 1.
class LineReader {
public:
    explicit LineReader(QStringView text) : mText(text) {}
    bool next(QStringView* line);
    int lineNumber() const { return mNumber; }   // of the line `next` gave last

private:
    QStringView mText;
    qsizetype mPos = 0;
    int mNumber = 0;
};

enum class LineKind { Blank, Profile, Refused };
// Reads one record line: Blank for an empty or blank line (nothing quoted
// on it), Profile with the profile filled in, or Refused with the reason.
LineKind readLine(QStringView line, LoanProfile* profile, QString* reason);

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
    QList<Refusal> refused;   // lines that cannot be read as a profile
};
// Every line of a file's text at once.  An empty text is a valid file
// without rows.
ParsedFile parse(QStringView text);

}   // namespace LoanCsv
