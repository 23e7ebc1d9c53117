/*
 * Runs the whole program on a scripted console, from the title through the main menu to the end,
 * and checks what is left on the screen and in the state. A run either returns the program's
 * status or stops when the keys are used up, and then the screen shows where it was waiting. The
 * first key in a script dismisses the title, and the next ones go to the menu.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fundbook/fundbook_state.h"
#include "support/scripted.h"

using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::ScriptedConsole;
using testing_support::trimRight;
namespace keys = screenkit::keys;

namespace {

const std::filesystem::path FixtureDocuments = std::filesystem::path(NESTEGG_TEST_DATA) / "help_documents";

// The console must be declared before the state, because the state is built on it and members are
// initialised in that order.
struct Session {
    Session() { state.helpFolders = {FixtureDocuments}; }
    ScriptedConsole t;
    fundbook::FundbookState state{t.console};

    // Runs until the program ends or the keys run out; the status, or -1 when it kept waiting.
    int run() {
        try {
            return fundbook::runFundbook(state);
        } catch (const screenkit::ScriptExhausted&) {
            // Running out of keys is an expected end here; any other exception passes through and
            // fails the test.
            return -1;
        }
    }
    // Besides the title, this needs position 1 to be highlighted, so it holds only for a menu
    // whose pointer is at its starting place.
    bool menuShown() const {
        return t.row(3).find("FUND MANAGEMENT") != std::string::npos &&
               colorsAt(t.console, 7, 5) == (Colors{31, state.backgroundColor});
    }
};

void expectClearedWhiteOnBlack(const Session& s) {
    // Colours are checked along with characters, since a blank cell may still carry the old
    // background.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(s.t.console.cell(r, c).ch, ' ') << r << "," << c;
            ASSERT_EQ(colorsAt(s.t.console, r, c), (Colors{7, 0})) << r << "," << c;
        }
    EXPECT_EQ(s.t.console.foreground(), 7);
    EXPECT_EQ(s.t.console.background(), 0);
}

TEST(FundbookMain, StartsWithTheTitleInBlackOnCyan) {
    Session s;
    EXPECT_EQ(s.run(), -1);
    EXPECT_NE(s.t.row(3).find("NEST EGG FINANCIAL SUITE"), std::string::npos);
    EXPECT_EQ(s.t.text(25, 27, 27), " Press <ENTER> to Continue ");
    EXPECT_EQ(colorsAt(s.t.console, 1, 1), (Colors{0, 3}));
    EXPECT_EQ(s.state.textColor, 0);
    EXPECT_EQ(s.state.backgroundColor, 3);
}

TEST(FundbookMain, MenuAfterTheTitleShowsTheCounts) {
    Session s;
    s.state.portfolio.fundCount = 3;
    s.state.portfolio.recordCount = 12;
    s.t.backend.type("x");
    EXPECT_EQ(s.run(), -1);
    EXPECT_TRUE(s.menuShown()) << s.t.dump();
    EXPECT_EQ(s.t.row(19), " │  5 .. Add and Edit Records        │   Funds =   3       Records =  12      │ ");
    EXPECT_EQ(s.t.console.windowTop(), 1);
    EXPECT_EQ(s.t.console.windowBottom(), 25);
    EXPECT_EQ(s.state.printoutOn, 0);
}

TEST(FundbookMain, EndWithoutRecordsAsksNothing) {
    Session s;
    // The record count is 0, so choosing 0 ends the program at once; a question would have run out
    // of keys and given -1.
    s.t.backend.type("x0");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.t.backend.keysLeft(), 0u);
    expectClearedWhiteOnBlack(s);
}

TEST(FundbookMain, EndWithRecordsAsksWhetherTheFileIsSaved) {
    Session s;
    // Setting the count is enough to bring up the question; the records themselves may stay blank.
    s.state.portfolio.recordCount = 2;
    s.state.currentFileName = "SAVINGS";
    s.t.backend.type("x0");
    EXPECT_EQ(s.run(), -1);
    EXPECT_EQ(trimRight(s.t.row(14)), std::string(21, ' ') + "Have you saved your File: SAVINGS");
    EXPECT_EQ(trimRight(s.t.row(15)), "");
    EXPECT_EQ(trimRight(s.t.row(16)), std::string(28, ' ') + "Y)es or <ENTER>");
}

TEST(FundbookMain, AnswerOtherThanYesGoesBackToTheMenu) {
    // Enter is among the answers that do not end the program: only y or Y does.
    for (const char* answer : {"n", "\r", "x"}) {
        Session s;
        s.state.portfolio.recordCount = 1;
        s.t.backend.type("x0");
        s.t.backend.type(answer);
        EXPECT_EQ(s.run(), -1) << answer;
        EXPECT_TRUE(s.menuShown()) << answer;
    }
}

TEST(FundbookMain, YesEndsTheProgram) {
    for (const char* answer : {"y", "Y"}) {
        Session s;
        s.state.portfolio.recordCount = 1;
        s.t.backend.type("x0n");                      // back to the menu first
        // The pointer starts afresh on position 1; eight steps down reach the last, 0.
        for (int i = 0; i < 8; ++i) s.t.backend.press(keys::Down);
        s.t.backend.type("\r");
        s.t.backend.type(answer);
        EXPECT_EQ(s.run(), 0) << answer;
        expectClearedWhiteOnBlack(s);
    }
}

TEST(FundbookMain, NineBeepsAndTheMenuStays) {
    Session s;
    s.t.backend.type("x");
    s.t.backend.press(keys::Down);
    s.t.backend.press(keys::Down);
    // Two steps down put the pointer on item 3, on row 13. The 9 belongs to no item, so it beeps
    // and the pointer returns to position 1.
    s.t.backend.type("9");
    EXPECT_EQ(s.run(), -1);
    EXPECT_EQ(s.t.backend.beeps, 1);
    EXPECT_TRUE(s.menuShown());
    EXPECT_EQ(s.t.text(13, 4, 2), " 3");
    EXPECT_EQ(colorsAt(s.t.console, 13, 5), (Colors{0, 3}));  // only position 1 blinks now
}

TEST(FundbookMain, AfterAnItemTheMenuIsDrawnAfreshWithPrintingOff) {
    Session s;
    s.t.backend.type("x8");  // How to...
    s.t.backend.type("1");   // the investing guide
    s.t.backend.type("y");   // also on the printer
    EXPECT_EQ(s.run(), -1);
    EXPECT_TRUE(s.menuShown()) << s.t.dump();
    // The y turned printing on for the document, and the menu must turn it off again or later
    // screens would print too.
    EXPECT_EQ(s.state.printoutOn, 0);
    // The last choice stays in the state after the menu is drawn again.
    EXPECT_EQ(s.state.menuChoice, 8);
    EXPECT_EQ(s.t.backend.printerLines().size(), 5u);
    EXPECT_EQ(s.t.backend.printerLines()[0], "Simple Paths to a Big Fortune");
    EXPECT_EQ(s.t.backend.printerJobs, 2);  // the printed document went out as a job of its own
}

TEST(FundbookMain, ChosenColoursDrawTheNextMenu) {
    Session s;
    // The 8 opens the How to menu and its item 3 asks for the colours; the background is taken
    // from one key, the text colour up to Enter.
    s.t.backend.type("x83");  // the colour dialog
    s.t.backend.type("1");    // blue background
    s.t.backend.type("14\r"); // yellow text
    EXPECT_EQ(s.run(), -1);
    EXPECT_TRUE(s.menuShown()) << s.t.dump();
    EXPECT_EQ(colorsAt(s.t.console, 1, 1), (Colors{14, 1}));
    // The bottom line keeps its own colours, 3 on 4, whatever the user chose.
    EXPECT_EQ(colorsAt(s.t.console, 25, 1), (Colors{3, 4}));
}

TEST(FundbookMain, AnErrorInAnItemComesBackToTheMenu) {
    Session s;
    s.state.helpFolders = {std::filesystem::path(NESTEGG_TEST_DATA) / "no such folder"};
    s.t.backend.type("x82\r\r");  // the user guide, no printout, Enter at the message
    EXPECT_EQ(s.run(), -1);
    // Both Enters must be used, one for the printout question and one for the message, which shows
    // that the program waited there before returning to the menu.
    EXPECT_EQ(s.t.backend.keysLeft(), 0u);
    EXPECT_TRUE(s.menuShown()) << s.t.dump();
}

}  // namespace
