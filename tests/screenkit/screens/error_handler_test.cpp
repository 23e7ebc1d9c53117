/*
 * Checks the printout question and the error handler under both program dialects, by typing
 * scripted keys and reading the rows, the cursor and the keys left over. Each test builds a new
 * Session, sets what a dialog would have set, and calls askPrintout, raiseError or a printer call
 * of the console that leads to the handler. The handler either returns, so that the dialog goes
 * on, or throws ReturnToMainMenu. A script that runs dry throws ScriptExhausted, which some tests
 * use to stop at an open prompt and look at the screen.
 */
#include "screenkit/screens/error_handler.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/program_dialects.h"
#include "support/scripted.h"

using screenkit::ErrorPlace;
using testing_support::Program;
using screenkit::ProgramState;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

namespace {

// Members are constructed in declaration order whatever the initialiser list says, so t has to
// stay above state, which is built on its console.
struct Session {
    explicit Session(Program program) : state(t.console, program) { state.useTextColors(); }
    ScriptedConsole t;
    ProgramState state;
};

// ---- printout question ----

struct PrintoutCase {
    const char* name;
    Program program;
    std::string key;
    // The value expected after the answer, 0 or 1; the test derives its starting value from it.
    float printoutOn;
};
// Shown by its name, in test names and failures alike.
void PrintTo(const PrintoutCase& c, std::ostream* out) { *out << c.name; }

// The plain tests below share this suite name. The parameterised ones run as
// Keys/PrintoutQuestion, so the two groups stay apart in the results.
class PrintoutQuestion : public ::testing::TestWithParam<PrintoutCase> {};

// GoogleTest accepts letters, digits and underscores in these names and wants each one unique
// within the suite, which binds the name column of the table.
std::string printoutCaseName(const ::testing::TestParamInfo<PrintoutCase>& tested) { return tested.param.name; }

TEST_P(PrintoutQuestion, OnlyYesTurnsPrintingOn) {
    const PrintoutCase& c = GetParam();
    Session run(c.program);
    // Starts from the opposite of the expected value, so an answer that leaves the setting alone
    // fails: Enter expects 0 and therefore begins at 1.
    run.state.printoutOn = c.printoutOn == 1 ? 0.0f : 1.0f;
    run.t.backend.type(c.key);
    screenkit::askPrintout(run.state, false);
    EXPECT_EQ(run.state.printoutOn, c.printoutOn);
    // The answer is a single key without Enter; a question that waited for a whole line would run
    // out of script.
    EXPECT_EQ(run.t.backend.keysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, PrintoutQuestion,
                         ::testing::Values(PrintoutCase{"FundbookLowerY", Program::Fundbook, "y", 1},
                                           PrintoutCase{"FundbookUpperY", Program::Fundbook, "Y", 1},
                                           PrintoutCase{"FundbookEnter", Program::Fundbook, "\r", 0},
                                           PrintoutCase{"FundbookN", Program::Fundbook, "n", 0},
                                           PrintoutCase{"FinplanLowerY", Program::Finplan, "y", 1},
                                           PrintoutCase{"FinplanEscape", Program::Finplan, "\x1b", 0},
                                           PrintoutCase{"FinplanOtherLetter", Program::Finplan, "x", 0}),
                         printoutCaseName);

TEST(PrintoutQuestion, FundbookAsksAtRow4AndTheHeaderAtRow12Column5) {
    Session run(Program::Fundbook);
    run.t.backend.type("y");
    // The y answers the question and nothing is left for the header, so the exception leaves both
    // prompts on screen.
    EXPECT_THROW(screenkit::askPrintout(run.state, true), screenkit::ScriptExhausted);
    EXPECT_EQ(trimRight(run.t.row(4)), std::string(19, ' ') + "Do you want a printout Y)es or <ENTER>");
    EXPECT_EQ(trimRight(run.t.row(12)), "    Type a header for your file or <ENTER> :");
    EXPECT_EQ(run.t.console.cursorRow(), 12);
    // The prompt is 41 characters long with its closing blank and starts at column 5, so the
    // cursor waits at column 46.
    EXPECT_EQ(run.t.console.cursorColumn(), 5 + static_cast<int>(std::string("Type a header for your file or <ENTER> : ").size()));
}

TEST(PrintoutQuestion, FundbookKeepsTheHeaderAndClearsTheScreen) {
    Session run(Program::Fundbook);
    // The y is taken as a key by itself. All that follows up to Enter is the header, with its
    // comma and its outer blanks kept.
    run.t.backend.type("y  Smith, family funds \r");
    screenkit::askPrintout(run.state, true);
    EXPECT_EQ(run.state.reportHeader, "  Smith, family funds ");
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(trimRight(run.t.row(r)), "") << r;
}

TEST(PrintoutQuestion, NoHeaderWhenNotWantedOrPrintingOff) {
    for (const char* keys : {"y", "\r"}) {
        Session run(Program::Fundbook);
        run.state.reportHeader = "old";
        run.t.backend.type(keys);
        // The first round says yes with no header wanted, the second wants a header but refuses
        // printing. Either way a header prompt would find no keys and throw.
        screenkit::askPrintout(run.state, std::string(keys) == "\r");
        EXPECT_EQ(run.state.reportHeader, "old") << keys;
        EXPECT_EQ(run.t.backend.keysLeft(), 0u);
    }
}

TEST(PrintoutQuestion, FinplanLeavesTheQuestionOnScreen) {
    Session run(Program::Finplan);
    run.t.backend.type("y Statement\r");
    screenkit::askPrintout(run.state, true);
    EXPECT_EQ(run.state.reportHeader, " Statement");
    EXPECT_EQ(trimRight(run.t.row(4)), std::string(19, ' ') + "Do you want a printout Y)es or <ENTER>");
    // Two blanks follow the colon: one belongs to the prompt, the other was typed as part of the
    // header.
    EXPECT_EQ(trimRight(run.t.row(12)), "    Type a header for your file or <ENTER> :  Statement");
}

// ---- error handler ----

struct HandlerCase {
    const char* name;
    Program program;
    int errorNumber;
    ErrorPlace place;
    // The handler weighs this together with the place: the same error at the same place can show a
    // message for one choice and be silent for another.
    float menuChoice;
    bool goesOn;  // false: back to the main menu
    // Silent cases give 0, which matches no row, so the blank check then covers all 25 rows.
    int messageRow;  // the handler starts at row 5
    std::string message;  // trimmed row text; "" when no message
};
// Shown by its name, in test names and failures alike.
void PrintTo(const HandlerCase& c, std::ostream* out) { *out << c.name; }

class ErrorHandler : public ::testing::TestWithParam<HandlerCase> {};

std::string handlerCaseName(const ::testing::TestParamInfo<HandlerCase>& tested) { return tested.param.name; }

TEST_P(ErrorHandler, ShowsItsMessageAndTakesItsWay) {
    const HandlerCase& c = GetParam();
    Session run(c.program);
    run.state.typedFileName = "nofile";
    run.state.errorPlace = c.place;
    run.state.menuChoice = c.menuChoice;
    run.t.console.locate(5, 1);
    // Enter is supplied in every case, so that a path which reads nothing leaves it behind to be
    // counted below.
    run.t.backend.type("\r");

    if (c.goesOn) {
        EXPECT_NO_THROW(screenkit::raiseError(run.state, c.errorNumber));
        // A case that goes on must leave the cursor at the start of the next row, where the dialog
        // continues: message on row 7, cursor on row 8.
        EXPECT_EQ(run.t.console.cursorRow(), c.messageRow + 1);
        EXPECT_EQ(run.t.console.cursorColumn(), 1);
    } else {
        EXPECT_THROW(screenkit::raiseError(run.state, c.errorNumber), screenkit::ReturnToMainMenu);
    }
    if (!c.message.empty()) {
        EXPECT_EQ(trimRight(run.t.row(c.messageRow)), c.message) << run.t.dump();
    }
    // Only the prompts read a line; otherwise the key stays for the dialog that goes on.
    const bool prompts = c.message.find("<ENTER>") != std::string::npos || c.place == ErrorPlace::Load;
    // The load message has no <ENTER> in its own text because its prompt stands on the row below,
    // hence the second condition above.
    EXPECT_EQ(run.t.backend.keysLeft(), prompts ? 0u : 1u);
    for (int r = 1; r <= 25; ++r) {
        if (r == c.messageRow || (r == c.messageRow + 1 && c.place == ErrorPlace::Load)) continue;
        EXPECT_EQ(trimRight(run.t.row(r)), "") << "row " << r << "\n" << run.t.dump();
    }
    // The mark has to be taken off on both ways out, the return and the exception.
    EXPECT_FALSE(run.state.inErrorHandler);
}

// The listing messages for loading end in a full stop. Those for saving, written out in the table,
// have none and are indented one blank more, so they cannot share a constant.
const std::string FundbookNoFile = "      No data file/s with .FLD extension in current directory.";
const std::string FinplanNoFile = "      No data file/s with .BAL extension in current directory.";
const std::string NotInDirectory = "                This data file is not in current directory:  nofile";
const std::string NotValid = "                Not a valid file name. <ENTER> ?";
const std::string HelpMissing = "              Data file is not in current directory. Press <ENTER> ?";

// From row 5 the messages land on row 7, except the finplan help document one on row 6. Fundbook's
// load listing speaks for choice 1 and is silent for 6; finplan's save error speaks for 4 and is
// silent for 6.
INSTANTIATE_TEST_SUITE_P(
    Paths, ErrorHandler,
    ::testing::Values(
        HandlerCase{"FundbookLoadListingGoesOn", Program::Fundbook, 53, ErrorPlace::LoadListing, 1, true, 7,
                    FundbookNoFile},
        HandlerCase{"FundbookLoadBack", Program::Fundbook, 53, ErrorPlace::Load, 1, false, 7, NotInDirectory},
        HandlerCase{"FundbookSaveListingGoesOn", Program::Fundbook, 53, ErrorPlace::SaveListing, 6, true, 7,
                    "       No data file/s with .FLD extension in current directory"},
        HandlerCase{"FundbookSaveBack", Program::Fundbook, 64, ErrorPlace::Save, 6, false, 7, NotValid},
        HandlerCase{"FundbookHelpDocumentBack", Program::Fundbook, 53, ErrorPlace::HelpDocument, 8, false, 7,
                    HelpMissing},
        HandlerCase{"FundbookOverflowSilent", Program::Fundbook, 6, ErrorPlace::Elsewhere, 2, false, 0, ""},
        HandlerCase{"FundbookListingOfOtherItemSilent", Program::Fundbook, 53, ErrorPlace::LoadListing, 6, false, 0,
                    ""},
        HandlerCase{"FinplanHelpDocumentOneEmptyLine", Program::Finplan, 53, ErrorPlace::HelpDocument, 1, false, 6,
                    HelpMissing},
        HandlerCase{"FinplanLoadListingGoesOn", Program::Finplan, 53, ErrorPlace::LoadListing, 1, true, 7,
                    FinplanNoFile},
        HandlerCase{"FinplanLoadBack", Program::Finplan, 53, ErrorPlace::Load, 1, false, 7, NotInDirectory},
        HandlerCase{"FinplanSaveListingGoesOn", Program::Finplan, 53, ErrorPlace::SaveListing, 4, true, 7,
                    "       No data file/s with .BAL extension in current directory"},
        HandlerCase{"FinplanSaveBack", Program::Finplan, 64, ErrorPlace::Save, 4, false, 7, NotValid},
        HandlerCase{"FinplanSaveUnderSixSilent", Program::Finplan, 64, ErrorPlace::Save, 6, false, 0, ""},
        HandlerCase{"FinplanOverflowSilent", Program::Finplan, 6, ErrorPlace::Elsewhere, 3, false, 0, ""}),
    handlerCaseName);

TEST(ErrorHandler, LoadPromptsForEnterUnderTheName) {
    // The two dialects differ here in the indent alone, 24 blanks against 26.
    struct {
        Program program;
        std::string prompt;
    } cases[] = {{Program::Fundbook, std::string(24, ' ') + "Press <ENTER> to continue ?"},
                 {Program::Finplan, std::string(26, ' ') + "Press <ENTER> to continue ?"}};
    for (const auto& c : cases) {
        Session run(c.program);
        run.state.typedFileName = "MYFILE";
        run.state.errorPlace = ErrorPlace::Load;
        run.state.menuChoice = 1;
        run.t.console.locate(5, 1);
        run.t.backend.type("anything\r");  // what is typed at a prompt is ignored
        EXPECT_THROW(screenkit::raiseError(run.state, screenkit::ErrorFileNotFound), screenkit::ReturnToMainMenu);
        EXPECT_EQ(trimRight(run.t.row(7)), std::string(16, ' ') + "This data file is not in current directory:  MYFILE");
        // The typed line is echoed behind the prompt even though its content does not matter.
        EXPECT_EQ(trimRight(run.t.row(8)), c.prompt + " anything");
    }
}

TEST(ErrorHandler, PrinterFailureClearsAndAsksAtRow20) {
    for (Program program : {Program::Fundbook, Program::Finplan}) {
        Session run(program);
        run.t.console.printLine("report line");
        // Stands for a report in progress: the message has to reach row 20 of the screen although
        // a print window is set.
        run.t.console.setPrintWindow(6, 22);
        run.state.errorPlace = ErrorPlace::Elsewhere;
        EXPECT_THROW(screenkit::raiseError(run.state, screenkit::ErrorDeviceFault), screenkit::ScriptExhausted);
        EXPECT_EQ(trimRight(run.t.row(20)), std::string(19, ' ') + "Check your printer - no response <ENTER> ?");
        // Here the handler is left by an exception that is not its own, and the mark must still be
        // taken off.
        EXPECT_FALSE(run.state.inErrorHandler);
    }
}

// These places and choices have messages or silent ways of their own for other errors; a device
// fault must go past all of them to the printer message.
TEST(ErrorHandler, PrinterFailureWinsOverPlaceAndResetsTheWindow) {
    struct {
        Program program;
        ErrorPlace place;
        float menuChoice;
        bool screenCleared;  // finplan clears again after Enter
    } cases[] = {{Program::Fundbook, ErrorPlace::HelpDocument, 8, false},
                 {Program::Fundbook, ErrorPlace::Save, 2, false},
                 {Program::Finplan, ErrorPlace::HelpDocument, 8, true},
                 {Program::Finplan, ErrorPlace::LoadListing, 1, true}};
    for (const auto& c : cases) {
        Session run(c.program);
        run.state.errorPlace = c.place;
        run.state.menuChoice = c.menuChoice;
        // With the bottom at 24 the last row lies outside the window. The handler has to set it
        // back to 1 to 25 before the menu draws.
        run.t.console.setPrintWindow(1, 24);
        run.t.backend.type("\r");
        EXPECT_THROW(screenkit::raiseError(run.state, screenkit::ErrorDeviceFault), screenkit::ReturnToMainMenu);
        // Compares two truth values: row 20 must be empty exactly for the cases that clear after
        // Enter, and still hold the message for the others.
        EXPECT_EQ(trimRight(run.t.row(20)).empty(), c.screenCleared);
        EXPECT_EQ(run.t.console.windowTop(), 1);
        EXPECT_EQ(run.t.console.windowBottom(), 25);
        EXPECT_EQ(run.t.backend.printerJobs, 1);  // the broken job is let go
    }
}

TEST(ErrorHandler, FailingPrinterDuringAReportReachesTheHandler) {
    Session run(Program::Fundbook);
    run.t.backend.printerFailsAfterWrites = 2;  // text and line end of the first line
    run.t.backend.type("\r");
    run.t.console.printerPrintLine("first");
    // The first line used up both good writes, so this one fails at its text. The handler runs
    // inside the printer call, and its exception passes out through that call to the code printing
    // the report.
    EXPECT_THROW(run.t.console.printerPrintLine("second"), screenkit::ReturnToMainMenu);
    EXPECT_EQ(trimRight(run.t.row(20)), std::string(19, ' ') + "Check your printer - no response <ENTER> ?");
    // The next error is handled afresh: the handler is not left marked as running.
    run.state.errorPlace = ErrorPlace::LoadListing;
    run.state.menuChoice = 1;
    EXPECT_NO_THROW(screenkit::raiseError(run.state, screenkit::ErrorFileNotFound));
}

TEST(ErrorHandler, PrinterFailingAgainWhileLetGoStillReturnsToTheMenu) {
    Session run(Program::Finplan);
    // Unlike a failure after a count, this one persists, so ending the broken job fails too. With
    // one Enter in the script, a second round of the handler would run out of keys instead of
    // reaching the menu.
    run.t.backend.printerFails = true;
    run.t.backend.type("\r");
    EXPECT_THROW(run.t.console.printerPrint("x"), screenkit::ReturnToMainMenu);
    EXPECT_EQ(run.t.console.windowBottom(), 25);
    EXPECT_EQ(run.t.backend.keysLeft(), 0u);
}

}  // namespace
