#pragma once

// The add-profile dialog, titled "Add Loan Profile": OK stores a new
// profile holding only the typed name and an unlocked flag.  When the
// database refuses it, the "Database Error" notice names the reason and
// the dialog closes without a profile.
//
//     if (const auto added = Window_AddLoanProfile::Ask(store, this))
//         ... list row added->name tagged added->id, select it, Clear ...

#include "loans/profiles/LoanNameDialog.h"
#include "loans/profiles/LoanStore.h"

#include <optional>

class Window_AddLoanProfile : public LoanNameDialog {
    Q_OBJECT
public:
    Window_AddLoanProfile(LoanStore& store, QWidget* parent = nullptr);

    // Shows a fresh dialog modally through the dialog service; the stored
    // profile, or nothing when none was stored.
    static std::optional<LoanStore::Entry> Ask(LoanStore& store, QWidget* parent = nullptr);

    std::optional<LoanStore::Entry> added() const { return mAdded; }

protected:
    bool store(const QString& name) override;

private:
    LoanStore& mStore;
    std::optional<LoanStore::Entry> mAdded;
};
