/*
 * Runs the net worth list editor, the statement and their menu on queued keys, then checks the
 * sheet, the screen rows, the printer output and the beeps. They share the sheet in the state,
 * where entries start at slot 1 and a separate count says how many are in use. When the keys run
 * out a screen throws ScriptExhausted, which leaves it standing at a prompt for inspection;
 * otherwise the keys have to lead it to its end. Several tests call a screen more than once on the
 * same state, so the lists and the beep count carry over between calls.
 */
#include <gtest/gtest.h>

#include "finplan/net_worth_editor.h"
#include "finplan/net_worth_menu.h"
#include "finplan/net_worth_statement.h"
#include "screenkit/text/cp437.h"
#include "support/scripted.h"

namespace {

using finplan::FinplanState;
using screenkit::ScriptExhausted;
using testing_support::colorsAt;
using testing_support::trimRight;

struct NetWorth : ::testing::Test {
    testing_support::ScriptedConsole t;
    FinplanState state{t.console};

    void SetUp() override {
        t.console.setPrintWindow(1, 25);
        t.console.setColors(0, 3);
    }
    // Fills the slots from 1 and sets the count. Slots past the new count keep what they held.
    void setAssets(std::initializer_list<finplan::NetWorthEntry> entries) {
        int k = 1;
        for (const auto& e : entries) state.sheet.assets[static_cast<std::size_t>(k++)] = e;
        state.sheet.assetCount = static_cast<float>(entries.size());
    }
    // Reads only as far as the count, so a leftover entry behind the last name doesn't show up
    // here and has to be checked by its slot.
    std::vector<std::string> assetNames() const {
        std::vector<std::string> names;
        for (int k = 1; k <= static_cast<int>(state.sheet.assetCount); ++k)
            names.push_back(state.sheet.assets[static_cast<std::size_t>(k)].name);
        return names;
    }
    // Picks the assets list and runs the editor to its end. The keys must include the one that
    // leaves it, or ScriptExhausted goes through to the test.
    void editAssets(std::string_view keys) {
        state.netWorthList = "1";
        t.backend.type(keys);
        finplan::editNetWorthList(state);
    }
    // Both the arrow and its colour have to match, so an arrow drawn in ordinary colours doesn't
    // count as the pointer.
    bool pointerAt(int row, int column) const {
        return t.text(row, column, 2) == "->" && colorsAt(t.console, row, column).foreground == 31;
    }
};

using Strings = std::vector<std::string>;

TEST_F(NetWorth, InsertionGoesAfterThePointer) {
    setAssets({{"A", 0}, {"B", 0}, {"C", 0}});
    state.netWorthList = "1";
    t.backend.type("IX\r");
    // The script stops after the name is entered, with the pointer already on the new entry in row
    // 6.
    EXPECT_THROW(finplan::editNetWorthList(state), ScriptExhausted);
    EXPECT_EQ(assetNames(), (Strings{"A", "X", "B", "C"}));
    EXPECT_TRUE(pointerAt(6, 1));
    EXPECT_EQ(trimRight(t.row(6)), "->X                               0.00");

    // A new call starts at the top again. Three steps lead from A to C, the last name, so this
    // insertion goes to the end of the list; the final Enter leaves the editor.
    editAssets("NNNIY\r\r");
    EXPECT_EQ(assetNames(), (Strings{"A", "X", "B", "C", "Y"}));
}

TEST_F(NetWorth, InsertionIntoAnEmptyListUsesSlotOne) {
    editAssets("st\r");  // not a command: s and t beep
    EXPECT_EQ(t.backend.beeps, 2);
    // The same two letters that beep as commands are accepted inside a name, and the name st is
    // stored as SUB TOTAL.
    editAssets("Ist\r\r");
    EXPECT_EQ(assetNames(), (Strings{"SUB TOTAL"}));
}

TEST_F(NetWorth, DeletionClosesTheGapAndPointerReturnsToTop) {
    setAssets({{"A", 1}, {"B", 2}, {"C", 3}});
    state.netWorthList = "1";
    t.backend.type("ND");
    // Stopped at the question, before any answer, so B is still in the list for the next call.
    EXPECT_THROW(finplan::editNetWorthList(state), ScriptExhausted);
    EXPECT_EQ(t.text(25, 18, 34), " Delete  ' B '  Y)es or <ENTER> ? ");
    editAssets("NDn\r");  // anything but Y keeps the name
    EXPECT_EQ(assetNames(), (Strings{"A", "B", "C"}));
    state.netWorthList = "1";
    t.backend.type("NDy");
    EXPECT_THROW(finplan::editNetWorthList(state), ScriptExhausted);
    EXPECT_EQ(assetNames(), (Strings{"A", "C"}));
    // C's value has to move up along with its name, and the slot it left must be emptied, not just
    // hidden by the smaller count.
    EXPECT_EQ(state.sheet.assets[2].value, 3);
    EXPECT_EQ(state.sheet.assets[3].name, "");
    EXPECT_TRUE(pointerAt(5, 1));
}

TEST_F(NetWorth, SecondColumnFromTheSixteenthName) {
    for (int k = 1; k <= 16; ++k) state.sheet.assets[static_cast<std::size_t>(k)] = {"N" + std::to_string(k), 0};
    state.sheet.assetCount = 16;
    state.netWorthList = "1";
    // Fifteen steps from the first name reach the sixteenth. The first fifteen names fill rows 5
    // to 19, so this one goes to the top of the second column, and the old arrow on row 19 must be
    // erased.
    t.backend.type(std::string(15, 'N'));
    EXPECT_THROW(finplan::editNetWorthList(state), ScriptExhausted);
    EXPECT_EQ(t.text(19, 3, 3), "N15");
    EXPECT_EQ(t.text(5, 42, 3), "N16");
    EXPECT_TRUE(pointerAt(5, 40));
    EXPECT_EQ(t.text(19, 1, 2), "  ");
    EXPECT_EQ(t.backend.beeps, 0);
}

TEST_F(NetWorth, PointerStopsAtBothEndsWithABeep) {
    setAssets({{"A", 0}, {"B", 0}});
    // P beeps on the first name, the first N moves to B, and the second N beeps because B is the
    // last. The count runs on into the next call, where the Up key adds the third beep.
    editAssets("PNN\r");
    EXPECT_EQ(t.backend.beeps, 2);
    t.backend.press(screenkit::keys::Up);  // on the first name
    editAssets("\r");
    EXPECT_EQ(t.backend.beeps, 3);
}

TEST_F(NetWorth, ValueEntryShowsThroughThePicture) {
    setAssets({{"House", 0}});
    state.netWorthList = "1";
    t.backend.type("V150000\r");
    EXPECT_THROW(finplan::editNetWorthList(state), ScriptExhausted);
    // The value is stored as a plain single-precision number; the commas and the two decimals
    // exist only on the screen.
    EXPECT_EQ(state.sheet.assets[1].value, 150000.0f);
    EXPECT_EQ(t.text(5, 27, 12), "  150,000.00");
}

TEST_F(NetWorth, ThirtyFirstNameIsRefused) {
    for (int k = 1; k <= 30; ++k) state.sheet.assets[static_cast<std::size_t>(k)] = {"N", 0};
    state.sheet.assetCount = 30;
    // The limit is reported before any name is asked for. The x answers the message and the editor
    // returns, so no Enter is needed to leave it.
    editAssets("Ix");
    EXPECT_EQ(trimRight(t.row(15)), std::string(19, ' ') + "Names limit 30, cannot add more.");
    EXPECT_EQ(state.sheet.assetCount, 30);
}

TEST_F(NetWorth, DoubleQuoteInANameIsRefused) {
    // The quote is dropped with a beep and typing goes on, which leaves ab as the name.
    editAssets("Ia\"b\r\r");
    EXPECT_EQ(assetNames(), (Strings{"ab"}));
    EXPECT_EQ(t.backend.beeps, 1);
}

TEST_F(NetWorth, HelpTextStaysBelowTheList) {
    setAssets({{"A", 0}});
    state.netWorthList = "1";
    t.backend.type("H");
    EXPECT_THROW(finplan::editNetWorthList(state), ScriptExhausted);
    // The help starts on row 20, just under the lowest list row, 19, so the names stay readable.
    EXPECT_EQ(trimRight(t.row(20)), " To start a new file. With nothing loaded in memory, at the -> pointer press");
    EXPECT_EQ(trimRight(t.row(24)), " For Sub Total of related groups insert ST for the Category.");
    EXPECT_EQ(t.text(5, 3, 1), "A");
}

// The sub-total entry has the value 0 in the list, since its amount is worked out while the
// statement is shown. Savings comes after it to show that the running sum starts again.
struct Statement : NetWorth {
    void SetUp() override {
        NetWorth::SetUp();
        setAssets({{"House", 150000}, {"Car", 12000}, {"SUB TOTAL", 0}, {"Savings", 5000}});
        state.sheet.liabilities[1] = {"Mortgage", 95000};
        state.sheet.liabilityCount = 1;
    }
};

TEST_F(Statement, SubTotalsTotalsAndNetWorth) {
    EXPECT_THROW(finplan::showNetWorthStatement(state), ScriptExhausted);
    EXPECT_EQ(trimRight(t.row(1)), "                           STATEMENT OF NET WORTH");
    EXPECT_EQ(trimRight(t.row(4)), "       ASSETS");
    EXPECT_EQ(trimRight(t.row(6)), "       House                          150,000.00");
    EXPECT_EQ(trimRight(t.row(7)), "       Car                             12,000.00");
    EXPECT_EQ(trimRight(t.row(8)), std::string(37, ' ') + "───────────");
    // 150,000 + 12,000 = 162,000. The total below adds 5,000 to get 167,000 and doesn't count the
    // sub-total a second time.
    EXPECT_EQ(trimRight(t.row(9)), "       SUB TOTAL                      162,000.00");
    EXPECT_EQ(trimRight(t.row(10)), "");
    EXPECT_EQ(trimRight(t.row(11)), "       Savings                          5,000.00");
    EXPECT_EQ(trimRight(t.row(13)), "       Total                         $167,000.00");

    // Each call starts over at the assets page, so one Enter reaches the liabilities and two let
    // the statement return. Net worth is 167,000 - 95,000 = 72,000.
    t.backend.type("\r");
    EXPECT_THROW(finplan::showNetWorthStatement(state), ScriptExhausted);
    EXPECT_EQ(trimRight(t.row(4)), "       LIABILITIES");
    EXPECT_EQ(trimRight(t.row(6)), "       Mortgage                        95,000.00");
    EXPECT_EQ(trimRight(t.row(8)), "       Total                          $95,000.00");
    EXPECT_EQ(trimRight(t.row(23)).substr(19), "  NET WORTH   =    $72,000.00");

    t.backend.type("\r\r");
    finplan::showNetWorthStatement(state);
    // Showing the statement must not write the computed sub-total back into the list.
    EXPECT_EQ(state.sheet.assets[3].value, 0);
    EXPECT_TRUE(t.backend.printerBytes.empty());
}

TEST_F(Statement, PrintedStatementFillsTheAssetsPage) {
    // Ten printed body lines in the assets part: 8 entries, the rule and the total.
    setAssets({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}, {"H", 1}});
    state.printoutOn = 1;
    state.reportHeader = "Smith family";
    t.backend.type("\r\r");
    finplan::showNetWorthStatement(state);
    const auto lines = t.backend.printerLines();
    // The lines in order: 8 of heading, 10 of assets, 49 blank ones that fill the page, then the
    // liabilities part and the net worth line. The blanks therefore run from index 18 to 66.
    ASSERT_EQ(lines.size(), 8u + 10u + 49u + 3u + 1u + 2u + 3u + 1u);
    EXPECT_EQ(lines[2], "       Smith family");
    EXPECT_EQ(lines[4], "                           STATEMENT OF NET WORTH");
    EXPECT_EQ(lines[7], "       ------");
    EXPECT_EQ(lines[8], "       A                                    1.00");
    EXPECT_EQ(lines[16], std::string(37, ' ') + std::string(11, '-'));
    EXPECT_EQ(lines[17], "       Total                               $8.00");
    for (std::size_t i = 18; i < 67; ++i) EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[68], "       LIABILITIES");
    // The fixture's mortgage is still in the sheet, so net worth is 8 - 95,000 = -94,992.
    EXPECT_EQ(lines.back(), std::string(19, ' ') + "  NET WORTH   =   -$94,992.00");
}

TEST_F(Statement, EmptyListsShowZeroTotals) {
    // Clears both lists along with their counts, so neither part of the statement has a line above
    // its total.
    state.sheet = {};
    t.backend.type("\r");
    EXPECT_THROW(finplan::showNetWorthStatement(state), ScriptExhausted);
    EXPECT_EQ(trimRight(t.row(7)), "       Total                               $0.00");
    EXPECT_EQ(trimRight(t.row(23)).substr(19), "  NET WORTH   =         $0.00");
}

TEST_F(NetWorth, LeavingTheMenuAsksAboutSavingOnlyWhenAListHoldsSomething) {
    t.backend.type("0");
    finplan::netWorthMenu(state);  // empty lists: straight back
    setAssets({{"A", 1}});
    state.currentFileName = "SMITH";
    // The first 0 brings up the question and n goes back to the menu; the second 0 with y leaves
    // it. The question is still on the screen after the return.
    t.backend.type("0n0y");
    finplan::netWorthMenu(state);
    EXPECT_EQ(trimRight(t.row(14)), std::string(21, ' ') + "Have you saved your File: SMITH");
    EXPECT_EQ(trimRight(t.row(16)), "                            Y)es or <ENTER>");
}

TEST_F(NetWorth, MenuScreen) {
    t.backend.type("6");
    EXPECT_THROW(finplan::netWorthMenu(state), ScriptExhausted);
    EXPECT_EQ(t.text(3, 22, 37), "│        NET WORTH STATEMENT        │");
    EXPECT_EQ(t.row(10), "░│  2 .. Add and Edit Assets          │   5 .. Display Current Net Worth      │░");
    EXPECT_EQ(t.row(25), " ↑ ↓ Enter:             Select the number of your choice          :Type number  ");
    EXPECT_EQ(colorsAt(t.console, 25, 1), (testing_support::Colors{3, 4}));
    // The 6 is answered with a beep and the menu goes on waiting, but the number stays in
    // menuChoice.
    EXPECT_EQ(t.backend.beeps, 1);
    EXPECT_EQ(state.menuChoice, 6);
}

}  // namespace

namespace {

TEST_F(NetWorth, StatementOverflowComesAfterTheLineThatMadeIt) {
    // Each 3e38 fits in single precision, whose largest value is about 3.4e38, but their sum of
    // 6e38 doesn't. Silver's line is already on the screen when its addition fails, and Copper's
    // is never reached.
    setAssets({{"Gold", 3e38f}, {"SUB TOTAL", 0}, {"Silver", 3e38f}, {"Copper", 1}});
    EXPECT_THROW(finplan::showNetWorthStatement(state), screenkit::ReturnToMainMenu);
    EXPECT_EQ(state.lastErrorNumber, screenkit::ErrorOverflow);
    EXPECT_EQ(trimRight(t.row(6)).substr(0, 13), "       Gold  ");
    EXPECT_EQ(trimRight(t.row(8)).substr(0, 16), "       SUB TOTAL");
    EXPECT_EQ(trimRight(t.row(10)).substr(0, 13), "       Silver");
    for (int r = 11; r <= 24; ++r) EXPECT_EQ(trimRight(t.row(r)).find("Copper"), std::string::npos);
    EXPECT_EQ(state.sheet.assets[2].value, 0);  // the sub-total shown is left at 0
}

}  // namespace
