// The shared screens draw what the dialect they are given says, not what either
// program happens to use: a dialect unlike both shows it.
#include "screenkit/screens/dialect.h"

#include <gtest/gtest.h>

#include <string>

#include "screenkit/screens/error_handler.h"
#include "screenkit/screens/file_dialogs.h"
#include "screenkit/screens/help_menu.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/screens/prompts.h"
#include "screenkit/screens/title_screen.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

using screenkit::ErrorPlace;
using screenkit::ProgramState;
using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

namespace {

// Writes what it was handed where the cursor stands and lets the dialog go on.
void reportingHandler(ProgramState& state, int errorNumber, ErrorPlace place, float menuChoice) {
    // menuChoice is a float; without the cast std::to_string would print 7.000000 instead of 7.
    state.console.printLine("handled " + std::to_string(errorNumber) + " at " +
                            std::to_string(static_cast<int>(place)) + " after " +
                            std::to_string(static_cast<int>(menuChoice)));
}

// Designated initialisers have to follow the order in which Dialect declares its members. The
// expected rows below have these numbers worked into them, so changing a value here means changing
// those as well.
screenkit::Dialect otherDialect() {
    return {
        .promptBlankWidth = 40,
        .pressEnter = {.column = 33, .blanksRowFirst = true, .clearsAfter = false},
        .titlePressEnter = {.column = 5, .blanksRowFirst = false, .clearsAfter = true},
        .entryEraseWidth = 3,
        .entryTakesMinus = true,
        .printoutQuestion = "Print it? ",
        .printoutClearsScreen = false,
        .helpMenuClearsScreen = true,
        .helpRuleColumn = 10,
        .helpRuleWidth = 20,
        .textColorPrompt = " Text colour? ",
        .fileNameRequestIndent = 3,
        .errorHandler = reportingHandler,
    };
}

// t stands before state because state is built on t.console and members are constructed in
// declaration order.
struct OtherDialect : testing_support::InTempFolder {
    ScriptedConsole t;
    ProgramState state{t.console, otherDialect()};

    // Fills all 80 cells, so that a cell the prompt blanked can be told from one it left alone.
    void fillRow25() {
        t.console.locate(25, 1);
        t.console.print(std::string(80, 'x'));
    }
};

TEST_F(OtherDialect, PressEnterTakesItsBlanksAndColumn) {
    state.useTextColors();
    fillRow25();
    t.backend.type("q");
    screenkit::pressEnterToContinue(state);
    // The 40 blanks from column 10 end at 49, under the text, which takes 27 cells from column 33:
    // 9 + 23 + 27 + 21 = 80.
    EXPECT_EQ(t.row(25), std::string(9, 'x') + std::string(23, ' ') + " Press <ENTER> to Continue " +
                             std::string(21, 'x'));
    EXPECT_EQ(colorsAt(t.console, 25, 33), (Colors{3, 4}));
    EXPECT_EQ(t.backend.keysLeft(), 0u);
}

TEST_F(OtherDialect, TitleWaitsWhereTheDialectSaysAndClearsAfter) {
    state.useTextColors();
    // No key is typed, so the script runs out at the wait and the title stays on screen to be read
    // before any clearing.
    EXPECT_THROW(screenkit::titleScreen(state), screenkit::ScriptExhausted);
    // Written over the shading, which is not blanked first.
    EXPECT_EQ(t.text(25, 1, 31), "░░░░ Press <ENTER> to Continue ");
    // Column 4 is the last shaded cell and column 5 the prompt's leading blank, so the colours
    // must change exactly between them.
    EXPECT_EQ(colorsAt(t.console, 25, 4), (Colors{0, 3}));
    EXPECT_EQ(colorsAt(t.console, 25, 5), (Colors{3, 4}));

    t.backend.type("q");
    screenkit::titleScreen(state);
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(trimRight(t.row(r)), "") << r;
}

TEST_F(OtherDialect, EntryFieldTakesAMinusAndErasesItsWidth) {
    state.useTextColors();
    t.console.locate(5, 20);
    // The digits fill columns 20 to 24. Backspace drops the whole entry and blanks 20 to 22, then
    // -7 lands on 20 and 21. The 4 and 5 stay visible at 23 and 24 but no longer count.
    t.backend.type("12345\b-7\r");
    EXPECT_EQ(screenkit::readNumberField(state), -7.0f);
    EXPECT_EQ(t.text(5, 20, 6), "-7 45 ");  // Backspace blanked three cells only
}

TEST_F(OtherDialect, PrintoutQuestionAndHelpMenuUseItsTexts) {
    t.backend.type("y");
    screenkit::askPrintout(state, false);
    EXPECT_EQ(trimRight(t.row(4)), std::string(19, ' ') + "Print it?");
    EXPECT_EQ(state.printoutOn, 1.0f);

    EXPECT_THROW(screenkit::helpMenu(state), screenkit::ScriptExhausted);
    EXPECT_EQ(trimRight(t.row(4)), "");  // the help menu cleared the screen first
    // The rule starts at column 10, after nine blanks. Its character takes several bytes, so it is
    // appended in a loop instead of by a count and a char.
    std::string rule(9, ' ');
    for (int i = 0; i < 20; ++i) rule += "─";
    EXPECT_EQ(trimRight(t.row(13)), rule);
    EXPECT_EQ(t.backend.printerBytes, "");

    t.backend.type("1");
    EXPECT_THROW(screenkit::colorDialog(state), screenkit::ScriptExhausted);
    EXPECT_EQ(t.text(25, 15, 14), " Text colour? ");
}

TEST_F(OtherDialect, ErrorsReachItsHandlerWithPlaceAndChoice) {
    // An empty folder: the listing raises "file not found" and the handler lets the dialog go on.
    state.menuChoice = 7;
    t.backend.type("\r");
    screenkit::saveDataFileDialog(state, screenkit::DataFileKind{".DAT", 1, 7, nullptr, nullptr});
    // The 3 is the numeric value of the place, so reordering ErrorPlace would change this text.
    EXPECT_EQ(trimRight(t.row(7)), "handled 53 at 3 after 7");
    EXPECT_EQ(trimRight(t.row(9)), "   Type a new or existing name for data file (max. 8 letters).");
    EXPECT_EQ(trimRight(t.row(10)), "   With no extension and no punctuation or <ENTER> ?");
    EXPECT_EQ(state.errorPlace, ErrorPlace::Elsewhere);
}

}  // namespace
