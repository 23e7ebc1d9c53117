/*
 * Checks the savings growth calculator through scripted keys, and at the end its future value
 * function called directly. Each script answers the printout question, leaves the examples, types
 * five figures and then supplies an Enter for each pause and for the end. Every year the new
 * investment is added first and growth is earned on the sum, and the tests follow those figures
 * through inflation, paging, totals and the printout. The error tests check that overflow and a
 * failing printer both end in a return to the main menu with an error number kept in the state.
 */
#include "finplan/savings_growth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator_fixture.h"

namespace {

using calculator_testing::printerRule;
using calculator_testing::screenRule;
using calculator_testing::tableRow;
using calculator_testing::totalRow;
using Strings = std::vector<std::string>;

// The two leading Enters are fixed in calculate, so tests that want a printout or stay in the
// examples call run with the whole script themselves.
struct SavingsGrowth : calculator_testing::CalculatorScreen {
    // No printout, leave the examples at once, the five figures, then the given keys.
    bool calculate(const std::string& figures, const std::string& after) {
        return run("\r\r" + figures + after, finplan::savingsGrowthCalculator);
    }
};

// The three amounts are tied together: growth is the last value less what was invested, as in
// 566,377.33 - 25,000.00 = 541,377.33. When a case changes, all three have to change with it.
struct Totals {
    const char* name;
    const char* figures;  // the five entries as typed
    const char* invested;
    // Negative when inflation eats into the sum: 8,321.69 - 30,000.00 = -21,678.31.
    const char* growth;
    const char* lastValue;
};

// The worked examples and the inflation rules they exercise, each over 25 years.
const Totals TwentyFiveYearCases[] = {
    {"PlainCompounding", "1000\r1000\r20\r25\r\r", "$25,000.00", "$541,377.33", "$566,377.33"},
    {"SavingGrowsWithInflation", "1000\r1000\r20\r25\r5\r", "$47,727.10", "$688,351.83", "$736,078.93"},
    {"NegativeInflationGivesCurrentDollars", "1000\r1000\r20\r25\r-5\r", "$25,000.00", "$182,332.75",
     "$207,332.75"},
    {"LumpSumFutureDollars", "1000\r\r20\r25\r\r", "$1,000.00", "$94,396.22", "$95,396.22"},
    {"LumpSumDeflatedByPositiveRate", "1000\r\r20\r25\r5\r", "$1,000.00", "$25,461.92", "$26,461.92"},
    {"LumpSumDeflatedByNegativeRate", "1000\r\r20\r25\r-5\r", "$1,000.00", "$25,461.92", "$26,461.92"},
    {"PurchasingPowerToHold", "30000\r\r\r25\r5\r", "$30,000.00", "$71,590.65", "$101,590.65"},
    {"PurchasingPowerLost", "30000\r\r\r25\r-5\r", "$30,000.00", "-$21,678.31", "$8,321.69"},
};

// The sign of the inflation rate matters differently by case. With yearly savings, +5 raises each
// year's amount by 5%, while -5 keeps it level and shrinks the value, a yearly factor of 1.20 x
// 0.95 = 1.14. A lump sum that earns growth is shrunk by either sign: 1,000 x 1.14^25 = 26,461.92.
// A lump sum without growth rises with +5, 30,000 x 1.05^25 = 101,590.65, and falls with -5,
// 30,000 x 0.95^25 = 8,321.69.
TEST_F(SavingsGrowth, WorkedExamplesEndWithTheirTotals) {
    for (const auto& c : TwentyFiveYearCases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedConsole fresh;
        finplan::FinplanState freshState{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        // Twenty-five years need two Enters for the pauses under years 12 and 24, and a third to
        // end.
        fresh.backend.type(std::string("\r\r") + c.figures + "\r\r\r");
        finplan::savingsGrowthCalculator(freshState);
        // Year 25 opens the third page, under it the rule and the total line.
        EXPECT_EQ(testing_support::trimRight(fresh.row(11)), screenRule());
        EXPECT_EQ(testing_support::trimRight(fresh.row(12)), totalRow(c.invested, c.growth, c.lastValue))
            << fresh.dump();
        EXPECT_EQ(fresh.console.windowTop(), 1);
        EXPECT_EQ(fresh.console.windowBottom(), 25);
    }
}

TEST_F(SavingsGrowth, EntriesAreShownThroughTheirPictures) {
    ASSERT_FALSE(calculate("1000\r1000\r20\r25\r-5\r", ""));
    EXPECT_EQ(row(2), " Starting Amount Invested or Lump Sum .......      $1,000.00");
    EXPECT_EQ(row(3), " Annual Amount of Savings Invested ..........      $1,000.00");
    EXPECT_EQ(row(4), " Annual Interest/Growth Rate (%) ............          20.00%");
    EXPECT_EQ(row(5), " Term in Years ..............................             25");
    EXPECT_EQ(row(6), " Adjust for Annual Inflation Rate (%) .......          -5.00%");
    EXPECT_EQ(row(8), "    Year    Annual Investment       Interest/Growth        Current Value");
    EXPECT_EQ(row(9), screenRule());
}

// Growth is earned on the new investment too: in year 2, (1,200 + 1,000) x 20% = 440, giving
// 2,640.
TEST_F(SavingsGrowth, TwentyFiveYearsPageAfterEveryTwelfth) {
    ASSERT_FALSE(calculate("1000\r1000\r20\r25\r\r", ""));
    EXPECT_EQ(row(10), tableRow("1", "1,000.00", "200.00", "1,200.00"));
    EXPECT_EQ(row(11), tableRow("2", "1,000.00", "440.00", "2,640.00"));
    EXPECT_EQ(row(12), tableRow("3", "1,000.00", "728.00", "4,368.00"));
    EXPECT_EQ(row(21).substr(0, 7), "     12");
    // Row 22 must stay empty: a thirteenth year printed before the pause would show up here.
    EXPECT_EQ(row(22), "");
    EXPECT_EQ(t.text(25, 26, 27), " Press <ENTER> to Continue ");
}

TEST_F(SavingsGrowth, SecondPageStartsAtYearThirteen) {
    // The one Enter passes the pause under year 12, and the script then runs out at the pause
    // under year 24 with the second page still in view.
    ASSERT_FALSE(calculate("1000\r1000\r20\r25\r\r", "\r"));
    EXPECT_EQ(row(10).substr(0, 7), "     13");
    EXPECT_EQ(row(21).substr(0, 7), "     24");
}

// The pause follows the twelfth row even when no year comes after it, and clears the table area.
// Rule and total therefore start again at row 10, and the script needs an Enter for the pause as
// well as one for the end.
TEST_F(SavingsGrowth, TwelveYearsLeaveRuleAndTotalAloneAtTheTop) {
    ASSERT_TRUE(calculate("1000\r1000\r20\r12\r\r", "\r\r"));
    EXPECT_EQ(row(10), screenRule());
    EXPECT_EQ(row(11).substr(0, 9), "    Total");
    EXPECT_EQ(row(12), "");
}

// The starting amount is year 1's investment, so leaving it blank makes that year all zeros. The
// annual amount joins in year 2: 1,000 at 10% gives 100.
TEST_F(SavingsGrowth, AnnualAmountStartsInYearTwo) {
    ASSERT_TRUE(calculate("\r1000\r10\r2\r\r", "\r"));
    EXPECT_EQ(row(10), tableRow("1", "0.00", "0.00", "0.00"));
    EXPECT_EQ(row(11), tableRow("2", "1,000.00", "100.00", "1,100.00"));
    EXPECT_EQ(row(12), screenRule());
    EXPECT_EQ(row(13), totalRow("$1,000.00", "$100.00", "$1,100.00"));
}

TEST_F(SavingsGrowth, FractionalTermShowsWholeYearsOnly) {
    ASSERT_TRUE(calculate("1000\r1000\r20\r2.5\r\r", "\r"));
    EXPECT_EQ(row(11), tableRow("2", "1,000.00", "440.00", "2,640.00"));
    EXPECT_EQ(row(12), screenRule());
}

// A blank term counts as 0. No year is worked out, so the totals stay at zero although both
// amounts were entered.
TEST_F(SavingsGrowth, TermBelowOneShowsZeroTotals) {
    ASSERT_TRUE(calculate("1000\r1000\r20\r\r\r", "\r"));
    EXPECT_EQ(row(10), screenRule());
    EXPECT_EQ(row(11), totalRow("$0.00", "$0.00", "$0.00"));
}

TEST_F(SavingsGrowth, PrintoutFollowsTheScreen) {
    ASSERT_TRUE(run("y\r1000\r1000\r20\r13\r\r\r\r", finplan::savingsGrowthCalculator));
    const Strings lines = printed();
    const Strings head = {
        "                           Savings Growth Calculation",
        "",
        " Starting Amount Invested or Lump Sum .......      $1,000.00",
        "",
        " Annual Amount of Savings Invested ..........      $1,000.00",
        "",
        " Annual Interest/Growth Rate (%) ............          20.00%",
        "",
        " Term in Years ..............................             13",
        "",
        " Adjust for Annual Inflation Rate (%) .......           0.00%",
        "",
        "    Year    Annual Investment       Interest/Growth        Current Value",
        printerRule(),
        tableRow("1", "1,000.00", "200.00", "1,200.00"),
        tableRow("2", "1,000.00", "440.00", "2,640.00"),
    };
    // The head is 14 heading lines and the first two years, so 13 years make 16 + 11 + 2 = 29
    // lines.
    ASSERT_EQ(lines.size(), head.size() + 11 + 2);  // years 3 to 13, the rule and the total
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(lines[lines.size() - 2], printerRule());
    EXPECT_EQ(lines.back().substr(0, 9), "    Total");
    // Year 13 is alone on the second page at row 10, the rule is at 11 and the total at 12.
    // Printer and screen share the total's text but have rules of their own.
    EXPECT_EQ(lines.back(), row(12));
}

TEST_F(SavingsGrowth, AnotherCalculationAsksThePrintoutQuestionAgain) {
    // Five blank figures give a term of 0 and so no pause; the final y goes straight to the
    // question about another calculation. The earlier yes to a printout must not carry over.
    ASSERT_FALSE(run("y\r\r\r\r\r\r" "y", finplan::savingsGrowthCalculator));
    EXPECT_EQ(state.printoutOn, 0);
    EXPECT_EQ(t.text(4, 20, 39), "Do you want a printout Y)es or <ENTER> ");
}

TEST_F(SavingsGrowth, HugeValuesShowInOverflowFormNeverAsInfinity) {
    // 9999% a year for 24 years passes 1e50: far wider than the column.
    ASSERT_TRUE(calculate("1000000\r\r9999\r24\r\r", "\r\r\r"));
    // Year 24 fills the second page, so after its pause the total is at row 11, as with twelve
    // years. A percent sign in it marks a figure too wide for its column.
    const std::string total = row(11);
    EXPECT_NE(total.find('%'), std::string::npos) << t.dump();
    EXPECT_EQ(total.find("inf"), std::string::npos);
    EXPECT_EQ(total.find("nan"), std::string::npos);
}

TEST_F(SavingsGrowth, OverflowGoesToTheErrorHandler) {
    // 100 times a year from 1e30 overflows a double within about 140 years.
    t.backend.type("\r\r1000000000000000000000000000000\r\r9900\r200\r\r" + std::string(20, '\r'));
    EXPECT_THROW(finplan::savingsGrowthCalculator(state), screenkit::ReturnToMainMenu);
    EXPECT_EQ(state.lastErrorNumber, screenkit::ErrorOverflow);
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(r).find("inf"), std::string::npos) << r;
        EXPECT_EQ(row(r).find("nan"), std::string::npos) << r;
    }
}

TEST_F(SavingsGrowth, PrinterFailureGoesToTheErrorHandler) {
    t.backend.printerFails = true;
    // After the five figures, the last of them blank, only one Enter is left. The printer fails
    // before any pause of the table could take it.
    t.backend.type("y\r1000\r1000\r20\r25\r\r\r");
    EXPECT_THROW(finplan::savingsGrowthCalculator(state), screenkit::ReturnToMainMenu);
    EXPECT_EQ(state.lastErrorNumber, screenkit::ErrorDeviceFault);
    EXPECT_EQ(t.backend.keysLeft(), 0u);  // the handler took Enter at its printer message
    EXPECT_EQ(t.console.windowTop(), 1);
    EXPECT_EQ(t.console.windowBottom(), 25);
}

// No keys are typed, as the function asks nothing; the state is there for the error handler. The
// arguments are starting amount, annual amount, growth, term and inflation. At 10% growth and 5%
// inflation the sum is 22,000 x (1.1^25 - 1.05^25) = 163,863.73. Half a cent of tolerance means
// agreement to the cent, while a term below one year must give exactly 0.
TEST(SavingsFutureValue, SampleColumnsOfTheComparisons) {
    testing_support::ScriptedConsole t;
    finplan::FinplanState state{t.console};
    const struct {
        float growth;
        double expected;
    } cases[] = {{10, 163863.73}, {12.5f, 234243.70}, {15, 339624.91}, {17.5f, 497922.58}};
    for (const auto& c : cases) {
        const double value = finplan::savingsFutureValue(state, {1000, 1000, c.growth, 25, 5});
        EXPECT_NEAR(value, c.expected, 0.005) << c.growth;
    }
    EXPECT_EQ(finplan::savingsFutureValue(state, {1000, 1000, 20, 0.5f, 0}), 0);
}

}  // namespace
