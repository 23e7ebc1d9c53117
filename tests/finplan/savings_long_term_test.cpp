// Terms far beyond a lifetime, as a slip of the keys gives them: the comparisons'
// future value still ends, with the value or with the arithmetic error.
#include <gtest/gtest.h>

#include "finplan/savings_growth.h"
#include "support/scripted.h"

namespace {

TEST(SavingsLongTerm, ValueThatStopsChangingEndsAtOnce) {
    testing_support::ScriptedConsole t;
    finplan::FinplanState state{t.console};
    // Nothing invested: the value is 0 for any term, even one a single cannot count to.
    EXPECT_EQ(finplan::savingsFutureValue(state, {0, 0, -4591.3f, 9.57354854e+14f, 682}), 0);
    // All lost in year one, nothing saved after: 0 from then on.
    EXPECT_EQ(finplan::savingsFutureValue(state, {1000, 0, -100, 3e9f, 0}), 0);
    // A short term keeps its worked value.
    EXPECT_NEAR(finplan::savingsFutureValue(state, {1000, 1000, 10, 25, 5}), 163863.73, 0.005);
}

TEST(SavingsLongTerm, YearsPastCountingGoToTheErrorHandler) {
    testing_support::ScriptedConsole t;
    finplan::FinplanState state{t.console};
    // A value that keeps changing, slowly enough never to overflow: 1 back each year
    // on a value of a million that loses nothing else.
    t.backend.type(std::string(40, '\r'));
    EXPECT_THROW(finplan::savingsFutureValue(state, {1e6, -1, 0, 1e9f, 0}), screenkit::ReturnToMainMenu);
    EXPECT_EQ(state.lastErrorNumber, screenkit::ErrorOverflow);
}

}  // namespace
