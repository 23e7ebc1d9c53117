/*
 * Drives the loan and mortgage screens with queued keys and compares what they leave on the
 * screen, on the printer and in the shared state. A screen that asks for a key after the queue is
 * empty throws ScriptExhausted, which freezes it at that prompt so that its rows can be read. A
 * screen that returns by itself is recognised by the absence of that exception and by the count of
 * keys left. The figures follow one path: entries, payment and total interest in the heading, then
 * months in blocks of twelve with a pause after each. The last test leaves the console out and
 * checks the computed terms directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "finplan/loans.h"
#include "finplan/mortgage_schedule.h"
#include "support/scripted.h"

namespace {

using finplan::FinplanState;
using screenkit::ScriptExhausted;
using testing_support::colorsAt;
using testing_support::trimRight;

// Built in a loop because the line character takes several bytes in UTF-8, while the repeating
// string constructor used for the printer's rule can only repeat a single char. The rule is 4 + 68
// = 72 columns wide.
const std::string Rule = [] {
    std::string rule = "    ";
    for (int k = 0; k < 68; ++k) rule += "\u2500";
    return rule;
}();
// The printer gets plain dashes where the screen shows the line character, at the same width.
const std::string PrinterRule = "    " + std::string(68, '-');
const std::string MortgageHeading = "    Mortgage Amount        Interest Rate                   Term in Years";
const std::string LoanHeading = "    Loan Amount            Interest Rate                  Term in Months";
const std::string ColumnHeading = "    Month            Interest             Principal              Balance";
const std::string PaymentLabel = " Blended Monthly Payments of Principal + Interest  =";

// The console is declared before the state because the state is built on it, and members are
// initialised in the order of their declaration.
struct Schedule : ::testing::Test {
    testing_support::ScriptedConsole t;
    FinplanState state{t.console};

    void SetUp() override {
        t.console.setPrintWindow(1, 25);  // as the main menu leaves it
        t.console.setColors(0, 3);
    }
    // Runs a screen on the keys; false when it was still waiting for a key at the end.
    bool run(const std::function<void(FinplanState&)>& screen, std::string_view keys) {
        t.backend.type(keys);
        try {
            screen(state);
        } catch (const ScriptExhausted&) {
            // Only the exhausted queue is caught here. A ReturnToMainMenu passes on to the test,
            // which the printer fault case relies on.
            return false;
        }
        return true;
    }
    std::vector<std::string> printed() const { return t.backend.printerLines(); }
};

// Keys that reach a schedule: the screen's own entry keys, the printout answer, the figures.
std::string canadian(std::string_view printout, std::string_view figures) {
    // The leading 1 picks the Canadian mortgage in the mortgage menu and 3 the American one. Loan
    // tests call their screen directly, so their keys begin with the printout answer: Enter for
    // none, Y to print.
    return "1" + std::string(printout) + std::string(figures);
}
std::string american(std::string_view printout, std::string_view figures) {
    return "3" + std::string(printout) + std::string(figures);
}

// One worked case with the rows it should show. The first letter of the name is also used below to
// tell the Canadian case from the American one, so a renamed case must keep it.
struct WorkedFigures {
    const char* name;
    bool loan;
    std::string keys;
    std::string values;
    std::string payment;
    std::string totalInterest;
    std::string month1;
    std::string month12;
    std::string yearTotal;
};

TEST_F(Schedule, WorkedFiguresFillTheFirstYearWithoutScrolling) {
    // The 36-month loan shows the arithmetic: 1% of 10,000.00 is 100.00 interest, 332.14 - 100.00
    // = 232.14 goes to principal, and 9,767.86 remains. Amounts are rounded only for display. In
    // the Canadian case 894.49 - 816.48 would be 78.01, but the unrounded payment of 894.48726
    // gives the 78.00 shown.
    const std::vector<WorkedFigures> cases = {
        {"Canadian", false, canadian("\r", "100000\r10\r25\r"),
         "    $100,000.00                   10.00%                           25.00", "        $894.49",
         " Total Interest Paid over 25.00 Years at 10.00%    =    $168,346.18",
         "      1                816.48                 78.00            99,922.00",
         "     12                809.19                 85.30            99,020.77",
         "    Total           $9,754.62               $979.23           $99,020.77"},
        {"American", false, american("\r", "100000\r10\r25\r"),
         "    $100,000.00                   10.00%                           25.00", "        $908.70",
         " Total Interest Paid over 25.00 Years at 10.00%    =    $172,610.23",
         "      1                833.33                 75.37            99,924.63",
         "     12                826.13                 82.57            99,052.97",
         "    Total           $9,957.37               $947.03           $99,052.97"},
        {"Loan of 36 months", true, "\r10000\r12\r36\r",
         "     $10,000.00                   12.00%                           36.00", "        $332.14",
         " Total Interest Paid over  36 Months at 12.00%     =      $1,957.15",
         "      1                100.00                232.14             9,767.86",
         "     12                 73.15                258.99             7,055.84",
         "    Total           $1,041.56             $2,944.16            $7,055.84"},
        {"Loan of 30 months", true, "\r10000\r12\r30\r",
         "     $10,000.00                   12.00%                           30.00", "        $387.48",
         " Total Interest Paid over  30 Months at 12.00%     =      $1,624.43",
         "      1                100.00                287.48             9,712.52",
         "     12                 66.75                320.73             6,354.02",
         "    Total           $1,003.79             $3,645.98            $6,354.02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new console and state for each case, so that no row, key or window setting carries
        // over from the one before.
        testing_support::ScriptedConsole fresh;
        FinplanState s{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.console.setColors(0, 3);
        fresh.backend.type(c.keys);
        // The keys end with the last figure, so the screen stops at the pause after month 12 with
        // the first year still showing.
        EXPECT_THROW(c.loan ? finplan::loanPayments(s) : finplan::mortgageMenu(s), ScriptExhausted);

        const std::vector<std::string> top = {c.loan ? LoanHeading : MortgageHeading, Rule, c.values, "",
                                              PaymentLabel + c.payment, "", c.totalInterest, "", ColumnHeading,
                                              Rule, c.month1};
        for (int r = 1; r <= 11; ++r) EXPECT_EQ(trimRight(fresh.row(r)), trimRight(top[r - 1])) << "row " << r;
        // Month 1 stands on row 11, so month 12 lands on row 22, with the rule, the year's total
        // and the prompt on the three rows below. One more line would push month 1 out of sight.
        EXPECT_EQ(trimRight(fresh.row(22)), c.month12);
        // Compared without trimming: the 72 columns of the rule and 8 spaces fill the whole
        // 80-column row.
        EXPECT_EQ(fresh.row(23), Rule + std::string(8, ' '));
        EXPECT_EQ(trimRight(fresh.row(24)), c.yearTotal);
        EXPECT_EQ(fresh.text(25, 20, 35), " Press <ENTER> to Continue or E)nd ");
        EXPECT_EQ(colorsAt(fresh.console, 25, 20), (testing_support::Colors{3, 4}));
        EXPECT_EQ(colorsAt(fresh.console, 24, 5), (testing_support::Colors{0, 3}));
        // During a schedule the print window covers rows 11 to 24 only. That keeps the heading
        // above it and the prompt on row 25 in place while the months change.
        EXPECT_EQ(fresh.console.windowTop(), 11);
        EXPECT_EQ(fresh.console.windowBottom(), 24);
        EXPECT_EQ(s.menuChoice, c.loan ? 6.0f : (c.name[0] == 'C' ? 1.0f : 3.0f));
        EXPECT_TRUE(fresh.backend.printerLines().empty());
    }
}

TEST_F(Schedule, PrintedCanadianScheduleRunsToMonth300WithoutClosingBlock) {
    // Y for the printout, then a key at each of the 25 yearly pauses.
    ASSERT_TRUE(run(finplan::mortgageMenu, canadian("Y", "100000\r10\r25\r") + std::string(25, ' ')));
    // No key is left and none was missing: month 300 falls on the 25th yearly pause, so no closing
    // prompt follows it.
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    const auto lines = printed();
    const std::vector<std::string> heading = {
        "",
        "                            Canadian Mortgage.",
        "",
        MortgageHeading,
        PrinterRule,
        "",
        "    $100,000.00                   10.00%                           25.00",
        "",
        PaymentLabel + "        $894.49",
        "",
        " Total Interest Paid over 25.00 Years at 10.00%    =    $168,346.18",
        "",
        ColumnHeading,
        PrinterRule,
        "      1                816.48                 78.00            99,922.00",
    };
    // The heading takes 14 lines, each month one, and each of the 25 years three more: a rule, a
    // total and a blank line.
    ASSERT_EQ(lines.size(), 14u + 300u + 25u * 3u);
    for (std::size_t k = 0; k < heading.size(); ++k) EXPECT_EQ(lines[k], heading[k]) << "line " << k;
    EXPECT_EQ(lines[26], PrinterRule);
    EXPECT_EQ(lines[27], "    Total           $9,754.62               $979.23           $99,020.77");
    EXPECT_EQ(lines[28], "");
    const std::size_t end = lines.size();
    // The last payment isn't adjusted, so a cent of rounding drift stays in the balance. The
    // totals below carry it too: principal ends at 100,000.01, and the summed interest is one cent
    // under the 168,346.18 of the heading.
    EXPECT_EQ(lines[end - 4], "    300                  7.24                887.24                -0.01");
    EXPECT_EQ(lines[end - 3], PrinterRule);
    EXPECT_EQ(lines[end - 2], "    Total         $168,346.17           $100,000.01               -$0.01");
    EXPECT_EQ(lines[end - 1], "");

    // The sub-menu clears the screen on its way back; the window is whole again.
    EXPECT_EQ(t.console.windowTop(), 1);
    EXPECT_EQ(t.console.windowBottom(), 25);
    EXPECT_EQ(trimRight(t.row(1)), "");
}

TEST_F(Schedule, EAtAYearlyPauseEndsTheSchedule) {
    for (const char* key : {"E", "e"}) {
        SCOPED_TRACE(key);
        // Each key gets its own console, because printer lines left from the first pass would
        // spoil the line count of the second.
        testing_support::ScriptedConsole fresh;
        FinplanState s{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(canadian("Y", "100000\r10\r25\r") + key + "X");
        finplan::mortgageMenu(s);
        EXPECT_EQ(fresh.backend.keysLeft(), 1u);  // the X was never asked for
        const auto lines = fresh.backend.printerLines();
        // Heading, twelve months and one year's total block make 29 lines, so nothing is printed
        // after the pause that was answered with E.
        ASSERT_EQ(lines.size(), 14u + 12u + 3u);
        EXPECT_EQ(lines[27], "    Total           $9,754.62               $979.23           $99,020.77");
        EXPECT_EQ(fresh.console.windowTop(), 1);
        EXPECT_EQ(fresh.console.windowBottom(), 25);
    }
}

TEST_F(Schedule, ThirtyMonthLoanEndsWithTheClosingTotalBlock) {
    // Printout on, a key at the pauses after months 12 and 24; the closing prompt then waits.
    EXPECT_FALSE(run(finplan::loanPayments, "Y10000\r12\r30\r  "));
    // The window starts again at row 11 after a pause, so the six remaining months take rows 11 to
    // 16, with the rule and total below. The closing total has no balance column, unlike the
    // yearly ones.
    const std::vector<std::string> window = {
        "     25                 22.46                365.02             1,880.61",
        "     26                 18.81                368.68             1,511.94",
        "     27                 15.12                372.36             1,139.58",
        "     28                 11.40                376.09               763.49",
        "     29                  7.63                379.85               383.64",
        "     30                  3.84                383.64                 0.00",
        Rule,
        "    Total           $1,624.43            $10,000.00",
    };
    for (int r = 11; r <= 18; ++r) EXPECT_EQ(trimRight(t.row(r)), trimRight(window[r - 11])) << "row " << r;
    // The rows under the closing total must be blank: the year before filled the window down to
    // row 24, and none of it may show through.
    for (int r = 19; r <= 24; ++r) EXPECT_EQ(trimRight(t.row(r)), "") << "row " << r;
    EXPECT_EQ(t.text(25, 26, 27), " Press <ENTER> to Continue ");

    const auto lines = printed();
    // Three blocks of rule, total and blank line: two for the full years and one for the closing
    // total.
    ASSERT_EQ(lines.size(), 14u + 30u + 3u * 3u);
    EXPECT_EQ(lines[1], "                         Regular Monthly Payments on a Loan.");
    EXPECT_EQ(lines[lines.size() - 3], PrinterRule);
    EXPECT_EQ(lines[lines.size() - 2], "    Total           $1,624.43            $10,000.00");
    EXPECT_EQ(lines[lines.size() - 1], "");
}

TEST_F(Schedule, ClosingPromptReturnsWithTheWholeWindow) {
    // The same loan with one more Enter, which answers the closing prompt and lets the screen
    // return.
    ASSERT_TRUE(run(finplan::loanPayments, "\r10000\r12\r30\r  \r"));
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    EXPECT_EQ(t.console.windowTop(), 1);
    EXPECT_EQ(t.console.windowBottom(), 25);
}

TEST_F(Schedule, WholeYearsEndAtTheLastPause) {
    // 36 months is three full years, so three keys are enough. A closing prompt would ask for a
    // fourth and make the run return false.
    ASSERT_TRUE(run(finplan::loanPayments, "\r10000\r12\r36\r   "));
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    EXPECT_EQ(t.console.windowBottom(), 25);
}

TEST_F(Schedule, PrinterFaultGoesToTheHandler) {
    t.backend.printerFails = true;
    // The extra Enter is read before the exception reaches the test, as the count of keys left
    // shows. The error number is stored in the state, and the window is set back to the full
    // screen.
    EXPECT_THROW(run(finplan::mortgageMenu, canadian("Y", "100000\r10\r25\r") + "\r"), screenkit::ReturnToMainMenu);
    EXPECT_EQ(state.lastErrorNumber, screenkit::ErrorDeviceFault);
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    EXPECT_EQ(t.console.windowTop(), 1);
    EXPECT_EQ(t.console.windowBottom(), 25);
}

// A term in years or months may have a fraction, but only whole months get a row. These cases
// cover a part year that makes whole months, a part month, and a term under one month.
TEST_F(Schedule, TermsOfPartYearsAndPartMonths) {
    struct Case {
        const char* name;
        bool loan;
        std::string keys;  // up to the closing prompt
        std::string totalInterest;
        int firstRow;  // where the closing rule stands
        std::string lastMonth;
        std::string closing;
    };
    // For 30.5 months the heading rounds the term to 31 and takes interest over all 30.5 payments,
    // 1,651.93. The table stops at month 30 with 1,650.51 paid and 189.59 still owed, and 9,810.41
    // + 189.59 makes up the 10,000.00. In the mortgage case a tiny negative remainder keeps its
    // sign and shows as -0.00.
    const std::vector<Case> cases = {
        {"two and a half years", false, canadian("\r", "100000\r10\r2.5\r") + "  ",
         " Total Interest Paid over  2.50 Years at 10.00%    =     $13,152.42", 17,
         "     30                 30.55              3,741.20                -0.00",
         "    Total          $13,152.42           $100,000.00"},
        {"thirty and a half months", true, "\r10000\r12\r30.5\r  ",
         " Total Interest Paid over  31 Months at 12.00%     =      $1,651.93", 17,
         "     30                  5.66                376.37               189.59",
         "    Total           $1,650.51             $9,810.41"},
        // No month at all: the figures above still wait to be read.
        {"half a month", true, "\r10000\r12\r.5\r",
         " Total Interest Paid over   1 Months at 12.00%     =         $74.94", 11, "",
         "    Total               $0.00                 $0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedConsole fresh;
        FinplanState s{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(c.keys);
        EXPECT_THROW(c.loan ? finplan::loanPayments(s) : finplan::mortgageMenu(s), ScriptExhausted);
        EXPECT_EQ(trimRight(fresh.row(7)), c.totalInterest);
        // With no month in the table the row above the closing rule belongs to the column heading,
        // so there is nothing to compare.
        if (!c.lastMonth.empty()) {
            EXPECT_EQ(trimRight(fresh.row(c.firstRow - 1)), c.lastMonth);
        }
        EXPECT_EQ(trimRight(fresh.row(c.firstRow)), trimRight(Rule));
        EXPECT_EQ(trimRight(fresh.row(c.firstRow + 1)), c.closing);
        EXPECT_EQ(fresh.text(25, 26, 27), " Press <ENTER> to Continue ");
    }
}

TEST_F(Schedule, MissingEntryShowsTheMessageOverTheEntryScreen) {
    // The Enter given for the rate leaves that entry empty. The term is still asked for, and only
    // then does the message appear and wait for a key.
    EXPECT_FALSE(run(finplan::loanPayments, "\r10000\r\r36\r"));
    // A piece of the entry screen's frame still on row 2 shows that the message is written over
    // that screen and no schedule heading has replaced it.
    EXPECT_EQ(t.text(2, 1, 10), "       \u2502  ");
    EXPECT_EQ(trimRight(t.row(23)), "             Error, there must be numbers entered in 1, 2, and 3");
    EXPECT_EQ(t.text(25, 26, 27), " Press <ENTER> to Continue ");
    EXPECT_TRUE(printed().empty());
}

TEST_F(Schedule, NegativeEntriesPassTheCheck) {
    EXPECT_FALSE(run(finplan::loanPayments, "\r-10000\r12\r36\r"));
    EXPECT_EQ(trimRight(t.row(1)), LoanHeading);
    // A negative amount goes through the same formula and gives the mirror image of the 332.14
    // payment for 10,000.
    EXPECT_EQ(trimRight(t.row(5)), PaymentLabel + "       -$332.14");
}

TEST_F(Schedule, ArithmeticErrorsGoToTheHandler) {
    struct Case {
        const char* name;
        bool loan;
        std::string keys;
    };
    // With -1300 the monthly base is 1 - 13/12, below zero, and a power of 30.5 has no real value.
    // With -500 the half-year factor is 1 - 2.5 = -1.5, which has no real sixth root, and with
    // -200 it is 1 - 1 = 0. The last rate is so small that adding it to 1 changes nothing, so the
    // divisor of the payment becomes zero.
    const std::vector<Case> cases = {
        {"negative base under a part-month power", true, "\r10000\r-1300\r30.5\r"},
        {"negative base under the sixth root", false, canadian("\r", "100000\r-500\r25\r")},
        {"semi-annual factor of zero", false, canadian("\r", "100000\r-200\r25\r")},
        {"rate too small to discount: payment 0/0", true, "\r10000\r.00000000000001\r36\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedConsole fresh;
        FinplanState s{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(c.keys);
        EXPECT_THROW(c.loan ? finplan::loanPayments(s) : finplan::mortgageMenu(s), screenkit::ReturnToMainMenu);
        // All four cases are reported under the same overflow number, whichever step failed.
        EXPECT_EQ(s.lastErrorNumber, screenkit::ErrorOverflow);
        for (int r = 1; r <= 25; ++r) {
            const std::string row = fresh.row(r);
            // Results that aren't finite must be caught before they are formatted, so no row may
            // contain their text.
            for (const char* bad : {"nan", "NaN", "inf", "INF", "Inf"}) EXPECT_EQ(row.find(bad), std::string::npos) << row;
        }
    }
}

// The rate fraction and the sixth are held in single precision and then used in double, and the
// expected digits depend on it. An exact tenth over 12 would be 0.0083333333, about 1.7e-10 away
// from the expected 0.0083333335 and outside the 5e-11 allowed. Changing either to double would
// therefore break this test.
TEST(ScheduleTerms, SingleRateFractionAndSingleSixth) {
    const auto canadian = finplan::scheduleTerms(finplan::ScheduleKind::CanadianMortgage, {100000, 10, 25});
    EXPECT_DOUBLE_EQ(static_cast<double>(canadian.rateFraction), 0.10000000149011612);
    EXPECT_DOUBLE_EQ(static_cast<double>(finplan::SixthExponent), 0.1666666716337204);
    EXPECT_NEAR(canadian.monthlyRate, 0.0081648464, 5e-11);
    EXPECT_NEAR(canadian.payment, 894.48726, 5e-6);
    EXPECT_EQ(canadian.payments, 300.0f);
    const auto american = finplan::scheduleTerms(finplan::ScheduleKind::AmericanMortgage, {100000, 10, 25});
    EXPECT_NEAR(american.monthlyRate, 0.0083333335, 5e-11);
    EXPECT_NEAR(american.payment, 908.70076, 5e-6);
}

}  // namespace
