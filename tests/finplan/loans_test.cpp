/*
 * Checks the loan and mortgage entry screens and the mortgage menu, by typing a script and reading
 * the console and state afterwards. A screen that should still be waiting is expected to throw
 * ScriptExhausted, which leaves its display intact for the row checks; one that should finish must
 * return normally. The fixture gives simple tests one console, while the table-driven test builds
 * a new pair per case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finplan/loans.h"
#include "support/scripted.h"

namespace {

using finplan::FinplanState;
using screenkit::ScriptExhausted;
using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::trimRight;

// Seven spaces, a corner, 62 strokes and a corner make 71 columns; callers add nine spaces to fill
// the 80 of an untrimmed row. The stroke takes several bytes in UTF-8, so it is appended as a
// string and not repeated as a char.
std::string boxEdge(const char* left, const char* right) {
    std::string edge = std::string(7, ' ') + left;
    for (int k = 0; k < 62; ++k) edge += "\u2500";
    return edge + right;
}

struct Loans : ::testing::Test {
    testing_support::ScriptedConsole t;
    FinplanState state{t.console};

    void SetUp() override {
        t.console.setPrintWindow(1, 25);
        t.console.setColors(0, 3);
    }
};

TEST_F(Loans, EntryScreensReadAndReprintTheirFigures) {
    struct Case {
        const char* name;
        bool loan;
        std::string keys;  // a zero term stops at the missing-entry message
        std::string title;
        std::vector<std::string> labels;
        float menuChoice;
    };
    const std::vector<Case> cases = {
        {"loan", true, "y1234.5\r7.125\r\r", "               Regular Monthly Payments on a Loan             ",
         {" Principal Amount of the Loan ........", " Annual Rate of Interest in (%) ......",
          " Life of the Loan in Months .........."},
         6},
        {"Canadian", false, "1y1234.5\r7.125\r\r", "         Detailed Canadian Monthly Mortgage Payments          ",
         {" Principal Amount of Mortgage ........", " Annual Rate of Interest in percent ..",
          " Amortized over how many years ......."},
         1},
        {"American", false, "3y1234.5\r7.125\r\r", "         Detailed American Monthly Mortgage Payments          ",
         {" Principal Amount of Mortgage ........", " Annual Rate of Interest in percent ..",
          " Amortized over how many years ......."},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedConsole fresh;
        FinplanState s{fresh.console};
        fresh.console.setPrintWindow(1, 25);
        fresh.backend.type(c.keys);
        // The script ends at the missing-entry message, before the key that would clear it, so the
        // reprinted entries and the message are still on screen.
        EXPECT_THROW(c.loan ? finplan::loanPayments(s) : finplan::mortgageMenu(s), ScriptExhausted);
        EXPECT_EQ(s.printoutOn, 1.0f);
        // The loan screen is called directly and still leaves 6 here, whereas the mortgage cases
        // leave the digit typed at the menu.
        EXPECT_EQ(s.menuChoice, c.menuChoice);
        EXPECT_EQ(fresh.row(1), boxEdge("\u250C", "\u2510") + std::string(9, ' '));
        EXPECT_EQ(fresh.row(2), "       \u2502" + c.title + "\u2502" + std::string(9, ' '));
        EXPECT_EQ(fresh.row(3), boxEdge("\u2514", "\u2518") + std::string(9, ' '));
        EXPECT_EQ(trimRight(fresh.row(4)), "");
        EXPECT_EQ(trimRight(fresh.row(5)), c.labels[0] + "      $1,234.50");
        // The rate is reprinted with two decimals: 7.125 becomes 7.13.
        EXPECT_EQ(trimRight(fresh.row(7)), c.labels[1] + "           7.13%");
        EXPECT_EQ(trimRight(fresh.row(9)), c.labels[2] + "           0.00");
        EXPECT_EQ(trimRight(fresh.row(23)), "             Error, there must be numbers entered in 1, 2, and 3");
    }
}

TEST_F(Loans, EmptyEntriesGiveTheMissingEntryMessage) {
    // One Enter declines the printout, three leave the entries empty and the fifth answers the
    // message, so the screen returns with no keys left.
    t.backend.type("\r\r\r\r\r");
    finplan::loanPayments(state);
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    EXPECT_TRUE(t.backend.printerLines().empty());
    EXPECT_EQ(trimRight(t.row(23)), "");  // the message's key cleared the screen
}

TEST_F(Loans, MortgageMenuBeepsAtEveryKeyButOneToThree) {
    // Twelve keys, hence twelve beeps. Enter is left out because it beeps too but also closes the
    // menu.
    t.backend.type("0456789aZ!. ");
    EXPECT_THROW(finplan::mortgageMenu(state), ScriptExhausted);
    EXPECT_EQ(t.backend.beeps, 12);
    EXPECT_EQ(trimRight(t.row(6)), std::string(24, ' ') + "1...Canadian Mortgage detailed.");
    EXPECT_EQ(trimRight(t.row(8)), std::string(24, ' ') + "2...Canadian Mortgage Comparisons.");
    EXPECT_EQ(trimRight(t.row(10)), std::string(24, ' ') + "3...American Mortgage detailed.");
    EXPECT_EQ(t.text(25, 20, 43), " Type the number of your choice or <ENTER> ");
    EXPECT_EQ(colorsAt(t.console, 25, 20), (Colors{3, 4}));
    // The prompt starts at column 20 and is 43 wide, so column 62 is its last cell: the colours
    // must cover the trailing space too.
    EXPECT_EQ(colorsAt(t.console, 25, 62), (Colors{3, 4}));
    EXPECT_EQ(t.console.foreground(), 0);
    EXPECT_EQ(t.console.background(), 3);
    EXPECT_EQ(state.menuChoice, 0.0f);
}

TEST_F(Loans, EnterBeepsAndLeavesTheMortgageMenu) {
    t.backend.type("7\rX");
    finplan::mortgageMenu(state);
    EXPECT_EQ(t.backend.beeps, 2);
    // The X must stay unread: one beep is for the 7, the other for the Enter that closes the menu.
    EXPECT_EQ(t.backend.keysLeft(), 1u);
    EXPECT_EQ(trimRight(t.row(6)), std::string(24, ' ') + "1...Canadian Mortgage detailed.");
}

TEST_F(Loans, ChoiceTwoOpensTheComparisons) {
    t.backend.type("2");
    EXPECT_THROW(finplan::mortgageMenu(state), ScriptExhausted);
    EXPECT_EQ(state.menuChoice, 2.0f);
    EXPECT_EQ(t.backend.beeps, 0);
    EXPECT_EQ(t.row(2), "       \u2502         Compares Canadian Monthly Mortgage Payments          \u2502" +
                            std::string(9, ' '));
}

}  // namespace
