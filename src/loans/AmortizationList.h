#pragma once

// The amortization schedule list of the loan window (a QTreeWidget): five
// columns sharing the width 8 : 18 : 22 : 22 : 30, each widened where its
// widest text needs more (the others then share the rest in their
// proportions, and the list scrolls sideways when even that is too
// little), year rows bold blue, and sorting by a click on a heading
// through the schedule's own order (the date or the amount, never the
// text); "#" does not sort.  Rows of one date stay in payment order; other
// rows that compare equal keep the order they had.
//
//     AmortizationList::open(list);                          // once
//     AmortizationList::fill(list, LoanCalc::scheduleRows(schedule, symbols));
//     AmortizationList::clear(list);                         // no rows

#include "loans/calc/AmortizationSchedule.h"

#include <vector>

class QTreeWidget;

namespace AmortizationList {

// Columns, headings, their shares of the width and the heading clicks.
void open(QTreeWidget* list);

// Replaces every row with `rows`, sizes the columns to their texts and
// sorts the rows ascending by date.
void fill(QTreeWidget* list, std::vector<LoanCalc::ScheduleRow> rows);

// Removes every row; the columns go back to their shares.
void clear(QTreeWidget* list);

// Sizes the columns again after code has rewritten the rows' texts.
void refit(QTreeWidget* list);

}   // namespace AmortizationList
