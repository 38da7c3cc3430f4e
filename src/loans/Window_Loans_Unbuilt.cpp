// Members of the loan window whose work belongs to the loan calculation and
// to the profile code, neither of which is part of the program yet.  The
// window calls each at its place; until that code arrives each does nothing.

#include "loans/Window_Loans.h"

// Calculate: the button, Return in a field, and a loaded profile.
void Window_Loans::PushButton_Calculate_Action() {}

// The 200 ms watch for a change between the light and dark appearance.
void Window_Loans::Timer_Main_Action() {}

// The columns of the schedule list.
void Window_Loans::Listbox_Amortization_Open() {}

// The profile list: filled as the window is built, and its selection.
void Window_Loans::Listbox_LoanNames_Open() {}
void Window_Loans::Listbox_LoanNames_Change() {}

// The Locked box and the profile keys.
void Window_Loans::CheckBox_Locked_Action() {}
void Window_Loans::ZQ_CalcButton_Add_Click() {}
void Window_Loans::ZQ_CalcButton_Rename_Click() {}
void Window_Loans::ZQ_CalcButton_Remove_Click() {}
void Window_Loans::ZQ_CalcButton_BackupRestore_Click() {}
void Window_Loans::ZQ_CalcButton_Export_Click() {}
void Window_Loans::ZQ_CalcButton_Print_Click() {}

// Opening: the first profile, or the add-profile dialog when there is none.
void Window_Loans::DisplayLoan(qint64) {}
void Window_Loans::ShowAddLoanProfile() {}
