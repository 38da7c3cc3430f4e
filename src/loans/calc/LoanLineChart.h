#pragma once

// The loan's amortization line chart: the principal and the interest paid
// so far and the balance owed, in thousands, over the payment numbers.
// Moving the mouse over it reports the nearest point as a status text.

#include "loans/calc/LoanCalculation.h"

#include <QString>
#include <QWidget>

class LineChartView;

class LoanLineChart : public QWidget {
    Q_OBJECT
public:
    explicit LoanLineChart(QWidget* parent = nullptr);

    // Shows the result's schedule; with `dark` the axis lines, the value
    // labels and the legend are white, otherwise black.
    void display(const LoanCalc::LoanResult& result, bool dark);
    // No lines: the chart of no loan.
    void clear();

    LineChartView* view() const { return mView; }

signals:
    // "Payment #12 - Balance: $190,123.45" for the point under the mouse,
    // or the hint once the mouse has left the lines sideways.
    void statusTextChanged(const QString& text);

private:
    LineChartView* mView;
};
