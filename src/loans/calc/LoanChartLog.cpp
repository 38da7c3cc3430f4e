/*
 * Defines the charts' log category, with debug messages off unless enabled.
 */
#include "loans/calc/LoanChartLog.h"

Q_LOGGING_CATEGORY(lcLoanCharts, "abacor.loans.charts", QtInfoMsg)
