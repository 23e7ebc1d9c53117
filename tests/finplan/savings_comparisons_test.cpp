/*
 * Drives the savings comparisons screen with scripted keys and reads back its two halves: the
 * entry area above, with the future value just calculated, and the table of four investments
 * below. A comparison is a column number, five figures and then the question about another one. A
 * number from 1 to 4 copies the result into that column, which then stays through later
 * comparisons until the same number is posted again or the screen is left.
 */
#include "finplan/savings_comparisons.h"

#include <gtest/gtest.h>

#include <string>

#include "calculator_fixture.h"

namespace {

// Screen rows 14 to 18, so row r is entry r - 14: starting amount, annual savings, growth rate,
// term and inflation. Only the first column of the last row has a percent sign, as the opening
// sample shows it.
const char* const SampleRows[] = {
    "      $1,000.00          $1,000.00           $1,000.00           $1,000.00",
    "      $1,000.00          $1,000.00           $1,000.00           $1,000.00",
    "          10.00%             12.50%              15.00%              17.50%",
    "             25                 25                  25                  25",
    "           5.00%              5.00                5.00                5.00",
};

struct SavingsComparisons : calculator_testing::CalculatorScreen {
    // One comparison; the keys run out at the another-calculation question.
    void compare(const std::string& keys) { ASSERT_FALSE(run(keys, finplan::savingsComparisons)); }
    std::string rule19() const { return t.text(19, 4, 71); }
};

// The line character takes several bytes in UTF-8, so the rule is built by appending a string and
// not by repeating a single char.
std::string boxRule(int count) {
    std::string rule;
    for (int k = 0; k < count; ++k) rule += "─";
    return rule;
}

TEST_F(SavingsComparisons, OpensWithTheFilledInSample) {
    compare("");
    for (int r = 14; r <= 18; ++r) EXPECT_EQ(row(r), SampleRows[r - 14]) << r;
    EXPECT_EQ(row(19), "   " + boxRule(71));
    // The opening sample shows whole dollars with the cents dropped, not rounded: 234,243.70
    // stands here as 234,243.00. That tells a sample column from one that has been posted.
    EXPECT_EQ(row(20), "    $163,863.00        $234,243.00         $339,624.00         $497,922.00");
    EXPECT_EQ(row(22), " By entering 1, 2, 3, or 4 you can post your comparisons to any of the above");
    EXPECT_EQ(row(24), " five comparisons on screen.");
    EXPECT_EQ(row(2), " Post to Investment Number(1, 2, 3, 4 or 0)  ?");
    EXPECT_EQ(row(10), " Future Value ..............................");
    EXPECT_EQ(row(12), "   Investment 1       Investment 2        Investment 3        Investment 4");
    EXPECT_EQ(row(13), "   " + boxRule(71));
}

// The sample's columns are these figures' future values, here to the cent.
TEST_F(SavingsComparisons, SampleFiguresPostedToTheirColumns) {
    // Y follows the first three comparisons at once, with no Enter. The fourth has none, so the
    // run stops with the question still on row 25.
    compare("1\r1000\r1000\r10\r25\r5\rY"
            "2\r1000\r1000\r12.5\r25\r5\rY"
            "3\r1000\r1000\r15\r25\r5\rY"
            "4\r1000\r1000\r17.5\r25\r5\r");
    // Row 18 is left out of this loop because posting writes a percent sign in all four columns,
    // unlike the sample.
    for (int r = 14; r <= 17; ++r) EXPECT_EQ(row(r), SampleRows[r - 14]) << r;
    EXPECT_EQ(row(18), "           5.00%              5.00%               5.00%               5.00%");
    EXPECT_EQ(row(19), "   " + boxRule(71));
    EXPECT_EQ(row(20), "    $163,863.73        $234,243.70         $339,624.91         $497,922.58");
    for (int r = 22; r <= 24; ++r) EXPECT_EQ(row(r), "") << r;
    // The entry area keeps the last comparison, so this is the fourth column's value.
    EXPECT_EQ(row(10), " Future Value ..............................     $497,922.58");
    EXPECT_EQ(row(8), " Adjust for Annual Inflation Rate (%) .......           5.00%");
    EXPECT_EQ(row(2), " Post to Investment Number(1, 2, 3, 4 or 0)                4");
    EXPECT_EQ(t.text(25, 13, 56), " Do you wish to do another calculation. Y)es or <ENTER> ");
}

TEST_F(SavingsComparisons, NoPostingBlanksOnlyTheExplanation) {
    // Zero, a bare Enter, a number above 4 and a fraction all mean no column. The future value is
    // still worked out and shown on row 10, while the sample figures stay.
    for (const char* number : {"0", "", "5", "2.5"}) {
        SCOPED_TRACE(number);
        testing_support::ScriptedConsole fresh;
        finplan::FinplanState freshState{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        // There is no key for the closing question, so the calculator throws there and leaves the
        // screen as it was after the calculation.
        fresh.backend.type(std::string(number) + "\r1000\r1000\r10\r25\r5\r");
        EXPECT_THROW(finplan::savingsComparisons(freshState), screenkit::ScriptExhausted);
        EXPECT_EQ(testing_support::trimRight(fresh.row(10)), " Future Value ..............................     $163,863.73");
        for (int r = 14; r <= 18; ++r) EXPECT_EQ(testing_support::trimRight(fresh.row(r)), SampleRows[r - 14]);
        EXPECT_EQ(testing_support::trimRight(fresh.row(20)),
                  "    $163,863.00        $234,243.00         $339,624.00         $497,922.00");
        for (int r = 22; r <= 24; ++r) EXPECT_EQ(testing_support::trimRight(fresh.row(r)), "") << r;
    }
}

TEST_F(SavingsComparisons, PostingTheSameNumberAgainOverwrites) {
    // In the second comparison the two bare Enters stand for an annual amount and a growth rate of
    // 0.
    compare("2\r1000\r1000\r10\r25\r5\rY"
            "2\r500\r\r\r3\r-5\r");
    // Column 2 starts at screen column 20. Amounts are read 15 wide and percentages 16, because
    // the percent sign stands one place further right.
    EXPECT_EQ(t.text(14, 20, 15), "        $500.00");
    EXPECT_EQ(t.text(15, 20, 15), "          $0.00");
    EXPECT_EQ(t.text(16, 20, 16), "           0.00%");
    EXPECT_EQ(t.text(17, 20, 15), "              3");
    EXPECT_EQ(t.text(18, 20, 16), "          -5.00%");
    // 500 losing 5% a year for three years.
    EXPECT_EQ(t.text(20, 20, 15), "        $428.69");
    EXPECT_EQ(row(19), "   " + boxRule(71));
}

TEST_F(SavingsComparisons, EachComparisonClearsOnlyTheEntryArea) {
    // The last Y starts a second comparison that gets no keys, so the prompts are back without
    // figures while column 1 keeps its posted value.
    compare("1\r1000\r1000\r10\r25\r5\rY");
    EXPECT_EQ(row(2), " Post to Investment Number(1, 2, 3, 4 or 0)  ?");
    EXPECT_EQ(row(4), " Starting Amount Invested or Lump Sum .......");
    EXPECT_EQ(row(10), " Future Value ..............................");
    EXPECT_EQ(t.text(20, 1, 15), "    $163,863.73");
}

TEST_F(SavingsComparisons, LeavingClearsTheScreen) {
    // The final Enter declines another comparison, so run returns true here.
    ASSERT_TRUE(run("1\r1000\r1000\r10\r25\r5\r\r", finplan::savingsComparisons));
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), "") << r;
    EXPECT_EQ(t.console.windowTop(), 1);
    EXPECT_EQ(t.console.windowBottom(), 25);
}

}  // namespace
