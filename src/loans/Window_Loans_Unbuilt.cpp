// Members of the loan window whose work belongs to the loan calculation,
// which is not part of the program yet.  The window calls each at its
// place; until that code arrives each does nothing.

#include "loans/Window_Loans.h"

// Calculate: the button, Return in a field, and a loaded profile.
void Window_Loans::PushButton_Calculate_Action() {}

// The 200 ms watch for a change between the light and dark appearance.
void Window_Loans::Timer_Main_Action() {}

// The columns of the schedule list.
void Window_Loans::Listbox_Amortization_Open() {}
