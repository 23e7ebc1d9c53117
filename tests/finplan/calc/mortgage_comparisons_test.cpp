// The comparison table's figures, computed with no console.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "finplan/calc/mortgage_comparisons.h"
#include "finplan/calc/mortgage_schedule.h"
#include "cents.h"

namespace {

using finplan::ArithmeticError;
using finplan::ArithmeticFault;
using finplan::compareMortgageFigures;
using finplan_testing::cents;

// The inputs are amount, rate, years, the number of the entry to vary (1 amount, 2 rate, 3 years)
// and the increment. The first row uses the entries as typed, so ten rows run from 10% to 12.25%.
TEST(ComparisonFigures, RateByAQuarter) {
    const auto comparison = compareMortgageFigures({100000, 10, 25, 2, 0.25f});
    ASSERT_FALSE(comparison.error);
    ASSERT_EQ(comparison.rows.size(), 10u);
    const std::vector<long long> payments = {89449,  91136,  92833,  94539,  96253,
                                             97975, 99706, 101444, 103190, 104943};
    for (std::size_t k = 0; k < payments.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& row = comparison.rows[k];
        // Quarters are exact in binary, so the stepped rates can be compared without a tolerance.
        EXPECT_EQ(row.annualRate, 10.0f + 0.25f * static_cast<float>(k));
        EXPECT_EQ(row.years, 25.0f);
        EXPECT_EQ(row.amount, 100000.0);
        EXPECT_EQ(cents(row.payment), payments[k]);
        // The total of payments is cut down to whole cents, the interest is what it leaves.
        EXPECT_EQ(row.totalPayments, static_cast<double>(cents(row.totalPayments)) / 100.0);
        EXPECT_EQ(row.totalInterest, row.totalPayments - row.amount);
    }
    // A cent below the schedule's total interest: cut, not rounded.
    EXPECT_EQ(comparison.rows[0].totalPayments, 268346.17);
    // Three hundred payments of about 894.48725 come to some 268,346.175, which is cut to
    // 268,346.17; rounding would make it .18.
    EXPECT_EQ(cents(comparison.rows[0].totalInterest), 16834617);
}

TEST(ComparisonFigures, RateKeptInDoubleUnlikeTheSchedule) {
    // The schedule holds 10% as a single, the comparison as a double: the payments
    // part in their last bits and agree to the cent.
    const auto comparison = compareMortgageFigures({100000, 10, 25, 1, 0});
    const auto schedule = finplan::scheduleTerms(finplan::ScheduleKind::CanadianMortgage, {100000, 10, 25});
    // The hexadecimal literal pins every bit. Passing the rate through a single, or reordering the
    // arithmetic, can fail here while the amounts in cents still agree.
    EXPECT_EQ(comparison.rows[0].payment, 0x1.bf3e5e4381d42p+9);
    EXPECT_NE(comparison.rows[0].payment, schedule.payment);
    EXPECT_EQ(cents(comparison.rows[0].payment), cents(schedule.payment));
}

// Nine steps lie between the first and last rows: 100,000 grows to 109,000, and 16 years become 25
// or 7. The last row of the table that climbs to 25 years must match the unstepped 25-year
// figures, 894.49 and 168,346.17. An increment of 0, or a variable number outside 1 to 3, gives
// ten equal rows and no error.
TEST(ComparisonFigures, EachVariableSteps) {
    struct Case {
        const char* name;
        finplan::ComparisonInputs inputs;
        // first and last rows: years, payment, total interest, total of payments in cents
        float firstYears, lastYears;
        double lastAmount;
        long long firstPayment, lastPayment, lastInterest, lastTotal;
    };
    const std::vector<Case> cases = {
        {"amount by a thousand", {100000, 10, 25, 1, 1000}, 25, 25, 109000, 89449, 97499, 18349733, 29249733},
        {"years by one", {100000, 10, 16, 3, 1}, 16, 25, 100000, 103335, 89449, 16834617, 26834617},
        {"years down by one", {100000, 10, 16, 3, -1}, 16, 7, 100000, 103335, 164969, 3857399, 13857399},
        {"no increment", {100000, 10, 25, 1, 0}, 25, 25, 100000, 89449, 89449, 16834617, 26834617},
        {"no such variable", {100000, 10, 25, 4, 5}, 25, 25, 100000, 89449, 89449, 16834617, 26834617},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto comparison = compareMortgageFigures(c.inputs);
        ASSERT_FALSE(comparison.error);
        ASSERT_EQ(comparison.rows.size(), 10u);
        const auto& first = comparison.rows.front();
        const auto& last = comparison.rows.back();
        EXPECT_EQ(first.years, c.firstYears);
        EXPECT_EQ(cents(first.payment), c.firstPayment);
        EXPECT_EQ(last.years, c.lastYears);
        EXPECT_EQ(last.amount, c.lastAmount);
        EXPECT_EQ(cents(last.payment), c.lastPayment);
        EXPECT_EQ(cents(last.totalInterest), c.lastInterest);
        EXPECT_EQ(cents(last.totalPayments), c.lastTotal);
    }
    // The example of varying the years from 16 gives payment 1,033.35 and 98,403.15 interest first.
    const auto years = compareMortgageFigures({100000, 10, 16, 3, 1});
    // The total comes from the unrounded payment: 192 months at the shown 1,033.35 would make
    // 198,403.20, five cents more.
    EXPECT_EQ(cents(years.rows[0].totalInterest), 9840315);
    EXPECT_EQ(cents(years.rows[0].totalPayments), 19840315);
}

// Amount, rate and years must each be other than zero. The increment is not held to this, since a
// table with an increment of 0 is still worked out.
TEST(ComparisonFigures, AZeroEntryGivesNoTable) {
    for (const finplan::ComparisonInputs inputs :
         {finplan::ComparisonInputs{0, 10, 25, 2, 1}, finplan::ComparisonInputs{100000, 0, 25, 2, 1},
          finplan::ComparisonInputs{100000, 10, 0, 2, 1}}) {
        const auto comparison = compareMortgageFigures(inputs);
        EXPECT_TRUE(comparison.missingEntry);
        EXPECT_TRUE(comparison.rows.empty());
        EXPECT_FALSE(comparison.error);
    }
}

// Error rows count from 1, so an error in row n leaves n - 1 finished rows. Years of 2 stepped by
// -1 run 2, 1, 0 and fail in row 3 with two rows kept. A rate of -500% makes the half-yearly
// factor 1 - 2.5 = -1.5, which fails in row 1. Stepping 3e38 by itself gives 6e38, past a single's
// 3.4e38.
TEST(ComparisonFigures, ArithmeticErrorsKeepTheRowsBefore) {
    struct Case {
        const char* name;
        finplan::ComparisonInputs inputs;
        ArithmeticError error;
    };
    const std::vector<Case> cases = {
        {"rate stepped to zero: payment 0/0", {100000, 1, 25, 2, -1}, {ArithmeticFault::DivisionByZero, 2}},
        {"years stepped to zero", {100000, 10, 2, 3, -1}, {ArithmeticFault::DivisionByZero, 3}},
        {"negative base under the sixth root", {100000, -500, 25, 1, 0}, {ArithmeticFault::NegativeBase, 1}},
        {"rate stepped past a single's range", {100000, 3e38f, 25, 2, 3e38f}, {ArithmeticFault::Overflow, 2}},
        {"years stepped past a single's range", {100000, 10, 3e38f, 3, 3e38f}, {ArithmeticFault::Overflow, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto comparison = compareMortgageFigures(c.inputs);
        EXPECT_EQ(comparison.error, c.error);
        // This must stop the case on a mismatch, as the loop below would pass unnoticed over an
        // empty table.
        ASSERT_EQ(comparison.rows.size(), static_cast<std::size_t>(c.error.row - 1));
        for (const auto& row : comparison.rows) {
            EXPECT_TRUE(std::isfinite(row.payment) && std::isfinite(row.totalPayments) && std::isfinite(row.annualRate));
        }
    }
}

}  // namespace
