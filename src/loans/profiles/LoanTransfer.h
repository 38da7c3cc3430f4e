#pragma once

// Moving profiles between the Loans table and a loan CSV file, apart from
// the dialogs: what an export writes and what an import stores.  Counts
// are of what was written or stored, never of what was asked for.

#include "loans/profiles/LoanCsv.h"
#include "loans/profiles/LoanStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace LoanTransfer {

// The largest loan file read, and the most profiles it may hold (one record
// line each, after the header): far more than anyone keeps, and little
// enough to import in seconds.  An export never writes a file beyond them,
// so that whatever is exported can be imported again.
constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;
constexpr qint64 kMaxProfiles = 100'000;
constexpr qint64 kMaxLines = kMaxProfiles + 1;

struct ExportData {
    DatabaseOutcome outcome;   // a failed read: nothing is to be written
    QByteArray bytes;          // the whole file
    int count = 0;             // record lines in it
    // Not empty when the file would be beyond the limits above: why it is
    // not to be written (and `bytes` is empty).
    QString tooLarge;
};
// The file of the profiles `ids`, in the given order.  A profile that no
// longer exists is left out (and not counted).  More ids than kMaxProfiles
// are refused before any profile is read.
ExportData collect(LoanStore& store, const QList<qint64>& ids);

struct ImportResult {
    bool validFile = true;   // false: nothing was stored
    int stored = 0;
    // Lines not stored, in line order: lines the reader refused, and rows
    // the database refused (their reason is the "Not able to add record ..."
    // notice text).
    QList<LoanCsv::Refusal> refused;
};
// Adds every profile of a file's text to the table (LoanStore::Importer):
// the header is checked before any other line, and a refused line does not
// stop the lines after it.
ImportResult store(LoanStore& store, QStringView text);

// The whole file as text, read by UserTextFile: a regular file only, opened
// without blocking, within the limits above, UTF-8 without NUL, a
// byte-order mark at its start dropped.  On failure false with the reason.
bool readFile(const QString& path, QString* text, QString* error);

}   // namespace LoanTransfer
