#pragma once

// The loan window's profile panel: the list of stored loan profiles under
// its caption and the Add, Rename, Remove and Import/Export keys below it,
// and what is done to the stored profiles through them: filling the list,
// its selection, the lock, adding, renaming, deleting, importing and
// exporting.  Its controls are the window's (made with the window's
// ControlMaker, named and edge-locked as the window's other controls); the
// panel handles their events.
//
// What the loan form must follow, the panel tells the window:
//   profileChosen(id)   one row is selected, by a click or a refill
//   severalChosen()     several rows are selected
//   profileAdded()      a new profile was added and loaded: the form is
//                       cleared for it
//   profilesRemoved()   the selected profiles were deleted; the list is
//                       refilled next
//
// currentProfileRow() is the profile the window works on: the lowest
// selected row (never Qt's current row, which a Ctrl-click can leave on a
// row no longer selected), -1 without one.

#include <QList>
#include <QObject>

class ControlMaker;
class QLabel;
class QListWidget;
class QPainter;
class QWidget;
class ZQ_CalcButton;

class LoanProfilePanel : public QObject {
    Q_OBJECT
public:
    // Creates the panel's controls in `window` with `make`.
    LoanProfilePanel(QWidget* window, ControlMaker& make);

    // The controls' own Open events, then the list filled.
    void Open();

    // One row per profile, its ID as the row's Qt::UserRole data.
    QListWidget* list() const { return Listbox_LoanNames; }
    // The selected rows from the top down, and their profiles' IDs.
    QList<int> selectedRows() const;
    QList<qint64> selectedProfileIds() const;
    int currentProfileRow() const;
    // The ID a row carries, 0 for a row without one.
    qint64 profileId(int row) const;

    // Refills the list from the Loans table, by name, and selects row 0.
    void DisplayList();
    // The add-profile dialog; the one an empty profile list opens with.
    void ShowAddLoanProfile();
    // Rename and Remove, on or off with the loan inputs.
    void setEditKeysEnabled(bool b);
    // Keeps the Locked box's state in the one profile selected.
    void storeLock(bool locked);

signals:
    void profileChosen(qint64 id);
    void severalChosen();
    void profileAdded();
    void profilesRemoved();

private:
    void Listbox_LoanNames_Change();
    // Puts back the last selection when a click left none, so that a list
    // with rows always has a selected profile.
    bool keepSelection(const QList<int>& rows);

    void ZQ_CalcButton_Add_Click();
    void ZQ_CalcButton_Rename_Click();
    void ZQ_CalcButton_Remove_Click();
    void ZQ_CalcButton_BackupRestore_Click();

    QWidget* mWindow;
    QListWidget* Listbox_LoanNames = nullptr;
    QLabel* Label8 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Add = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Rename = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Remove = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_BackupRestore = nullptr;
    QList<qint64> mLastSelection;   // IDs of the rows selected at the last change
};
