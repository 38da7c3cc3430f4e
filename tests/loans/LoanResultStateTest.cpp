// Which inputs the loan window's results belong to, without a window: a
// table of Calculate, edits, Clear and refusals, and what the window then
// shows and what Print does.

#include "calc/LoanTestInputs.h"
#include "loans/LoanResultState.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using LoanCalc::LoanInputs;
using Standing = LoanResultState::Standing;

enum Frequency { Weekly = 0, Monthly = LoanCalc::Monthly };

// What happens to the window, in order.
struct Step {
    enum Kind {
        Edit,        // the loan standing becomes `loan`
        Calculate,   // Calculate goes ahead with the loan standing
        Empty,       // Clear, or a refusal, with the loan standing
    } kind;
    Standing loan{};
};

Standing readable(const LoanInputs& in) { return {in, false}; }

const Standing kReference = readable(LoanTest::referenceLoan());
Standing rate9()
{
    Standing s = kReference;
    s.inputs.annualRate = LoanTest::N("9");
    return s;
}
Standing weekly()
{
    Standing s = kReference;
    s.inputs.frequencyIndex = Weekly;
    return s;
}
Standing rate0()
{
    Standing s = kReference;
    s.inputs.annualRate = LoanTest::N("0");
    return s;
}
// "360.0.1" in the duration field, which reads as 360: the reference loan's
// inputs, but a text Calculate refuses.
Standing durationTwoNumbers() { return {LoanTest::referenceLoan(), true}; }
// What Clear leaves: every field empty, the default options.
Standing cleared() { return readable(LoanInputs{}); }

Step edit(const Standing& loan) { return {Step::Edit, loan}; }
const Step kCalculate{Step::Calculate};
const Step kEmpty{Step::Empty};

// What Print's own Calculate does with an out-of-date loan.
enum class PrintCalculate { GoesAhead, Refused };

struct Row {
    const char* name;
    std::vector<Step> steps;
    int chosenFrequency;   // the frequency menu at the end
    bool blank;            // no result shown
    int captionFrequency;
    bool calculatesFirst;   // Print calculates before it prints
    PrintCalculate printCalculate = PrintCalculate::GoesAhead;
    bool printed = true;   // the report goes ahead
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class LoanResultStateTable : public ::testing::TestWithParam<Row> {};

TEST_P(LoanResultStateTable, ShowsAndPrintsTheResultsOfTheLoanStanding)
{
    const Row& r = GetParam();
    SCOPED_TRACE(r.name);
    LoanResultState state;
    Standing now = cleared();
    auto apply = [&](const Step& step) {
        switch (step.kind) {
        case Step::Edit: now = step.loan; break;
        case Step::Calculate: state.calculated(now.inputs, LoanTest::calculated(now.inputs)); break;
        case Step::Empty: state.emptied(now); break;
        }
    };
    for (const Step& step : r.steps)
        apply(step);

    EXPECT_EQ(state.blank(), r.blank);
    EXPECT_EQ(state.result() == nullptr, r.blank);
    if (!r.blank) {
        ASSERT_NE(state.resultInputs(), nullptr);
        EXPECT_EQ(state.result()->payment, LoanTest::calculated(*state.resultInputs()).payment);
    }
    EXPECT_EQ(state.captionFrequency(r.chosenFrequency), r.captionFrequency);
    EXPECT_EQ(state.outOfDate(now), r.calculatesFirst);

    bool printed = true;
    if (state.outOfDate(now)) {
        apply(r.printCalculate == PrintCalculate::GoesAhead ? kCalculate : kEmpty);
        printed = state.printsAfterCalculate(now);
    }
    EXPECT_EQ(printed, r.printed);
}

const Row kRows[] = {
    {"a new window", {}, Monthly, true, Monthly, false},
    {"calculated", {edit(kReference), kCalculate}, Monthly, false, Monthly, false},
    {"rate edited after Calculate", {edit(kReference), kCalculate, edit(rate9())}, Monthly, false, Monthly, true},
    {"frequency chosen after Calculate: the captions keep the result's",
     {edit(kReference), kCalculate, edit(weekly())},
     Weekly,
     false,
     Monthly,
     true},
    {"recalculated weekly", {edit(kReference), kCalculate, edit(weekly()), kCalculate}, Weekly, false, Weekly, false},
    {"edited and edited back",
     {edit(kReference), kCalculate, edit(rate9()), edit(kReference)},
     Monthly,
     false,
     Monthly,
     false},
    {"cleared", {edit(kReference), kCalculate, edit(cleared()), kEmpty}, Monthly, true, Monthly, false},
    {"frequency chosen after Clear: the captions follow the menu",
     {edit(kReference), kCalculate, edit(cleared()), kEmpty, edit(weekly())},
     Weekly,
     true,
     Weekly,
     true},
    {"typed after Clear", {edit(cleared()), kEmpty, edit(kReference)}, Monthly, true, Monthly, true},
    {"refused at 0 %: printed blank as shown", {edit(rate0()), kEmpty}, Monthly, true, Monthly, false},
    {"refused at 0 % after a result",
     {edit(kReference), kCalculate, edit(rate0()), kEmpty},
     Monthly,
     true,
     Monthly,
     false},
    {"edited to 0 % after a result: Print's Calculate refuses it",
     {edit(kReference), kCalculate, edit(rate0())},
     Monthly,
     false,
     Monthly,
     true,
     PrintCalculate::Refused,
     false},
    {"a text read two ways after a result",
     {edit(kReference), kCalculate, edit(durationTwoNumbers())},
     Monthly,
     false,
     Monthly,
     true,
     PrintCalculate::Refused,
     false},
    {"refused for a text read two ways",
     {edit(durationTwoNumbers()), kEmpty},
     Monthly,
     true,
     Monthly,
     true,
     PrintCalculate::Refused,
     false},
    {"refused for a text read two ways, then typed as the number it read as",
     {edit(durationTwoNumbers()), kEmpty, edit(kReference)},
     Monthly,
     true,
     Monthly,
     true},
    {"refused for a text read two ways, then calculated",
     {edit(durationTwoNumbers()), kEmpty, edit(kReference), kCalculate},
     Monthly,
     false,
     Monthly,
     false},
};

INSTANTIATE_TEST_SUITE_P(Events, LoanResultStateTable, ::testing::ValuesIn(kRows));

}   // namespace
