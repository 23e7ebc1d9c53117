/*
 * Drives the capital-building calculator through scripted keystrokes on a simulated console and
 * compares screen rows, printed lines and error numbers with fixed expectations. A script starts
 * with the answer about a printout ("Y" prints, a bare return does not), then gives capital, years
 * and rate. When the keys run out while the calculator still waits, ScriptExhausted ends the run
 * and the screen stays as it was at that prompt; the fixture's run() reports this as false, and a
 * calculator that came back as true. Cases in a loop build their own console, so no text or keys
 * carry over from the case before.
 */
#include "finplan/build_capital.h"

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

// Adds nothing to the shared fixture; the derived name gives these tests a suite of their own.
struct BuildCapital : calculator_testing::CalculatorScreen {};

// Savings earn interest in the year they are made: in year 2, (6,274.54 + 5,704.13) at 10% gives
// 1,197.87. Year n stands on row 9 + n, with the rule and the total directly below, so ten years
// put the total on row 21 and five on row 16. The totals are pinned as shown, not as a sum of
// rounded columns: 57,041.30 + 42,958.76 would be 100,000.06.
TEST_F(BuildCapital, TablesOfTheWorkedCases) {
    const struct {
        const char* entries;
        std::vector<std::pair<int, std::string>> rows;  // screen row, expected text
    } cases[] = {
        {"100000\r10\r10\r",
         {{10, tableRow("1", "5,704.13", "570.41", "6,274.54")},
          {11, tableRow("2", "5,704.13", "1,197.87", "13,176.54")},
          {19, tableRow("10", "5,704.13", "9,090.91", "100,000.05")},
          {20, screenRule()},
          {21, totalRow("$57,041.30", "$42,958.76", "$100,000.05")}}},
        {"50000\r5\r7.5\r",
         {{10, tableRow("1", "8,007.66", "600.57", "8,608.23")},
          {14, tableRow("5", "8,007.66", "3,488.37", "49,999.99")},
          {15, screenRule()},
          {16, totalRow("$40,038.30", "$9,961.69", "$49,999.99")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        testing_support::ScriptedConsole fresh;
        finplan::FinplanState freshState{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(std::string("\r") + c.entries);
        // The script stops at the question about another calculation, so the exception is the
        // expected end and leaves the finished table to be read.
        EXPECT_THROW(finplan::buildCapitalCalculator(freshState), screenkit::ScriptExhausted);
        for (const auto& [r, text] : c.rows) EXPECT_EQ(testing_support::trimRight(fresh.row(r)), text) << r;
        EXPECT_EQ(fresh.text(25, 13, 56), " Do you wish to do another calculation. Y)es or <ENTER> ");
    }
}

TEST_F(BuildCapital, EntryScreenLayout) {
    ASSERT_FALSE(run("\r100000\r10\r10\r", finplan::buildCapitalCalculator));
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), " Amount of Capital required ...........    $100,000.00");
    EXPECT_EQ(row(4), " At the end of how many years .........             10");
    EXPECT_EQ(row(6), " Annual Interest/Growth Rate in (%) ...          10.00%");
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(row(8), "    Year       Annual Savings       Interest/Growth        Current Value");
    EXPECT_EQ(row(9), screenRule());
}

TEST_F(BuildCapital, PrintoutFollowsTheScreen) {
    // The last return declines another calculation, so the calculator comes back by itself.
    ASSERT_TRUE(run("Y100000\r10\r10\r\r", finplan::buildCapitalCalculator));
    Strings expected = {
        "                     Savings Required to Accumulate Capital",
        "",
        "",
        " Amount of Capital required ...........    $100,000.00",
        "",
        " At the end of how many years .........             10",
        "",
        " Annual Interest/Growth Rate in (%) ...          10.00%",
        "",
        "    Year       Annual Savings       Interest/Growth        Current Value",
        printerRule(),
    };
    // Year lines are taken from the screen, which still holds them after the return; only the
    // rules differ between screen and paper.
    for (int r = 10; r <= 19; ++r) expected.push_back(row(r));
    expected.push_back(printerRule());
    expected.push_back(totalRow("$57,041.30", "$42,958.76", "$100,000.05"));
    EXPECT_EQ(printed(), expected);
    // Index 11 is the first line after the eleven heading lines. Checking it against fixed text
    // keeps the comparison from passing when screen and paper are wrong alike.
    EXPECT_EQ(expected[11], tableRow("1", "5,704.13", "570.41", "6,274.54"));
    EXPECT_EQ(t.console.windowTop(), 1);
}

// Twelve years fill rows 10 to 21, and the calculator pauses before the rule and total. After a
// key these continue at row 10.
TEST_F(BuildCapital, TwelveYearsPauseThenRuleAndTotalAtTheTop) {
    ASSERT_FALSE(run("\r100000\r12\r10\r", finplan::buildCapitalCalculator));
    EXPECT_EQ(row(21).substr(0, 7), "     12");
    EXPECT_EQ(t.text(25, 26, 27), " Press <ENTER> to Continue ");

    // The first script ended at the pause, so a new console replays it with one more return.
    testing_support::ScriptedConsole fresh;
    finplan::FinplanState freshState{fresh.console};
    fresh.console.setPrintWindow(1, 25);
    fresh.backend.type("\r100000\r12\r10\r\r");
    EXPECT_THROW(finplan::buildCapitalCalculator(freshState), screenkit::ScriptExhausted);
    EXPECT_EQ(testing_support::trimRight(fresh.row(10)), screenRule());
    EXPECT_EQ(fresh.text(11, 1, 9), "    Total");
    // Row 12 held year 3 before the pause; blank now, it shows that the first page was cleared.
    EXPECT_EQ(testing_support::trimRight(fresh.row(12)), "");
}

// The three entries are all asked for before the check, even when the first is empty. The blank
// row 8 shows that no table heading was drawn.
TEST_F(BuildCapital, MissingEntryReturnsToTheMenu) {
    for (const char* entries : {"\r10\r10\r", "100000\r\r10\r", "100000\r10\r\r"}) {
        SCOPED_TRACE(entries);
        testing_support::ScriptedConsole fresh;
        finplan::FinplanState freshState{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(std::string("\r") + entries);
        EXPECT_THROW(finplan::buildCapitalCalculator(freshState), screenkit::ScriptExhausted);
        EXPECT_EQ(testing_support::trimRight(fresh.row(23)),
                  "             Error, there must be numbers entered in 1, 2, and 3");
        EXPECT_EQ(testing_support::trimRight(fresh.row(8)), "");
        EXPECT_EQ(fresh.text(25, 26, 27), " Press <ENTER> to Continue ");
    }
    // One key after the message and the calculator has returned, asking nothing more.
    ASSERT_TRUE(run("\r\r\r\rx", finplan::buildCapitalCalculator));
    EXPECT_EQ(t.backend.keysLeft(), 0u);
}

// At -100% the growth factor is 0 and leaves nothing to divide by; at -200% it is -1, raised to
// the real power 2.5. Both reach the state as the overflow error number.
TEST_F(BuildCapital, ImpossibleRatesGoToTheErrorHandler) {
    for (const char* entries : {"100000\r10\r-100\r", "100000\r2.5\r-200\r"}) {
        SCOPED_TRACE(entries);
        testing_support::ScriptedConsole fresh;
        finplan::FinplanState freshState{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(std::string("\r") + entries);
        EXPECT_THROW(finplan::buildCapitalCalculator(freshState), screenkit::ReturnToMainMenu);
        EXPECT_EQ(freshState.lastErrorNumber, screenkit::ErrorOverflow);
        for (int r = 10; r <= 23; ++r) {
            EXPECT_EQ(fresh.row(r).find("inf"), std::string::npos);
            EXPECT_EQ(fresh.row(r).find("nan"), std::string::npos);
        }
    }
}

// The saving is 3e38 / (0.5 + 0.25) = 4e38, while the largest single is about 3.4e38, so the first
// year's total already fails although the capital typed in still fits.
TEST_F(BuildCapital, SinglePrecisionOverflowGoesToTheErrorHandler) {
    // The totals are singles: at -50% two savings of 4e38 leave their range.
    t.backend.type("\r300000000000000000000000000000000000000\r2\r-50\r");
    EXPECT_THROW(finplan::buildCapitalCalculator(state), screenkit::ReturnToMainMenu);
    EXPECT_EQ(state.lastErrorNumber, screenkit::ErrorOverflow);
}

}  // namespace
