/*
 * Checks the prompts on row 25, the pauses built on them, and the rule lines for screen and
 * printer. Most prompt tests first fill row 25 with x, so the cells a prompt blanks stand out from
 * those it leaves alone, then compare text and colours cell by cell. Two program states share one
 * console, because the same call blanks, places or clears differently in each program. Prompts
 * must hand the user's colours back when they finish.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/program_dialects.h"
#include "screenkit/screens/prompts.h"
#include "support/scripted.h"

using testing_support::Program;
using screenkit::ProgramState;
using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

namespace {

const Colors PromptColors{3, 4};
const Colors UserColors{0, 3};

struct Prompts : ::testing::Test {
    ScriptedConsole t;
    ProgramState fundbook{t.console, Program::Fundbook};
    ProgramState finplan{t.console, Program::Finplan};

    // A screen with text on row 3 and a full row 25, drawn in the user's colours.
    void drawScreen(ProgramState& state) {
        // The full window is set first so that row 25 can be written; a test wanting row 25
        // protected narrows it afterwards.
        t.console.setPrintWindow(1, 25);
        state.useTextColors();
        t.console.locate(3, 1);
        t.console.print("report line");
        t.console.locate(25, 1);
        t.console.print(std::string(80, 'x'));
    }
    bool userColorsInForce() const { return t.console.foreground() == 0 && t.console.background() == 3; }
};

}  // namespace

TEST_F(Prompts, PressEnterToContinueInFundbookEndsOnAnyKeyAndKeepsTheScreen) {
    drawScreen(fundbook);
    t.backend.press(screenkit::keys::Escape);
    screenkit::pressEnterToContinue(fundbook);
    // Columns 10 to 73 are blanked, 64 cells, and the 27 cells of the prompt sit at 25 to 51. The
    // nine x before and seven after are untouched.
    const std::string expected =
        std::string(9, 'x') + std::string(15, ' ') + " Press <ENTER> to Continue " + std::string(22, ' ') + "xxxxxxx";
    EXPECT_EQ(t.row(25), expected);
    EXPECT_EQ(colorsAt(t.console, 25, 10), UserColors);
    EXPECT_EQ(colorsAt(t.console, 25, 25), PromptColors);
    EXPECT_EQ(colorsAt(t.console, 25, 51), PromptColors);
    EXPECT_EQ(colorsAt(t.console, 25, 52), UserColors);
    EXPECT_EQ(trimRight(t.row(3)), "report line");
    EXPECT_TRUE(userColorsInForce());
    EXPECT_EQ(t.backend.keysLeft(), 0u);
}

TEST_F(Prompts, PressEnterToContinueInFinplanClearsTheWindowAfter) {
    drawScreen(finplan);
    // With the window ending at row 24, the clearing after the key leaves the prompt on row 25 to
    // be checked.
    t.console.setPrintWindow(1, 24);
    t.backend.type("q");
    screenkit::pressEnterToContinue(finplan);
    EXPECT_EQ(t.text(25, 26, 27), " Press <ENTER> to Continue ");
    EXPECT_EQ(t.text(25, 72, 2), " x");  // 63 blanks from column 10
    EXPECT_EQ(t.text(25, 1, 9), std::string(9, 'x'));
    EXPECT_EQ(trimRight(t.row(3)), "");
    EXPECT_EQ(colorsAt(t.console, 3, 1), UserColors);
    EXPECT_TRUE(userColorsInForce());
}

TEST_F(Prompts, FlashStaysBlinkingAndPausesWithKeysQueued) {
    drawScreen(fundbook);
    // The queued key must still be there afterwards: the flash waits its full 1000 ms and does not
    // read the keyboard.
    t.backend.type("a");
    screenkit::flashInstructionCarriedOut(fundbook);
    EXPECT_EQ(t.text(25, 10, 20), std::string(20, ' '));
    EXPECT_EQ(t.text(25, 30, 26), " Instruction carried out. ");
    EXPECT_EQ(t.text(25, 56, 25), std::string(18, ' ') + "xxxxxxx");
    EXPECT_EQ(colorsAt(t.console, 25, 30), (Colors{31, 4}));
    EXPECT_EQ(colorsAt(t.console, 25, 55), (Colors{31, 4}));
    EXPECT_EQ(t.backend.pausedMs, 1000);
    EXPECT_EQ(t.backend.keysLeft(), 1u);
    EXPECT_TRUE(userColorsInForce());
}

TEST_F(Prompts, AskAnotherCalculationReturnsTheKeyUpperCased) {
    drawScreen(finplan);
    t.backend.type("y\r");
    EXPECT_EQ(screenkit::askAnotherCalculation(finplan), "Y");
    EXPECT_EQ(t.text(25, 13, 56), " Do you wish to do another calculation. Y)es or <ENTER> ");
    EXPECT_EQ(colorsAt(t.console, 25, 13), PromptColors);
    EXPECT_EQ(colorsAt(t.console, 25, 12), UserColors);
    EXPECT_TRUE(userColorsInForce());
    // Enter comes back as it is, so callers can tell it from a letter.
    EXPECT_EQ(screenkit::askAnotherCalculation(finplan), "\r");
}

TEST_F(Prompts, ShowPromptDrawsInPromptColoursAndGivesTheUserColoursBack) {
    drawScreen(fundbook);
    // Colours other than the user's show which ones do the blanking, and that the user's pair is
    // set at the end rather than the one found.
    t.console.setColors(7, 0);
    screenkit::showPrompt(fundbook, 20, " Choose ");
    EXPECT_EQ(t.text(25, 10, 18), std::string(10, ' ') + " Choose ");
    EXPECT_EQ(colorsAt(t.console, 25, 10), (Colors{7, 0}));  // blanked in the colours in force
    EXPECT_EQ(colorsAt(t.console, 25, 20), PromptColors);
    EXPECT_EQ(t.text(25, 74, 7), "xxxxxxx");  // 64 blanks end at column 73
    EXPECT_TRUE(userColorsInForce());
}

// Down and n both come back as "N", while Up is returned unchanged. A letter is upper-cased, and
// the state's exampleKey holds the same answer.
TEST_F(Prompts, WaitExampleStepTurnsDownIntoN) {
    t.backend.press(screenkit::keys::Down);
    t.backend.type("n");
    t.backend.press(screenkit::keys::Up);
    t.backend.type("e\r");
    EXPECT_EQ(screenkit::waitExampleStep(finplan), "N");
    EXPECT_EQ(screenkit::waitExampleStep(finplan), "N");
    EXPECT_EQ(screenkit::waitExampleStep(finplan), screenkit::keys::Up);
    EXPECT_EQ(screenkit::waitExampleStep(finplan), "E");
    EXPECT_EQ(finplan.exampleKey, "E");
    EXPECT_EQ(screenkit::waitExampleStep(finplan), "\r");
    EXPECT_THROW(screenkit::waitExampleStep(finplan), screenkit::ScriptExhausted);
}

// With no keys queued a pause would throw, so the first two calls prove there is none. Their
// numbers add up to 16 and 14.5; the calls that do pause add up to 15 and 30.
TEST_F(Prompts, PagePauseOnWholePages) {
    drawScreen(finplan);
    screenkit::pagePause(finplan, 16, 0.0f);  // no key needed: no pause
    EXPECT_EQ(t.row(25), std::string(80, 'x'));
    screenkit::pagePause(finplan, 13, 1.5f);
    EXPECT_EQ(t.row(25), std::string(80, 'x'));

    t.backend.type("\r");
    screenkit::pagePause(finplan, 14, 1.0f);
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    EXPECT_EQ(trimRight(t.row(25)), "");  // finplan's pause cleared the window, row 25 included
    t.backend.type("\r");
    screenkit::pagePause(finplan, 29, 1.0f);
    EXPECT_EQ(t.backend.keysLeft(), 0u);
}

TEST_F(Prompts, ReportRuleLineGoesToThePrinterOnlyWhenPrinting) {
    t.console.locate(4, 10);  // beyond column 2: the rule starts on the next row
    screenkit::reportRuleLine(fundbook);
    EXPECT_EQ(trimRight(t.row(4)), "");
    // rowText gives the screen's own character codes, one byte per cell: 1 + 77 + 2 makes the full
    // 80. The printer gets plain hyphens instead.
    EXPECT_EQ(t.console.rowText(5), " " + std::string(77, '\xC4') + "  ");
    EXPECT_EQ(t.console.cursorRow(), 6);
    EXPECT_TRUE(t.backend.printerBytes.empty());

    fundbook.printoutOn = 1;
    // The cursor is already at the start of row 6, so no row is skipped this time.
    screenkit::reportRuleLine(fundbook);
    EXPECT_EQ(t.console.rowText(6), " " + std::string(77, '\xC4') + "  ");
    EXPECT_EQ(t.backend.printerBytes, " " + std::string(77, '-') + "\r\n");
}

TEST_F(Prompts, FinplanRuleLines) {
    t.console.locate(2, 1);
    screenkit::screenRuleLine(finplan);
    // Four blanks, 68 line characters and eight blanks fill the 80 columns.
    EXPECT_EQ(t.console.rowText(2), "    " + std::string(68, '\xC4') + std::string(8, ' '));
    EXPECT_EQ(t.console.cursorRow(), 3);
    EXPECT_TRUE(t.backend.printerBytes.empty());

    screenkit::printerRuleLine(finplan);  // whatever printoutOn says
    EXPECT_EQ(t.backend.printerBytes, "    " + std::string(68, '-') + "\r\n");
}

TEST(IsYes, OnlyYInEitherCase) {
    for (const char* key : {"y", "Y"}) EXPECT_TRUE(screenkit::isYes(key)) << key;
    // The whole text has to be one y, so an empty key, a longer word or a leading blank does not
    // count.
    for (const char* key : {"", "\r", "n", "N", "yes", "YY", " Y", "\x1b"}) EXPECT_FALSE(screenkit::isYes(key)) << key;
}
