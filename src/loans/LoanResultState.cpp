/*
 * Keeps either the shown result with the inputs it came from, or the inputs standing when results
 * were last emptied; outOfDate compares these with the loan standing now, and printing depends on
 * that comparison.
 */
#include "loans/LoanResultState.h"

#include <utility>

void LoanResultState::calculated(const LoanCalc::LoanInputs& inputs, LoanCalc::LoanResult result)
{
    mShown = Shown{inputs, std::move(result)};
}

void LoanResultState::emptied(const Standing& now)
{
    mShown.reset();
    mEmptiedInputs = now.inputs;
    mEmptiedUnreadable = now.unreadable;
}

const LoanCalc::LoanResult* LoanResultState::result() const { return mShown ? &mShown->result : nullptr; }

const LoanCalc::LoanInputs* LoanResultState::resultInputs() const { return mShown ? &mShown->inputs : nullptr; }

int LoanResultState::captionFrequency(int chosenFrequency) const
{
    return mShown ? mShown->inputs.frequencyIndex : chosenFrequency;
}

bool LoanResultState::outOfDate(const Standing& now) const
{
    // An unreadable field now, or blank results left by such a refusal, counts as out of date
    // whatever the inputs compare as.
    if (now.unreadable || (!mShown && mEmptiedUnreadable))
        return true;
    if (mShown)
        return !(mShown->inputs == now.inputs);
    // With nothing shown or emptied yet, mEmptiedInputs is empty, so nothing is out of date.
    return mEmptiedInputs && !(*mEmptiedInputs == now.inputs);
}

bool LoanResultState::printsAfterCalculate(const Standing& now) const { return mShown && !outOfDate(now); }
