#pragma once

// The import/export key of the loan window: its pop-up menu, and the loan
// CSV export and import with their file dialogs and notices.  The file
// last chosen in either dialog is remembered in the preference
// "LoanExportFolder" as soon as a dialog returns it.
//
//     switch (LoanExchange::chooseCommand(key->mapToGlobal(QPoint(0, key->height())))) {
//     case LoanExchange::Command::Export: LoanExchange::exportProfiles(store, selectedIds, this); break;
//     case LoanExchange::Command::Import: LoanExchange::importProfiles(store, this, [this] { DisplayList(); }); break;
//     case LoanExchange::Command::None: break;
//     }

#include "loans/profiles/LoanStore.h"

#include <QList>
#include <QPoint>

#include <functional>

class QWidget;

namespace LoanExchange {

enum class Command { None, Import, Export };

// Pops up "Import loans from file" and "Export Selected Loans" at
// `globalPos` through the dialog service.
Command chooseCommand(const QPoint& globalPos);

// Writes the profiles `ids` (the selected rows' IDs from the top of the
// list down) to a file the user chooses.  No selection: the "No Loans
// Selected" notice and no dialog.  A profile that cannot be read ends the
// export with the "Database Error" notice before the file is touched; so
// does a selection whose file the import could not read back (beyond
// LoanTransfer's limits), with a notice that says so.  A file that cannot
// be written (SafeFile) is reported with the system's reason and an
// existing file keeps its content.  "Success!" names how many profiles
// were written, and comes only once they are on the disk.
void exportProfiles(LoanStore& store, const QList<qint64>& ids, QWidget* parent);

// Adds the profiles of a file the user chooses.  A file that cannot be
// read (not a regular file, beyond the size or line limits, not UTF-8 text
// or holding NUL: see LoanTransfer::readFile), or whose first line is not a
// header of 19 fields, stores nothing and is reported.  Otherwise every readable line is stored by itself,
// `refillList` runs, and the closing notice counts the profiles stored:
// "Success!" only when every line was stored as it stands, else "Import
// Error" with the count of lines refused and the first refusal's line and
// reason.
void importProfiles(LoanStore& store, QWidget* parent, const std::function<void()>& refillList);

}   // namespace LoanExchange
