/*
 * Checks the annual growth calculator by typing scripted keys and reading the screen it draws. An
 * Enter leaves the examples, the cost, value and years follow, and the result is expected on row
 * 18. Where the screen must be inspected, the script ends at a pause, so the ScriptExhausted
 * thrown there is the sign that the program got that far. The loops over cases build a new console
 * and state for each one, so no text or error number carries over from the case before.
 */
#include "finplan/compound_growth.h"

#include <gtest/gtest.h>

#include <string>

#include "calculator_fixture.h"

namespace {

using calculator_testing::rightAligned;
using calculator_testing::screenRule;

struct CompoundGrowth : calculator_testing::CalculatorScreen {
    // Leaves the examples at once and types the three entries; the keys run out at the
    // closing pause, so the result is still on screen.
    void calculate(const std::string& entries) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the row checks
        // after the call still run and may fail as well.
        ASSERT_FALSE(run("\r" + entries, finplan::annualCompoundGrowth));
    }
};

// The widths fix the columns the tests count on: years and cost fill the first 4+3+8+14 = 29
// characters, and the rate field starts at index 37, after 8 more spaces.
std::string resultRow(std::string_view years, std::string_view cost, std::string_view rate, std::string_view value) {
    return "    " + rightAligned(years, 3) + std::string(8, ' ') + rightAligned(cost, 14) + std::string(8, ' ') +
           rightAligned(rate, 10) + "%" + std::string(9, ' ') + rightAligned(value, 14);
}

TEST_F(CompoundGrowth, RatesOfTheWorkedCases) {
    // The rate is (value / cost) ^ (1 / years) - 1: doubling in 5 years gives 2 ^ 0.2 = 1.148698,
    // shown as 14.8698. The 5.5 year case shows that only the printed years are rounded to 6, as
    // 13.4313 comes from 1 / 5.5, while 6 whole years would give 12.2462.
    const struct {
        const char* entries;
        const char* years;
        const char* cost;
        const char* rate;
        const char* value;
    } cases[] = {
        {"1000\r2000\r5\r", "5", "$1,000.00", "14.8698", "$2,000.00"},
        {"25000\r200000\r20\r", "20", "$25,000.00", "10.9569", "$200,000.00"},
        {"500\r1000\r6\r", "6", "$500.00", "12.2462", "$1,000.00"},
        {"1000\r500\r5\r", "5", "$1,000.00", "-12.9449", "$500.00"},
        {"1000\r1000\r5\r", "5", "$1,000.00", "0.0000", "$1,000.00"},
        {"1000\r2000\r5.5\r", "6", "$1,000.00", "13.4313", "$2,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        testing_support::ScriptedConsole fresh;
        finplan::FinplanState freshState{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(std::string("\r") + c.entries);
        EXPECT_THROW(finplan::annualCompoundGrowth(freshState), screenkit::ScriptExhausted);
        EXPECT_EQ(testing_support::trimRight(fresh.row(18)), resultRow(c.years, c.cost, c.rate, c.value))
            << fresh.dump();
    }
}

TEST_F(CompoundGrowth, ResultScreenLayout) {
    calculate("1000\r2000\r5\r");
    EXPECT_EQ(row(3), "       │   Calculates annual compound interest and/or growth rate     │");
    EXPECT_EQ(row(6), " Cost of investment ...................      $1,000.00");
    EXPECT_EQ(row(8), " Present/Future value of investment ...      $2,000.00");
    // The reprinted entry keeps two decimals, unlike the years column of the result row.
    EXPECT_EQ(row(10), " Number of years investment held ......           5.00");
    EXPECT_EQ(row(13), "");
    EXPECT_EQ(row(14), "    # of              Initial         Compounded         Current/Future");
    EXPECT_EQ(row(15), "    Years                Cost        Annual Rate                  Value");
    EXPECT_EQ(row(16), screenRule());
    EXPECT_EQ(row(17), "");
    EXPECT_EQ(t.text(25, 26, 27), " Press <ENTER> to Continue ");
}

TEST_F(CompoundGrowth, AnExampleLeftShowingKeepsItsRuleOnRowThirteen) {
    ASSERT_FALSE(run("N", finplan::annualCompoundGrowth));
    EXPECT_EQ(row(13), screenRule());
    EXPECT_EQ(row(14), " Example 1. Amount invested in a Mutual Fund = $1,000.00. Five years later");
    EXPECT_EQ(row(22), " bought for $500.00. Annual compound growth rate = 12.2462%.");
    // The same screen afresh, this time with the example copied.
    testing_support::ScriptedConsole fresh;
    finplan::FinplanState freshState{fresh.console};
    // N brings up the example and Enter goes on to the entries with it still showing. The rule on
    // row 13 then survives the calculation, but row 22 must be cleared of the example's last line.
    fresh.backend.type("N\r1000\r2000\r5\r");
    EXPECT_THROW(finplan::annualCompoundGrowth(freshState), screenkit::ScriptExhausted);
    EXPECT_EQ(testing_support::trimRight(fresh.row(13)), screenRule());
    EXPECT_EQ(testing_support::trimRight(fresh.row(18)), resultRow("5", "$1,000.00", "14.8698", "$2,000.00"));
    EXPECT_EQ(testing_support::trimRight(fresh.row(22)), "");
}

TEST_F(CompoundGrowth, MissingEntryGivesTheMessageAndNoResult) {
    for (const char* entries : {"\r\r\r", "\r2000\r5\r", "1000\r\r5\r", "1000\r2000\r\r"}) {
        SCOPED_TRACE(entries);
        testing_support::ScriptedConsole fresh;
        finplan::FinplanState freshState{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(std::string("\r") + entries);
        EXPECT_THROW(finplan::annualCompoundGrowth(freshState), screenkit::ScriptExhausted);
        EXPECT_EQ(testing_support::trimRight(fresh.row(23)),
                  "             Error, there must be numbers entered in 1, 2, and 3");
        EXPECT_EQ(testing_support::trimRight(fresh.row(18)), "");
        EXPECT_EQ(fresh.text(25, 26, 27), " Press <ENTER> to Continue ");

        // Any key clears the screen and the menu comes back.
        testing_support::ScriptedConsole again;
        finplan::FinplanState againState{again.console};
        again.console.setPrintWindow(1, 25);
        // The extra key answers the pause, so the call must return normally; a further wait for a
        // key would throw and fail the test.
        again.backend.type(std::string("\r") + entries + "x");
        finplan::annualCompoundGrowth(againState);
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(testing_support::trimRight(again.row(r)), "") << r;
    }
}

TEST_F(CompoundGrowth, ArithmeticErrorsGoToTheErrorHandler) {
    // Opposite signs have no logarithm; the others overflow the exponential or the single.
    for (const char* entries : {"1000\r-500\r5\r", "-1000\r500\r5\r", "1\r1000000000000000000000000000000\r.01\r",
                                "1\r1000000000000000000000000000000\r.5\r"}) {
        SCOPED_TRACE(entries);
        testing_support::ScriptedConsole fresh;
        finplan::FinplanState freshState{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(std::string("\r") + entries);
        EXPECT_THROW(finplan::annualCompoundGrowth(freshState), screenkit::ReturnToMainMenu);
        EXPECT_EQ(freshState.lastErrorNumber, screenkit::ErrorOverflow);
        EXPECT_EQ(testing_support::trimRight(fresh.row(18)), "");
    }
}

TEST_F(CompoundGrowth, HugeRateShowsInOverflowForm) {
    calculate("1\r1000000000000000000000000000000\r1\r");
    const std::string result = row(18);
    // One year leaves the ratio as it is, so the rate still fits a single but not its ten columns.
    // Only the 29 characters before the rate are compared exactly; the percent sign may be pushed
    // right, so it is searched for from index 37.
    EXPECT_EQ(result.substr(0, 29), resultRow("1", "$1.00", "", "").substr(0, 29));
    EXPECT_NE(result.find('%', 37), std::string::npos) << result;
    EXPECT_EQ(result.find("inf"), std::string::npos);
}

}  // namespace
