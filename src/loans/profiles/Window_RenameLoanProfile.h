#pragma once

// The rename dialog, titled "Rename Loan Profile": it opens with the
// profile's current name, all of it selected (as again whenever the field
// gains the focus), and OK stores the new name for that profile alone.
// When the database refuses it, a plain message box names the reason and
// the dialog closes with the old name kept.
//
//     if (const auto name = Window_RenameLoanProfile::Ask(store, id, oldName, this))
//         ... the current row shows *name, list sorted again ...

#include "loans/profiles/LoanNameDialog.h"
#include "loans/profiles/LoanStore.h"

#include <optional>

class Window_RenameLoanProfile : public LoanNameDialog {
    Q_OBJECT
public:
    Window_RenameLoanProfile(LoanStore& store, qint64 id, const QString& currentName, QWidget* parent = nullptr);

    // Shows a fresh dialog modally through the dialog service; the stored
    // new name, or nothing when no name was stored.
    static std::optional<QString> Ask(LoanStore& store, qint64 id, const QString& currentName,
                                      QWidget* parent = nullptr);

    std::optional<QString> renamed() const { return mRenamed; }

    void TextField_LoanName_GotFocus();

protected:
    bool store(const QString& name) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LoanStore& mStore;
    qint64 mId;
    std::optional<QString> mRenamed;
};
