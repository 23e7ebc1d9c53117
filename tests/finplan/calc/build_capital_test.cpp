// The saving that builds a capital sum and its yearly table, computed with no screen.
#include "finplan/calc/build_capital.h"

#include <gtest/gtest.h>

#include "cents.h"

namespace {

using finplan::ArithmeticError;
using finplan::ArithmeticFault;
using finplan::CapitalFigures;
using finplan_testing::cents;

TEST(BuildCapitalComputation, WorkedCases) {
    const auto tenYears = finplan::computeBuildCapital({100000, 10, 10});
    ASSERT_EQ(tenYears.rows.size(), 10u);
    EXPECT_FALSE(tenYears.error);
    for (const auto& row : tenYears.rows) EXPECT_EQ(cents(row.exactSaving), 570413) << row.year;
    const struct {
        std::size_t index;
        long long interest, value;
    } rows[] = {{0, 57041, 627454}, {1, 119787, 1317654}, {9, 909091, 10000005}};
    for (const auto& r : rows) {
        EXPECT_EQ(cents(tenYears.rows[r.index].interest), r.interest) << r.index;
        EXPECT_EQ(cents(tenYears.rows[r.index].value), r.value) << r.index;
    }
    EXPECT_EQ(cents(tenYears.totals.saved), 5704130);
    EXPECT_EQ(cents(tenYears.totals.interest), 4295876);
    // Singles: the capital is missed by five cents.
    EXPECT_EQ(cents(tenYears.totals.value), 10000005);

    const auto fiveYears = finplan::computeBuildCapital({50000, 5, 7.5f});
    ASSERT_EQ(fiveYears.rows.size(), 5u);
    EXPECT_EQ(cents(fiveYears.rows[0].exactSaving), 800766);
    EXPECT_EQ(cents(fiveYears.rows[4].value), 4999999);
    EXPECT_EQ(cents(fiveYears.totals.saved), 4003830);
    EXPECT_EQ(cents(fiveYears.totals.interest), 996169);
}

TEST(BuildCapitalComputation, AZeroEntryGivesNoTable) {
    for (const CapitalFigures& figures : {CapitalFigures{0, 10, 10}, CapitalFigures{100000, 0, 10},
                                          CapitalFigures{100000, 10, 0}}) {
        const auto result = finplan::computeBuildCapital(figures);
        EXPECT_TRUE(result.missingEntry);
        EXPECT_TRUE(result.rows.empty());
        EXPECT_FALSE(result.error);
    }
    EXPECT_FALSE(finplan::computeBuildCapital({100000, 10, 10}).missingEntry);
}

TEST(BuildCapitalComputation, ArithmeticErrorsAndWhereTheyStop) {
    const struct {
        const char* name;
        CapitalFigures figures;
        ArithmeticError error;
        std::size_t rowsBefore;
    } cases[] = {
        {"NothingToDivideBy", {100000, 10, -100}, {ArithmeticFault::DivisionByZero, 1}, 0},
        {"NegativeBaseUnderARealPower", {100000, 2.5f, -200}, {ArithmeticFault::NegativeBase, 1}, 0},
        // The totals are singles: at -50% two savings of 4e38 leave their range.
        {"TotalsPastASingle", {3e38f, 2, -50}, {ArithmeticFault::Overflow, 1}, 0},
        // The interest after the last row is worked out too, and overflows.
        {"InterestAfterTheLastRow", {3e38f, 12, 150}, {ArithmeticFault::Overflow, 13}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = finplan::computeBuildCapital(c.figures);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.rows.size(), c.rowsBefore);
    }
}

TEST(BuildCapitalComputation, NextInterestIsWorkedOutWhenItsRowIsAskedFor) {
    // A screen pauses under row 12 before the overflow of year 13's interest is known.
    finplan::CapitalRun run = finplan::startBuildCapital({3e38f, 12, 150});
    for (int year = 1; year <= 12; ++year) {
        ASSERT_TRUE(finplan::nextCapitalRow(run));
        ASSERT_FALSE(run.error) << year;
    }
    EXPECT_FALSE(finplan::nextCapitalRow(run));
    EXPECT_EQ(run.error, (ArithmeticError{ArithmeticFault::Overflow, 13}));
}

TEST(BuildCapitalComputation, YearsPastASinglesCounting) {
    // A growth factor that overflows its power leaves a saving of 0: rows of zeros
    // until the year counter reaches 2^24.
    finplan::CapitalRun run = finplan::startBuildCapital({100000, 1e9f, 0.0001f});
    float lastYear = 0;
    while (const auto row = finplan::nextCapitalRow(run)) lastYear = row->year;
    EXPECT_EQ(lastYear, 16777215.0f);
    EXPECT_EQ(run.error, (ArithmeticError{ArithmeticFault::Overflow, 16777216}));
    EXPECT_EQ(run.totals.value, 0);
}

}  // namespace
