#pragma once

// The loan's payment-breakdown pie: principal, interest and the home costs
// as shares of what the loan costs in all, each slice labelled with its
// percentage.  A click on a slice draws it moved out or back; the first
// slice starts out moved out, and the choice stays with the slice's
// position across calculations.

#include "loans/calc/LoanChartData.h"

#include <QWidget>

#include <vector>

class PieChartView;

class LoanPieChart : public QWidget {
    Q_OBJECT
public:
    explicit LoanPieChart(QWidget* parent = nullptr);

    // Shows the shares (LoanCalc::pieBreakdown); with `dark` the slice
    // labels and the legend are white, otherwise black.
    void display(const std::vector<LoanCalc::PieShare>& shares, bool dark);
    // No slices: the chart of no loan.  The slices pulled out stay so for
    // the next loan shown.
    void clear();

    PieChartView* view() const { return mView; }

private:
    PieChartView* mView;
};
