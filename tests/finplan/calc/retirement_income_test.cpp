// The retirement income table, computed with no screen.
#include "finplan/calc/retirement_income.h"

#include <gtest/gtest.h>

#include "cents.h"

namespace {

using finplan::ArithmeticError;
using finplan::ArithmeticFault;
using finplan_testing::cents;

TEST(RetirementIncomeComputation, TheWorkedExample) {
    // The figures are start value, growth percent, withdrawal percent and years. Year 1 earns 20%
    // of 100,000 = 20,000 and pays out 15% of the same 100,000 = 15,000, leaving 105,000. Year 2
    // starts from that: 21,000 less 15,750 gives 110,250.
    const auto result = finplan::computeRetirementIncome({100000, 20, 15, 25});
    ASSERT_EQ(result.rows.size(), 25u);
    EXPECT_FALSE(result.error);
    const struct {
        std::size_t index;
        long long interest, income, value;
    } rows[] = {{0, 2000000, 1500000, 10500000},
                {1, 2100000, 1575000, 11025000},
                {2, 2205000, 1653750, 11576250},
                {24, 6450200, 4837650, 33863547}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(cents(result.rows[r.index].interest), r.interest);
        EXPECT_EQ(cents(result.rows[r.index].income), r.income);
        EXPECT_EQ(cents(result.rows[r.index].value), r.value);
    }
    // The three totals fit together: 954,541.95 earned less 715,906.48 paid out is 238,635.47, the
    // rise from 100,000 to the last value.
    EXPECT_EQ(cents(result.totals.interest), 95454195);
    EXPECT_EQ(cents(result.totals.income), 71590648);
    EXPECT_EQ(cents(result.totals.lastValue), 33863547);
}

TEST(RetirementIncomeComputation, WithdrawalRules) {
    // Nothing withdrawn: plain compounding and an income column of zeros.
    const auto kept = finplan::computeRetirementIncome({100000, 20, 0, 3});
    for (const auto& row : kept.rows) EXPECT_EQ(row.income, 0);
    // 100,000 times 1.2 three times over is 172,800.
    EXPECT_EQ(cents(kept.totals.lastValue), 17280000);
    // Withdrawing the growth keeps the value level.
    const auto level = finplan::computeRetirementIncome({100000, 8, 8, 5});
    for (const auto& row : level.rows) {
        EXPECT_EQ(cents(row.value), 10000000) << row.year;
        EXPECT_EQ(cents(row.income), cents(row.interest)) << row.year;
    }
    // A term below 1 gives no rows and zero totals.
    const auto none = finplan::computeRetirementIncome({100000, 20, 15, 0.5f});
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.totals.lastValue, 0);
}

TEST(RetirementIncomeComputation, OverflowStopsAtItsYearWithTheRowsBefore) {
    // Growth of 9900% multiplies by 100 each year. From 1e30, year 139 reaches 1e308, which a
    // double still holds, and year 140 would need 1e310.
    const finplan::RetirementFigures figures{1e30, 9900, 0, 200};
    const auto result = finplan::computeRetirementIncome(figures);
    EXPECT_EQ(result.error, (ArithmeticError{ArithmeticFault::Overflow, 140}));
    ASSERT_EQ(result.rows.size(), 139u);
    // A term that ends at the last good year must give the same last value and interest total, so
    // the failed year leaves no trace in the totals.
    const auto shorter = finplan::computeRetirementIncome({1e30, 9900, 0, 139});
    EXPECT_EQ(shorter.rows.back().value, result.rows.back().value);
    EXPECT_EQ(shorter.totals.interest, result.totals.interest);
    // Known with row 139 itself, before a screen would pause under it.
    finplan::RetirementRun run = finplan::startRetirementIncome(figures);
    // These calls use up 138 rows; the call after them returns row 139 and sets the error
    // together.
    for (int year = 1; year < 139; ++year) ASSERT_TRUE(finplan::nextRetirementRow(run));
    EXPECT_FALSE(run.error);
    ASSERT_TRUE(finplan::nextRetirementRow(run));
    EXPECT_TRUE(run.error);
}

TEST(RetirementIncomeComputation, YearsPastASinglesCounting) {
    // With zero figures no amount can overflow, so the year counter alone ends the run. Years are
    // counted in a single, which cannot go from 2^24 to 2^24 + 1.
    finplan::RetirementRun run = finplan::startRetirementIncome({0, 0, 0, 1e9f});
    float lastYear = 0;
    while (const auto row = finplan::nextRetirementRow(run)) lastYear = row->year;
    EXPECT_EQ(lastYear, 16777215.0f);
    EXPECT_EQ(run.error, (ArithmeticError{ArithmeticFault::Overflow, 16777216}));
}

}  // namespace
