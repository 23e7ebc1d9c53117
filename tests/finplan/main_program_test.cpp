/*
 * Runs the complete program from title to exit with scripted keys and checks the status, the
 * screen and the state it leaves. The first key dismisses the title, which is why most scripts
 * begin with x; the keys after it act on the main menu. Running out of keys counts as still
 * waiting, so a test can tell a program that ended from one that returned to its menu.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "finplan/finplan_state.h"
#include "support/scripted.h"

using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::ScriptedConsole;
using testing_support::trimRight;
namespace keys = screenkit::keys;

namespace {

const std::filesystem::path FixtureDocuments = std::filesystem::path(NESTEGG_TEST_DATA) / "help_documents";

struct Session {
    Session() { state.helpFolders = {FixtureDocuments}; }
    // Declared before state, because members are built in order and state is given this console.
    ScriptedConsole t;
    finplan::FinplanState state{t.console};

    // Runs until the program ends or the keys run out; the status, or -1 when it kept waiting.
    int run() {
        try {
            return finplan::runFinplan(state);
        } catch (const screenkit::ScriptExhausted&) {
            return -1;
        }
    }
    // Needs the title and also colour 31 on row 8, column 4, inside the first item: so it is true
    // only while the pointer is on position 1.
    bool menuShown() const {
        return t.row(3).find("FINANCIAL CALCULATIONS") != std::string::npos &&
               colorsAt(t.console, 8, 4) == (Colors{31, state.backgroundColor});
    }
};

// ASSERT leaves this helper at the first bad cell, so a wrong screen gives one message and not one
// for each of its 2,000 cells.
void expectClearedWhiteOnBlack(const Session& s) {
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(s.t.console.cell(r, c).ch, ' ') << r << "," << c;
            ASSERT_EQ(colorsAt(s.t.console, r, c), (Colors{7, 0})) << r << "," << c;
        }
}

TEST(FinplanMain, TitleWaitsAtColumn26ThenTheMenu) {
    Session s;
    EXPECT_EQ(s.run(), -1);
    EXPECT_NE(s.t.row(3).find("NEST EGG FINANCIAL SUITE"), std::string::npos);
    EXPECT_EQ(s.t.text(25, 26, 27), " Press <ENTER> to Continue ");
    EXPECT_EQ(colorsAt(s.t.console, 1, 1), (Colors{0, 3}));

    Session next;
    next.t.backend.type("x");
    EXPECT_EQ(next.run(), -1);
    EXPECT_TRUE(next.menuShown()) << next.t.dump();
    EXPECT_EQ(next.t.console.windowBottom(), 25);
    EXPECT_EQ(colorsAt(next.t.console, 25, 80), (Colors{3, 4}));
}

TEST(FinplanMain, ZeroOrEnterOnTheLastPositionEndsAtOnce) {
    Session typed;
    typed.t.backend.type("x0");
    EXPECT_EQ(typed.run(), 0);
    expectClearedWhiteOnBlack(typed);

    Session pointed;
    pointed.t.backend.type("x");
    // Nine steps down from position 1 reach position 10, the item labelled 0. Enter there gives
    // the one beep counted below, while the typed 0 above needs no pointer.
    for (int i = 0; i < 9; ++i) pointed.t.backend.press(keys::Down);
    pointed.t.backend.type("\r");
    EXPECT_EQ(pointed.run(), 0);
    EXPECT_EQ(pointed.t.backend.beeps, 1);
    expectClearedWhiteOnBlack(pointed);
}

TEST(FinplanMain, EndsWithoutAskingEvenWithANetWorthSheetHeld) {
    Session s;
    // Entries are held in memory, yet the 0 must end the program without another key being read.
    s.state.sheet.assetCount = 2;
    s.t.backend.type("x0");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.t.backend.keysLeft(), 0u);
}

TEST(FinplanMain, NineRunsSavingToBuildCapitalWithoutABeep) {
    Session s;
    s.t.backend.type("x9");
    EXPECT_EQ(s.run(), -1);
    EXPECT_EQ(s.t.backend.beeps, 0);
    EXPECT_EQ(s.t.row(3).find("FINANCIAL CALCULATIONS"), std::string::npos) << s.t.dump();
}

TEST(FinplanMain, AfterAnItemTheMenuIsDrawnAgainWithPrintingOff) {
    Session s;
    s.t.backend.type("x");
    for (int i = 0; i < 7; ++i) s.t.backend.press(keys::Down);
    s.t.backend.type("\r");  // position 8: How to...
    s.t.backend.type("2y");  // the user guide, also on the printer
    EXPECT_EQ(s.run(), -1);
    EXPECT_TRUE(s.menuShown()) << s.t.dump();  // pointer back on position 1
    // Row 14, column 43 is the 8 of the item just used; it must be back in plain colours now that
    // the pointer has moved.
    EXPECT_EQ(colorsAt(s.t.console, 14, 43), (Colors{0, 3}));
    EXPECT_EQ(s.state.printoutOn, 0);
    EXPECT_EQ(s.t.backend.printerLines().size(), 3u);
    EXPECT_EQ(s.t.backend.printerJobs, 2);
}

TEST(FinplanMain, HelpMenuEnterBeepsAndReturns) {
    Session s;
    s.t.backend.type("x8\r");
    EXPECT_EQ(s.run(), -1);
    EXPECT_EQ(s.t.backend.beeps, 1);
    EXPECT_TRUE(s.menuShown());
}

TEST(FinplanMain, AnErrorInAnItemComesBackToTheMenu) {
    Session s;
    s.state.helpFolders = {std::filesystem::path(NESTEGG_TEST_DATA) / "no such folder"};
    s.t.backend.type("x81\r\r");  // the guide, no printout, Enter at the message
    EXPECT_EQ(s.run(), -1);
    // Both Enters are used up, one for the printout question and one at the error message, so the
    // program is waiting at the menu again and not inside the failed item.
    EXPECT_EQ(s.t.backend.keysLeft(), 0u);
    EXPECT_TRUE(s.menuShown()) << s.t.dump();
}

}  // namespace
