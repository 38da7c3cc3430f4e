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
    // Lines not stored: unreadable numbers, and rows the database refused
    // (their reason is the "Not able to add record ..." notice text).
    QList<LoanCsv::Refusal> refused;
};
// Adds every profile of the file's bytes to the table, each row by itself.
ImportResult store(LoanStore& store, const QByteArray& data);

// The file through QSaveFile: an existing file is replaced only once the
// whole new one is written.  On failure false with the reason.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error);
// The whole file; on failure false with the reason.
bool readFile(const QString& path, QByteArray* bytes, QString* error);

}  // namespace LoanTransfer
