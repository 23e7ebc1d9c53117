#include "screenkit/screens/error_handler.h"

#include "screenkit/screens/prompts.h"

namespace screenkit {

void askPrintout(ProgramState& state, bool wantHeader) {
    Console& console = state.console;
    console.clearScreen();
    console.locate(4, 20);
    console.printLine(state.dialect.printoutQuestion);
    state.printoutOn = isYes(console.waitKey()) ? 1.0f : 0.0f;
    if (state.printoutOn == 1 && wantHeader) {
        console.locate(12, 5);
        state.reportHeader = console.inputLine("Type a header for your file or <ENTER> : ");
    }
    if (state.dialect.printoutClearsScreen) console.clearScreen();
}

// Files of the abandoned work close themselves as the unwinding passes their owners.

void askToCheckPrinter(ProgramState& state) {
    Console& console = state.console;
    console.clearScreen();
    console.locate(20, 20);
    console.inputField("Check your printer - no response <ENTER> ");
}

void abandonPrinting(ProgramState& state) {
    // Whatever reached the printer before it stopped answering is dropped as one job,
    // so the next report does not start in the middle of a broken one.
    try {
        state.console.printerEndJob();
    } catch (const ReturnToMainMenu&) {
        // The printer failed again while being let go; we are going back anyway.
    }
    state.console.setPrintWindow(1, 25);
    throw ReturnToMainMenu{};
}

void helpDocumentMissing(ProgramState& state) {
    state.console.inputField("              Data file is not in current directory. Press <ENTER> ");
    throw ReturnToMainMenu{};
}

void loadedFileMissing(ProgramState& state, std::string_view pressEnter) {
    Console& console = state.console;
    console.print("                This data file is not in current directory:  ");
    console.printLine(state.typedFileName);
    console.inputField(pressEnter);
    throw ReturnToMainMenu{};
}

void invalidFileName(ProgramState& state) {
    state.console.inputField("                Not a valid file name. <ENTER> ");
    throw ReturnToMainMenu{};
}

}  // namespace screenkit
