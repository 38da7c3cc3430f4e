#pragma once

// Which inputs the loan window's results belong to, and what Calculate,
// Clear, a refusal, an edit and Print do to that pair.
//
// The window keeps one LoanResultState.  A calculation that goes ahead
// hands it the inputs and the result worked out from them (calculated());
// Clear and every refusal empty the results (emptied()) and leave the
// inputs standing at that moment as the ones the blank results belong to.
// An edit changes nothing here: the window hands the loan it holds now
// (Standing) to each question, and an edited loan is simply another than
// the results belong to.
//
//   blank()                  no result is shown
//   captionFrequency(menu)   the frequency the payment captions name: the
//                            one the results shown were worked out for,
//                            else the one chosen in the menu
//   outOfDate(now)           the loan now standing is another than the
//                            results (or the blank results) belong to:
//                            Print calculates it first, as Calculate does
//   printsAfterCalculate(now)  after that Calculate, whether the report
//                            can go ahead: only with results of the loan
//                            standing; a refused loan is not printed

#include "loans/calc/LoanCalculation.h"

#include <optional>

class LoanResultState {
public:
    // The loan the window holds now: every input as its control reads, and
    // whether a field holds a text Calculate refuses to read ("24.0.1", a
    // number beyond a double), whatever number that text happens to read
    // as.
    struct Standing {
        LoanCalc::LoanInputs inputs;
        bool unreadable = false;
    };

    // The results of `inputs` are shown from now on.
    void calculated(const LoanCalc::LoanInputs& inputs, LoanCalc::LoanResult result);
    // The results were emptied (Clear, a refusal) while `now` stood.
    void emptied(const Standing& now);

    bool blank() const { return !mShown.has_value(); }
    // The result shown and the inputs it came from; nullptr while blank.
    const LoanCalc::LoanResult* result() const;
    const LoanCalc::LoanInputs* resultInputs() const;

    // The frequency menu's index the payment captions name, given the one
    // chosen in the menu now.  While results are shown the captions keep the
    // frequency those were worked out for, until the next calculation.
    int captionFrequency(int chosenFrequency) const;

    // Whether the loan standing is another than the results shown came
    // from (an input changed since the last calculation), or, with no
    // result shown, than stood when the results were emptied.  Always while
    // a field holds a text Calculate refuses, and while the blank results
    // are those of such a text's refusal, even where the text now standing
    // reads as the number that text was misread as ("24" after "24.0.1").
    // Before any calculation or emptying nothing is out of date.
    bool outOfDate(const Standing& now) const;
    // Print after the Calculate it ran for an out-of-date loan: whether the
    // results shown now belong to the loan standing.
    bool printsAfterCalculate(const Standing& now) const;

private:
    struct Shown {
        LoanCalc::LoanInputs inputs;
        LoanCalc::LoanResult result;
    };
    std::optional<Shown> mShown;
    // The inputs standing when the results were last emptied.
    std::optional<LoanCalc::LoanInputs> mEmptiedInputs;
    // They were emptied while a field held a text Calculate refuses.
    bool mEmptiedUnreadable = false;
};
