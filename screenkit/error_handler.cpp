/*
 * Asks the printout question and turns an error number, a place and a menu choice into a message
 * on the console. errorHandler picks the running program's handler, which either returns, so that
 * the caller goes on, or ends by throwing ReturnToMainMenu, mostly from a helper that first shows
 * a message and reads a reply. Only the file listing cases return; a combination that no test
 * matches goes back to the menu without a message.
 */
#include "screenkit/error_handler.h"

#include "screenkit/prompts.h"

namespace screenkit {

void askPrintout(ProgramState& state, bool wantHeader) {
    Console& console = state.console;
    console.clearScreen();
    console.locate(4, 20);
    console.printLine(state.isFundbook() ? "Do you want a printout Y)es or <ENTER>  "
                                         : "Do you want a printout Y)es or <ENTER> ");
    // One key decides, without <ENTER>, and whatever isYes does not accept counts as no. A no
    // leaves reportHeader as it was.
    state.printoutOn = isYes(console.waitKey()) ? 1.0f : 0.0f;
    if (state.printoutOn == 1 && wantHeader) {
        console.locate(12, 5);
        state.reportHeader = console.inputLine("Type a header for your file or <ENTER> : ");
    }
    if (state.isFundbook()) console.clearScreen();
}

namespace {

// Whatever reached the printer before it stopped answering is dropped as one job,
// so the next report does not start in the middle of a broken one.
void dropPrinterJob(ProgramState& state) {
    try {
        state.console.printerEndJob();
    } catch (const ReturnToMainMenu&) {
        // The printer failed again while being let go; we are going back anyway.
    }
}

[[noreturn]] void printerNotAnswering(ProgramState& state) {
    Console& console = state.console;
    console.clearScreen();
    console.locate(20, 20);
    console.inputField("Check your printer - no response <ENTER> ");
    if (!state.isFundbook()) console.clearScreen();
    // dropPrinterJob swallows a second printer failure, so the print window is still set to rows 1
    // to 25 before the throw.
    dropPrinterJob(state);
    console.setPrintWindow(1, 25);
    throw ReturnToMainMenu{};
}

[[noreturn]] void helpDocumentMissing(ProgramState& state) {
    state.console.inputField("              Data file is not in current directory. Press <ENTER> ");
    throw ReturnToMainMenu{};
}

// typedFileName must still hold the name the user gave, as it completes the sentence on the
// screen.
[[noreturn]] void loadedFileMissing(ProgramState& state, const char* pressEnter) {
    Console& console = state.console;
    console.print("                This data file is not in current directory:  ");
    console.printLine(state.typedFileName);
    console.inputField(pressEnter);
    throw ReturnToMainMenu{};
}

[[noreturn]] void invalidFileName(ProgramState& state) {
    state.console.inputField("                Not a valid file name. <ENTER> ");
    throw ReturnToMainMenu{};
}

// The order of the tests decides. The load places with menu choice 1 come before the printer test,
// so they win whatever the error number. With choice 6 and no printer fault, SaveListing prints
// its line and returns, while Save throws through invalidFileName.
void fundbookHandler(ProgramState& state, int errorNumber, ErrorPlace place, float menuChoice) {
    Console& console = state.console;
    console.newLine();
    console.newLine();
    if (place == ErrorPlace::LoadListing && menuChoice == 1) {
        console.printLine("      No data file/s with .FLD extension in current directory. ");
        return;
    }
    if (place == ErrorPlace::Load && menuChoice == 1)
        loadedFileMissing(state, "                        Press <ENTER> to continue ");
    if (errorNumber == ErrorDeviceFault) printerNotAnswering(state);
    if (place == ErrorPlace::SaveListing && menuChoice == 6) {
        console.printLine("       No data file/s with .FLD extension in current directory  ");
        return;
    }
    if (place == ErrorPlace::Save && menuChoice == 6) invalidFileName(state);
    if (place == ErrorPlace::HelpDocument) helpDocumentMissing(state);
    throw ReturnToMainMenu{};
}

// Here the printer test comes first and wins over every place. A missing help document gets one
// blank line above its message, the file cases two. Saving is menu choice 4.
void finplanHandler(ProgramState& state, int errorNumber, ErrorPlace place, float menuChoice) {
    Console& console = state.console;
    if (errorNumber == ErrorDeviceFault) printerNotAnswering(state);
    if (place == ErrorPlace::HelpDocument) {
        console.newLine();
        helpDocumentMissing(state);
    }
    console.newLine();
    console.newLine();
    if (place == ErrorPlace::LoadListing && menuChoice == 1) {
        console.printLine("      No data file/s with .BAL extension in current directory. ");
        return;
    }
    if (place == ErrorPlace::Load && menuChoice == 1)
        loadedFileMissing(state, "                          Press <ENTER> to continue ");
    if (place == ErrorPlace::SaveListing && menuChoice == 4) {
        console.printLine("       No data file/s with .BAL extension in current directory  ");
        return;
    }
    if (place == ErrorPlace::Save && menuChoice == 4) invalidFileName(state);
    throw ReturnToMainMenu{};
}

}  // namespace

void errorHandler(ProgramState& state, int errorNumber, ErrorPlace place, float menuChoice) {
    // Files of the abandoned work close themselves as the unwinding passes their owners.
    if (state.isFundbook())
        fundbookHandler(state, errorNumber, place, menuChoice);
    else
        finplanHandler(state, errorNumber, place, menuChoice);
}

}  // namespace screenkit
