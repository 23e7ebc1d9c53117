/*
 * Runs the retirement income calculator on scripted keys and checks what it leaves on the screen,
 * on the printer and in its state. The keys are queued before the calculator starts, so each
 * script must follow its order of questions: printout, examples, the four entries, a pause under
 * every twelfth table row, and a last key at the end. A script that stops early leaves the
 * calculator at that prompt, which is how the first page and the examples are inspected. Most
 * tests use the fixture's console; the table of withdrawal cases builds a new one for each case.
 */
#include "finplan/retirement_income.h"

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

// The fixture's console and state last for one test, so a test may start the calculator again on
// them, as the examples test does after its first script runs out.
struct RetirementIncome : calculator_testing::CalculatorScreen {
    // No printout, leave the examples, the four entries, then the given keys.
    bool calculate(const std::string& entries, const std::string& after) {
        return run("\r\r" + entries + after, finplan::retirementIncomeCalculator);
    }
};

TEST_F(RetirementIncome, ExamplePrintedLineForLine) {
    // Y needs no Enter: the first Enter already leaves the examples. Of the three Enters after the
    // term, two pass the pauses under years 12 and 24 and the last ends the calculator.
    ASSERT_TRUE(run("Y\r100000\r20\r15\r25\r\r\r\r", finplan::retirementIncomeCalculator));
    const Strings lines = printed();
    const Strings head = {
        "                   Retirement Income Calculation",
        "",
        " Current Value of your Investments on Retirement ...    $100,000.00",
        "",
        " Annual Interest/Growth Rate (%) ...................          20.00%",
        "",
        " Annual Income Withdrawn as (%) of Current Value ...          15.00%",
        "",
        " Term in Years .....................................             25",
        "",
        "    Year      Interest/Growth         Annual Income        Current Value ",
        printerRule(),
        tableRow("1", "20,000.00", "15,000.00", "105,000.00"),
        tableRow("2", "21,000.00", "15,750.00", "110,250.00"),
        tableRow("3", "22,050.00", "16,537.50", "115,762.50"),
    };
    // Twelve heading lines, 25 years, then the rule and the total. Year n is therefore at index 11
    // + n, which puts year 25 at 36.
    ASSERT_EQ(lines.size(), 12u + 25u + 2u);
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + 15), head);
    // Each year adds 20% and takes 15% of the same opening value, a net factor of 1.05. Exact
    // compounding would end at 338,635.49; the expected 338,635.47 pins the calculator's own
    // arithmetic to the cent.
    EXPECT_EQ(lines[36], tableRow("25", "64,502.00", "48,376.50", "338,635.47"));
    EXPECT_EQ(lines[37], printerRule());
    // The first two totals are sums, the third is the last value: 100,000.00 + 954,541.95 -
    // 715,906.48 = 338,635.47.
    EXPECT_EQ(lines[38], totalRow("$954,541.95", "$715,906.48", "$338,635.47"));

    // The screen ends on the third page: year 25, the rule and the same total.
    EXPECT_EQ(row(10), lines[36]);
    EXPECT_EQ(row(11), screenRule());
    EXPECT_EQ(row(12), lines[38]);
    // The calculator has to hand back the full screen as its print window, or the next screen
    // would scroll inside the table's area.
    EXPECT_EQ(t.console.windowTop(), 1);
    EXPECT_EQ(t.console.windowBottom(), 25);
}

TEST_F(RetirementIncome, EntryScreenAndFirstPage) {
    // With no key left after the term, the script runs out at the first pause and the first page
    // stays on the screen to be read.
    ASSERT_FALSE(calculate("100000\r20\r15\r25\r", ""));
    EXPECT_EQ(row(2), " Current Value of your Investments on Retirement ...    $100,000.00");
    EXPECT_EQ(row(5), " Term in Years .....................................             25");
    EXPECT_EQ(row(6), "");
    EXPECT_EQ(row(8), "    Year      Interest/Growth         Annual Income        Current Value");
    EXPECT_EQ(row(9), screenRule());
    EXPECT_EQ(row(10), tableRow("1", "20,000.00", "15,000.00", "105,000.00"));
    // Rows 10 to 21 hold the twelve years of a page, with the year number ending in the seventh
    // column.
    EXPECT_EQ(row(21).substr(0, 7), "     12");
    EXPECT_EQ(t.text(25, 26, 27), " Press <ENTER> to Continue ");
}

// The income is a percentage of the value at the start of the year, before growth is added. With
// 150% of 1,000 the first year pays 1,500 and leaves -500; the second pays 150% of -500, which is
// -750, and so brings the value up to 250. A term below one year gives no rows, and even the last
// value is then 0, not the amount entered.
TEST_F(RetirementIncome, WithdrawalRules) {
    const struct {
        const char* name;
        const char* entries;
        Strings rows;  // rows 10 onwards: the table, the rule and the total line
    } cases[] = {
        {"NoWithdrawalCompoundsPlainly",
         "100000\r20\r\r3\r",
         {tableRow("1", "20,000.00", "0.00", "120,000.00"), tableRow("2", "24,000.00", "0.00", "144,000.00"),
          tableRow("3", "28,800.00", "0.00", "172,800.00"), screenRule(),
          totalRow("$72,800.00", "$0.00", "$172,800.00")}},
        {"WithdrawingTheGrowthKeepsTheValueLevel",
         "100000\r10\r10\r3\r",
         {tableRow("1", "10,000.00", "10,000.00", "100,000.00"), tableRow("2", "10,000.00", "10,000.00", "100,000.00"),
          tableRow("3", "10,000.00", "10,000.00", "100,000.00"), screenRule(),
          totalRow("$30,000.00", "$30,000.00", "$100,000.00")}},
        {"WithdrawingMoreThanTheGrowthGoesNegative",
         "1000\r\r150\r2\r",
         {tableRow("1", "0.00", "1,500.00", "-500.00"), tableRow("2", "0.00", "-750.00", "250.00"), screenRule(),
          totalRow("$0.00", "$750.00", "$250.00")}},
        {"TermBelowOneShowsZeroTotals", "100000\r20\r15\r.5\r", {screenRule(), totalRow("$0.00", "$0.00", "$0.00")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedConsole fresh;
        finplan::FinplanState freshState{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        // No case reaches twelve rows, so no pause comes and the single Enter at the end is
        // enough.
        fresh.backend.type(std::string("\r\r") + c.entries + "\r");
        finplan::retirementIncomeCalculator(freshState);
        for (std::size_t k = 0; k < c.rows.size(); ++k)
            EXPECT_EQ(testing_support::trimRight(fresh.row(10 + static_cast<int>(k))), c.rows[k]) << k;
    }
}

TEST_F(RetirementIncome, ExamplesScreenShowsTheOneExample) {
    ASSERT_FALSE(run("\r", finplan::retirementIncomeCalculator));
    EXPECT_EQ(row(11), " There is one Example, which shows how to enter the figures for Retirement");
    // The arrow counts as one screen column although it takes several bytes in the source: the
    // text is 39 columns wide.
    EXPECT_EQ(t.text(25, 18, 39), " Next sample screen.↓ N)ext or <ENTER> ");

    t.backend.type("\rN");
    EXPECT_THROW(finplan::retirementIncomeCalculator(state), screenkit::ScriptExhausted);
    EXPECT_EQ(row(11), " Example 1.  Shows $100,000.00 lump sum invested on retirement at 20%");
    EXPECT_EQ(row(20), " Term in Years.....................................            25");
}

// Growth of 9900% multiplies the value by 100 a year, so 1e30 reaches about 1e308 in year 139 and
// leaves a double's range in year 140. Eleven pauses come before that; the other Enters are spare,
// so that the script cannot run out before the handler returns to the menu.
TEST_F(RetirementIncome, OverflowGoesToTheErrorHandler) {
    t.backend.type("\r\r1000000000000000000000000000000\r9900\r\r200\r" + std::string(20, '\r'));
    EXPECT_THROW(finplan::retirementIncomeCalculator(state), screenkit::ReturnToMainMenu);
    EXPECT_EQ(state.lastErrorNumber, screenkit::ErrorOverflow);
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(r).find("inf"), std::string::npos) << r;
        EXPECT_EQ(row(r).find("nan"), std::string::npos) << r;
    }
}

}  // namespace
