// The savings growth table and the comparisons' future value, computed with no screen.
#include "finplan/calc/savings_growth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "finplan/calc/savings_comparisons.h"
#include "cents.h"

namespace {

using finplan::ArithmeticError;
using finplan::ArithmeticFault;
using finplan::SavingsFigures;
using finplan::SavingsRow;
using finplan_testing::cents;

void expectRow(const SavingsRow& row, float year, double investment, double growth, double value) {
    SCOPED_TRACE(year);
    EXPECT_EQ(row.year, year);
    EXPECT_EQ(cents(row.investment), cents(investment));
    EXPECT_EQ(cents(row.growth), cents(growth));
    EXPECT_EQ(cents(row.value), cents(value));
}

TEST(SavingsGrowthComputation, PlainCompoundingRowByRow) {
    const auto result = finplan::computeSavingsGrowth({1000, 1000, 20, 25, 0});
    ASSERT_EQ(result.rows.size(), 25u);
    EXPECT_FALSE(result.error);
    expectRow(result.rows[0], 1, 1000, 200, 1200);
    expectRow(result.rows[1], 2, 1000, 440, 2640);
    expectRow(result.rows[2], 3, 1000, 728, 4368);
    // The single 0.2 shows in the cents: not 566,377.30.
    expectRow(result.rows[24], 25, 1000, 94396.22, 566377.33);
}

TEST(SavingsGrowthComputation, TotalsOfTheWorkedExamples) {
    const struct {
        SavingsFigures figures;
        double invested, growth, lastValue;
    } cases[] = {
        {{1000, 1000, 20, 25, 0}, 25000.00, 541377.33, 566377.33},
        {{1000, 1000, 20, 25, 5}, 47727.10, 688351.83, 736078.93},
        {{1000, 1000, 20, 25, -5}, 25000.00, 182332.75, 207332.75},
        {{1000, 0, 20, 25, 0}, 1000.00, 94396.22, 95396.22},
        {{1000, 0, 20, 25, 5}, 1000.00, 25461.92, 26461.92},
        {{30000, 0, 0, 25, 5}, 30000.00, 71590.65, 101590.65},
        {{30000, 0, 0, 25, -5}, 30000.00, -21678.31, 8321.69},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastValue);
        const auto result = finplan::computeSavingsGrowth(c.figures);
        EXPECT_EQ(cents(result.totals.invested), cents(c.invested));
        EXPECT_EQ(cents(result.totals.growth), cents(c.growth));
        EXPECT_EQ(cents(result.totals.lastValue), cents(c.lastValue));
        EXPECT_EQ(result.totals.lastValue, result.rows.back().value);
        // The comparisons reach the same value by the same rules.
        EXPECT_EQ(finplan::computeSavingsFutureValue(c.figures).value, result.rows.back().value);
    }
}

TEST(SavingsGrowthComputation, LumpSumDeflatesTheSameByEitherSign) {
    const auto plus = finplan::computeSavingsGrowth({1000, 0, 20, 25, 5});
    const auto minus = finplan::computeSavingsGrowth({1000, 0, 20, 25, -5});
    ASSERT_EQ(plus.rows.size(), minus.rows.size());
    for (std::size_t i = 0; i < plus.rows.size(); ++i) EXPECT_EQ(cents(plus.rows[i].value), cents(minus.rows[i].value));
}

TEST(SavingsGrowthComputation, TermsAndTheFirstYear) {
    // The annual amount is first invested in year 2.
    const auto late = finplan::computeSavingsGrowth({0, 1000, 20, 3, 0});
    expectRow(late.rows[0], 1, 0, 0, 0);
    expectRow(late.rows[1], 2, 1000, 200, 1200);
    // Whole years within the term only.
    EXPECT_EQ(finplan::computeSavingsGrowth({1000, 1000, 20, 2.5f, 0}).rows.size(), 2u);
    const auto none = finplan::computeSavingsGrowth({1000, 1000, 20, 0.5f, 0});
    EXPECT_TRUE(none.rows.empty());
    EXPECT_FALSE(none.error);
    EXPECT_EQ(none.totals.invested, 0);
    EXPECT_EQ(none.totals.lastValue, 0);
    EXPECT_EQ(finplan::computeSavingsFutureValue({1000, 1000, 20, 0.5f, 0}).value, 0);
}

TEST(SavingsGrowthComputation, OverflowStopsAtItsYearWithTheRowsBefore) {
    // 100 times a year from 1e30 leaves a double's range in year 140.
    const SavingsFigures figures{1e30, 0, 9900, 200, 0};
    const auto result = finplan::computeSavingsGrowth(figures);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, (ArithmeticError{ArithmeticFault::Overflow, 140}));
    ASSERT_EQ(result.rows.size(), 139u);
    for (const auto& row : result.rows) ASSERT_TRUE(std::isfinite(row.value)) << row.year;
    // The rows before the error are those of a term that ends before it.
    const auto shorter = finplan::computeSavingsGrowth({1e30, 0, 9900, 138, 0});
    EXPECT_FALSE(shorter.error);
    EXPECT_EQ(shorter.rows.back().value, result.rows[137].value);
    // The year after the last row is worked out too: a term of 139 ends in the error.
    const auto toTheEdge = finplan::computeSavingsGrowth({1e30, 0, 9900, 139, 0});
    EXPECT_EQ(toTheEdge.error, result.error);
    EXPECT_EQ(toTheEdge.rows.size(), 139u);
    EXPECT_EQ(toTheEdge.totals.growth, result.totals.growth);

    // The year after a row is worked out with it: a screen learns of the error before
    // it pauses under that row.
    finplan::SavingsRun run = finplan::startSavingsGrowth(figures);
    for (int year = 1; year < 139; ++year) {
        ASSERT_TRUE(finplan::nextSavingsRow(run));
        ASSERT_FALSE(run.error) << year;
    }
    ASSERT_TRUE(finplan::nextSavingsRow(run));
    EXPECT_TRUE(run.error);
    EXPECT_FALSE(finplan::nextSavingsRow(run));

    const auto future = finplan::computeSavingsFutureValue(figures);
    EXPECT_EQ(future.error, result.error);
}

TEST(SavingsGrowthComputation, FutureValueOfTheSampleComparisons) {
    const struct {
        float growth;
        double value;
    } cases[] = {{10, 163863.73}, {12.5f, 234243.70}, {15, 339624.91}, {17.5f, 497922.58}};
    for (const auto& c : cases) {
        const auto comparison = finplan::compareSavings({1000, 1000, c.growth, 25, 5});
        EXPECT_FALSE(comparison.future.error);
        EXPECT_EQ(cents(comparison.future.value), cents(c.value)) << c.growth;
        EXPECT_FLOAT_EQ(comparison.growthPercent, c.growth);
        EXPECT_FLOAT_EQ(comparison.inflationPercent, 5);
    }
    // A value that stops changing is known at once, whatever the term.
    const auto lost = finplan::computeSavingsFutureValue({1000, 0, -100, 3e9f, 0});
    EXPECT_EQ(lost.value, 0);
    EXPECT_FALSE(lost.error);
}

TEST(SavingsGrowthComputation, YearsPastASinglesCounting) {
    // 1 back each year on a million, never stable, never overflowing: the year counter
    // reaches 2^24 first.
    const auto future = finplan::computeSavingsFutureValue({1e6, -1, 0, 1e9f, 0});
    EXPECT_EQ(future.error, (ArithmeticError{ArithmeticFault::Overflow, 16777216}));
    EXPECT_EQ(future.value, 1e6 - 16777214);  // that of year 16,777,215

    // The table gives every year a single can count, then the error.
    finplan::SavingsRun run = finplan::startSavingsGrowth({0, 0, 0, 1e9f, 0});
    float lastYear = 0;
    while (const auto row = finplan::nextSavingsRow(run)) lastYear = row->year;
    EXPECT_EQ(lastYear, 16777215.0f);
    EXPECT_EQ(run.error, (ArithmeticError{ArithmeticFault::Overflow, 16777216}));
}

}  // namespace

// A case a fused multiply-add moves by a cent: the same years worked with std::fma where
// a compiler allowed to contract would fuse give .45. The build keeps contraction off, so
// every machine shows the two-rounding figure, which the worked examples follow.
TEST(SavingsGrowthComputation, AMultiplyAndAnAddAreTwoRoundingsOnEveryMachine) {
    const SavingsFigures figures{726631, 74106, 27.46f, 58, 4.77f};
    EXPECT_EQ(cents(finplan::computeSavingsFutureValue(figures).value), 138224921257346);

    const double g = figures.growthRate / 100.0f;
    const double f = figures.inflationRate / 100.0f;
    double value = std::fma(g, figures.startingAmount, figures.startingAmount);
    double inflated = figures.annualAmount;
    for (int year = 2; year <= 58; ++year) {
        inflated = std::fma(f, inflated, inflated);
        value = std::fma(inflated + value, g, inflated) + value;
    }
    EXPECT_EQ(cents(value), 138224921257345);
}
