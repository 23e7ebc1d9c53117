/*
 * Drives the mortgage comparison screen with scripted keys and checks the ten rows it prints. The
 * keys give amount, rate and years, then which of the three to vary and by how much; the first row
 * uses the figures as typed and later rows add the increment again and again. Tests that read the
 * table let the script run out at the closing question, because the resulting ScriptExhausted
 * leaves the screen in place. Arithmetic errors take another way out: ReturnToMainMenu is thrown
 * and the error number is left in the state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finplan/mortgage_comparisons.h"
#include "support/scripted.h"

namespace {

using finplan::FinplanState;
using screenkit::ScriptExhausted;
using testing_support::trimRight;

const std::string Header1 = " Number  Interest      Mortgage       Monthly           Total            Total";
const std::string Header2 = " Years       Rate        Amount         P + I        Interest         Payments";
// The payment matches interest compounded twice a year, with a monthly factor of 1.05 ^ (1/6).
// Totals come from the unrounded payment: 300 times the printed $894.49 would be $268,347.00, not
// $268,346.17. Total interest is the total less the amount borrowed.
const std::string FirstExampleRow =
    "  25     10.00%     $100,000.00       $894.49     $168,346.17      $268,346.17";

struct Comparisons : ::testing::Test {
    testing_support::ScriptedConsole t;
    // Must stay declared after t, since members are built in order of declaration and the state is
    // given t's console.
    FinplanState state{t.console};

    void SetUp() override {
        t.console.setPrintWindow(1, 25);
        t.console.setColors(0, 3);
        state.menuChoice = 2;
    }
    // Leaves the examples screen at once, types the figures and stops at the
    // "another calculation" question.
    void compare(std::string_view figures) {
        t.backend.type("\r");
        t.backend.type(figures);
        // Running out of keys is the expected end here. A normal return would mean that the
        // question was never waited on.
        EXPECT_THROW(finplan::compareMortgages(state), ScriptExhausted);
    }
    std::vector<std::string> table() const {
        std::vector<std::string> rows;
        // The ten comparison rows stand on rows 14 to 23, below the rule on row 13.
        for (int r = 14; r <= 23; ++r) rows.push_back(trimRight(t.row(r)));
        return rows;
    }
};

using Rows = std::vector<std::string>;

TEST_F(Comparisons, WorkedExamples) {
    struct Case {
        const char* name;
        std::string figures;
        std::string incrementShown;
        Rows rows;  // empty: only first and last given
        std::string first;
        std::string last;
    };
    // The last row is nine steps from the first: 10% + 9 x .25 = 12.25%, $100,000 + 9 x $1,000 =
    // $109,000, and 16 years + 9 = 25 or - 9 = 7. The increment is reprinted in the form of the
    // entry it changes, as a percentage, dollars or plain years.
    const std::vector<Case> cases = {
        {"rate by a quarter", "100000\r10\r25\r2\r.25\r", "           0.25%",
         {FirstExampleRow,
          "  25     10.25%     $100,000.00       $911.36     $173,408.67      $273,408.67",
          "  25     10.50%     $100,000.00       $928.33     $178,498.91      $278,498.91",
          "  25     10.75%     $100,000.00       $945.39     $183,615.92      $283,615.92",
          "  25     11.00%     $100,000.00       $962.53     $188,758.75      $288,758.75",
          "  25     11.25%     $100,000.00       $979.75     $193,926.48      $293,926.48",
          "  25     11.50%     $100,000.00       $997.06     $199,118.17      $299,118.17",
          "  25     11.75%     $100,000.00     $1,014.44     $204,332.93      $304,332.93",
          "  25     12.00%     $100,000.00     $1,031.90     $209,569.87      $309,569.87",
          "  25     12.25%     $100,000.00     $1,049.43     $214,828.12      $314,828.12"},
         "", ""},
        {"amount by a thousand", "100000\r10\r25\r1\r1000\r", "      $1,000.00", {}, FirstExampleRow,
         "  25     10.00%     $109,000.00       $974.99     $183,497.33      $292,497.33"},
        {"years by one", "100000\r10\r16\r3\r1\r", "              1", {},
         "  16     10.00%     $100,000.00     $1,033.35      $98,403.15      $198,403.15", FirstExampleRow},
        {"years down by one", "100000\r10\r16\r3\r-1\r", "             -1", {},
         "  16     10.00%     $100,000.00     $1,033.35      $98,403.15      $198,403.15",
         "   7     10.00%     $100,000.00     $1,649.69      $38,573.99      $138,573.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedConsole fresh;
        FinplanState s{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type("\r" + c.figures);
        EXPECT_THROW(finplan::compareMortgages(s), ScriptExhausted);
        EXPECT_EQ(trimRight(fresh.row(9)), " Vary increase in amounts related to that entry .." + c.incrementShown);
        EXPECT_EQ(trimRight(fresh.row(11)), Header1);
        EXPECT_EQ(trimRight(fresh.row(12)), Header2);
        if (!c.rows.empty()) {
            for (int r = 14; r <= 23; ++r) EXPECT_EQ(trimRight(fresh.row(r)), c.rows[static_cast<std::size_t>(r - 14)]);
        } else {
            EXPECT_EQ(trimRight(fresh.row(14)), c.first);
            EXPECT_EQ(trimRight(fresh.row(23)), c.last);
        }
        EXPECT_EQ(fresh.text(25, 13, 56), " Do you wish to do another calculation. Y)es or <ENTER> ");
        // The comparison is for the screen only; nothing may reach the printer.
        EXPECT_TRUE(fresh.backend.printerLines().empty());
    }
}

TEST_F(Comparisons, ScreenLayoutAndEntryReprints) {
    compare("100000\r10\r25\r2\r.25\r");
    // Index 0 stands for row 1, hence the r - 1 in the loop. The first three entries only fill
    // places, since the comparison starts at row 4.
    const Rows top = {
        "",
        "",
        "",
        "",
        " (1) Amount of Mortgage ..........................    $100,000.00",
        " (2) Annual Interest rate in percent .............          10.00%",
        " (3) Amortization period in years ................             25",
        " Choose 1, 2, or 3 as the variable entry .........              2",
        " Vary increase in amounts related to that entry ..           0.25%",
        "",
        Header1,
        Header2,
        " " + [] {
            std::string rule;
            // The line character takes more than one byte in UTF-8, so it is appended as a string;
            // the std::string constructor that repeats a char could not build this rule.
            for (int k = 0; k < 77; ++k) rule += "\u2500";
            return rule;
        }(),
    };
    for (int r = 4; r <= 13; ++r) EXPECT_EQ(trimRight(t.row(r)), top[static_cast<std::size_t>(r - 1)]) << "row " << r;
    EXPECT_EQ(t.text(2, 1, 9), "       \u2502 ");
}

TEST_F(Comparisons, IncrementReadAsTheNumberItBeginsWith) {
    struct Case {
        const char* increment;
        std::string second;
    };
    // The second row reveals the value that was read, starting from 16 years. Text without a
    // leading number counts as 0 and leaves 16, while 2x counts as 2 and gives 18. The entry with
    // a comma is refused, and the 2 typed after it is used.
    const std::vector<Case> cases = {
        {"abc\r", "  16     10.00%     $100,000.00     $1,033.35      $98,403.15      $198,403.15"},
        {"2x\r", "  18     10.00%     $100,000.00       $986.88     $113,165.23      $213,165.23"},
        {"1,000\r2\r", "  18     10.00%     $100,000.00       $986.88     $113,165.23      $213,165.23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.increment);
        testing_support::ScriptedConsole fresh;
        FinplanState s{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(std::string("\r100000\r10\r16\r3\r") + c.increment);
        EXPECT_THROW(finplan::compareMortgages(s), ScriptExhausted);
        EXPECT_EQ(trimRight(fresh.row(15)), c.second);
        EXPECT_EQ(trimRight(fresh.row(11)), Header1);
    }
}

TEST_F(Comparisons, CommaInTheIncrementAsksAgain) {
    compare("100000\r10\r16\r3\r1,000\r2\r");
    EXPECT_EQ(trimRight(t.row(10)), "Redo from start");
    // The label fills the first 50 characters of the row, so the rest is the reprinted value: the
    // accepted 2, not the refused 1,000. The last row agrees, with 16 + 9 x 2 = 34 years. The redo
    // message stays on row 10.
    EXPECT_EQ(trimRight(t.row(9)).substr(50), "              2");
    EXPECT_EQ(trimRight(t.row(23)),
              "  34     10.00%     $100,000.00       $847.18     $245,650.35      $345,650.35");
}

TEST_F(Comparisons, VariableRoundsHalvesToEven) {
    struct Case {
        const char* variable;
        std::string shown;
        std::string secondRate;
    };
    // Both entries lie halfway between two whole numbers, and each goes to the even one: 2.5
    // becomes 2 and 3.5 becomes 4. Rounding halves up would turn 2.5 into 3 and step the years
    // instead of the rate.
    const std::vector<Case> cases = {
        {"2.5", "              2", "10.25%"},  // steps the rate
        {"3.5", "              4", "10.00%"},  // no such variable: ten alike rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        testing_support::ScriptedConsole fresh;
        FinplanState s{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(std::string("\r100000\r10\r25\r") + c.variable + "\r.25\r");
        EXPECT_THROW(finplan::compareMortgages(s), ScriptExhausted);
        EXPECT_EQ(trimRight(fresh.row(8)).substr(50), c.shown);
        EXPECT_EQ(fresh.text(15, 10, 6), c.secondRate);
        if (c.variable[0] == '3') {
            // The increment is reprinted in a form that depends on the variable. With 4 chosen no
            // form applies, so the prompt's question mark and the typed text remain.
            EXPECT_EQ(trimRight(fresh.row(9)).substr(50), "? .25");  // not reprinted
            for (int r = 14; r <= 23; ++r) EXPECT_EQ(trimRight(fresh.row(r)), FirstExampleRow);
        }
    }
}

TEST_F(Comparisons, ZeroIncrementGivesTenEqualRows) {
    // An increment of 0 is a valid entry, not a missing one: the table is still printed, with no
    // change from row to row.
    compare("100000\r10\r25\r1\r0\r");
    EXPECT_EQ(table(), Rows(10, FirstExampleRow));
}

TEST_F(Comparisons, MissingEntryEndsTheComparison) {
    // Only the rate is left blank, yet the variable and increment are still asked for before the
    // error appears. The final Enter answers the pause and the call returns with all keys used.
    // The second run leaves out that Enter, so the message can be read, and row 11 shows that no
    // table heading was printed.
    t.backend.type("\r100000\r\r25\r2\r1\r\r");
    finplan::compareMortgages(state);
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    t.backend.type("\r100000\r\r25\r2\r1\r");
    EXPECT_THROW(finplan::compareMortgages(state), ScriptExhausted);
    EXPECT_EQ(trimRight(t.row(23)), "             Error, there must be numbers entered in 1, 2, and 3");
    EXPECT_EQ(trimRight(t.row(11)), "");
}

TEST_F(Comparisons, YesStartsAFreshComparisonAndAnythingElseReturns) {
    // After y the program is back at the examples prompt with the amount cleared from row 5, and
    // finds no more keys. After n, below, it returns without asking for another.
    t.backend.type("\r100000\r10\r25\r1\r0\ry");
    EXPECT_THROW(finplan::compareMortgages(state), ScriptExhausted);
    EXPECT_EQ(trimRight(t.row(13)), " There are 3 Examples, which show how to enter data.");
    EXPECT_EQ(trimRight(t.row(5)), " (1) Amount of Mortgage ..........................");

    testing_support::ScriptedConsole fresh;
    FinplanState s{fresh.console};
    fresh.backend.type("\r100000\r10\r25\r1\r0\rn");
    finplan::compareMortgages(s);
    EXPECT_EQ(fresh.backend.keysLeft(), 0u);
}

TEST_F(Comparisons, ExamplePageStaysForCopying) {
    // N shows the example and Enter moves on to the entries, where the script ends. The example
    // must still be on screen at that point, so that its figures can be copied.
    t.backend.type("N\r");
    EXPECT_THROW(finplan::compareMortgages(state), ScriptExhausted);
    EXPECT_EQ(trimRight(t.row(13)), " Example 1. Shows the result of varying the mortgage rate from");
    EXPECT_EQ(trimRight(t.row(14)), " 10% to 12.25% in increments of .25%.");
    EXPECT_EQ(trimRight(t.row(16)), " (1) Amount of Mortgage ..........................100,00.00");
    EXPECT_EQ(trimRight(t.row(20)), " Vary increase in amounts related to that entry...      .25");
}

TEST_F(Comparisons, ArithmeticErrorsGoToTheHandler) {
    struct Case {
        const char* name;
        std::string figures;
    };
    // A rate of 1 stepped by -1 is 0 in the second row, and 2 years stepped by -1 reach 0 in the
    // third. A rate of -500 makes the half-yearly factor 1 - 500 / 200 = -1.5, which has no real
    // sixth root. All of them must end with the same error number.
    const std::vector<Case> cases = {
        {"rate stepped to zero: payment 0/0", "100000\r1\r25\r2\r-1\r"},
        {"years stepped to zero: payment infinite", "100000\r10\r2\r3\r-1\r"},
        {"negative base under the sixth root", "100000\r-500\r25\r1\r0\r"},
        {"variable beyond a whole number's range", "100000\r10\r25\r40000\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedConsole fresh;
        FinplanState s{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type("\r" + c.figures);
        EXPECT_THROW(finplan::compareMortgages(s), screenkit::ReturnToMainMenu);
        EXPECT_EQ(s.lastErrorNumber, screenkit::ErrorOverflow);
        // The whole screen is searched, because a result that is not a finite number has to be
        // caught before it is printed.
        for (int r = 1; r <= 25; ++r) {
            const std::string row = fresh.row(r);
            for (const char* bad : {"nan", "NaN", "inf", "INF", "Inf"}) EXPECT_EQ(row.find(bad), std::string::npos) << row;
        }
    }
}

}  // namespace

namespace {

TEST_F(Comparisons, HandlerComesAfterTheRowsBeforeTheError) {
    struct Case {
        const char* name;
        std::string figures;
        std::size_t rowsShown;
    };
    // Rows are worked out and printed one at a time, so those before the error stay visible. Years
    // of 2 and 1 give two rows before 0 fails. The huge rate fits a single once, but doubled by
    // its own increment it passes the limit of about 3.4E38, leaving one row.
    const std::vector<Case> cases = {
        {"rate stepped to zero", "100000\r1\r25\r2\r-1\r", 1},
        {"years stepped to zero", "100000\r10\r2\r3\r-1\r", 2},
        {"rate stepped past a single's range", "100000\r300000000000000000000000000000000000000\r25\r2\r"
                                               "300000000000000000000000000000000000000\r", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.backend.type("\r" + c.figures);
        EXPECT_THROW(finplan::compareMortgages(state), screenkit::ReturnToMainMenu);
        EXPECT_EQ(state.lastErrorNumber, screenkit::ErrorOverflow);
        // These cases share the fixture's console, so a key left over here would be read as the
        // start of the next case.
        EXPECT_EQ(t.backend.keysLeft(), 0u);
        EXPECT_EQ(trimRight(t.row(12)), Header2);
        std::size_t rowsShown = 0;
        for (int r = 14; r <= 25; ++r) {
            const std::string row = t.row(r);
            // The unchanged amount marks a printed row. The search starts at row 14 so that the
            // amount reprinted on row 5 is not counted.
            if (row.find("$100,000.00") != std::string::npos) ++rowsShown;
            EXPECT_EQ(row.find("INF"), std::string::npos) << row;
        }
        EXPECT_EQ(rowsShown, c.rowsShown);
    }
}

}  // namespace
