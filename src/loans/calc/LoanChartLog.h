#pragma once

// The loan charts' debug log ("abacor.loans.charts"), quiet unless switched
// on with QT_LOGGING_RULES="abacor.loans.charts.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLoanCharts)
