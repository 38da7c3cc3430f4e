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

struct ExportData {
    DatabaseOutcome outcome;   // a failed read: nothing is to be written
    QByteArray bytes;          // the whole file
    int count = 0;             // record lines in it
};
// The file of the profiles `ids`, in the given order.  A profile that no
// longer exists is left out (and not counted).
ExportData collect(LoanStore& store, const QList<qint64>& ids);

struct ImportResult {
    bool validFile = true;   // false: nothing was stored
    int stored = 0;
    // Lines not stored, in line order: lines the reader refused, and rows
    // the database refused (their reason is the "Not able to add record ..."
    // notice text).
    QList<LoanCsv::Refusal> refused;
};
// Adds every profile of a file's text to the table, each row by itself, as
// its line is read: the header is checked before any other line, and a
// refused line does not stop the lines after it.
ImportResult store(LoanStore& store, QStringView text);

// The file through QSaveFile: an existing file is replaced only once the
// whole new one is written.  On failure false with the reason.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error);
// The largest loan file read, and the most lines it may hold: far more
// than any set of profiles needs, and little enough to import in seconds.
constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;
constexpr qint64 kMaxLines = 100'000;

// The whole file as text, read by UserTextFile: a regular file only, opened
// without blocking, within the limits above, UTF-8 without NUL, a
// byte-order mark at its start dropped.  On failure false with the reason.
bool readFile(const QString& path, QString* text, QString* error);

}   // namespace LoanTransfer
