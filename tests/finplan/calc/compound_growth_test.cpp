// The annual compound growth rate, computed with no screen.
#include "finplan/calc/compound_growth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using finplan::ArithmeticFault;

TEST(CompoundGrowthComputation, RatesOfTheWorkedCases) {
    const struct {
        double cost, value;
        float years;
        long long tenThousandths;  // of a percent, as the result line shows them
    } cases[] = {
        {1000, 2000, 5, 148698},  {25000, 200000, 20, 109569}, {500, 1000, 6, 122462},
        {1000, 500, 5, -129449},  {1000, 1000, 5, 0},          {1000, 2000, 5.5f, 134313},
        // The single fraction times 100 in single precision: 801.29993, where the percent
        // worked out in double and stored once would be 801.29999.
        {1000, 9013, 1, 8012999},
    };
    for (const auto& c : cases) {
        const auto growth = finplan::computeCompoundGrowth(c.cost, c.value, c.years);
        EXPECT_FALSE(growth.missingEntry);
        EXPECT_FALSE(growth.fault);
        EXPECT_EQ(std::llround(growth.growthPercent * 10000.0), c.tenThousandths) << c.cost << " " << c.value;
    }
}

// A zero in any of the three places is reported as a missing entry, apart from the arithmetic
// faults.
TEST(CompoundGrowthComputation, ZeroEntriesAndArithmeticErrors) {
    for (const auto& [cost, value, years] : {std::tuple{0.0, 2000.0, 5.0f}, {1000.0, 0.0, 5.0f}, {1000.0, 2000.0, 0.0f}})
        EXPECT_TRUE(finplan::computeCompoundGrowth(cost, value, years).missingEntry);
    // A single negative sum makes the ratio negative, whichever side it is on. With a ratio of
    // 1e30, 0.01 years asks for about 1e3000, beyond a double, while half a year asks for 1e60,
    // which a double holds and a single does not.
    const struct {
        double cost, value;
        float years;
        ArithmeticFault fault;
    } cases[] = {
        {1000, -500, 5, ArithmeticFault::NegativeBase},
        {-1000, 500, 5, ArithmeticFault::NegativeBase},
        {1, 1e30, 0.01f, ArithmeticFault::Overflow},  // past the exponential
        {1, 1e30, 0.5f, ArithmeticFault::Overflow},   // past a single
    };
    for (const auto& c : cases) {
        const auto growth = finplan::computeCompoundGrowth(c.cost, c.value, c.years);
        EXPECT_EQ(growth.fault, c.fault) << c.cost << " " << c.value << " " << c.years;
    }
}

}  // namespace
