/*
 * Handles the bottom-row prompts, the waits for a key and the rule lines that the dialogs share.
 * The prompt functions switch to the prompt colours, print on row 25 and go back to the user's
 * colours through useTextColors. Rule lines go to the screen, to the printer by way of
 * sendToPrinter, or to both.
 */
#include "screenkit/screens/prompts.h"

#include <cmath>

#include "screenkit/screens/printout.h"

namespace screenkit {

namespace {

constexpr int PromptRow = 25;
constexpr int PromptBlankColumn = 10;
constexpr int PromptForeground = 3;  // cyan
constexpr int PromptBackground = 4;  // red
constexpr int FlashForeground = 31;  // bright white blinking
constexpr int FlashRepeats = 2000;
// Writing the flash 2000 times costs nothing on a terminal; this is what leaves it readable.
constexpr int FlashPauseMs = 1000;
constexpr unsigned char BoxHorizontal = 196;

// Blanks the prompt row from column 10 and leaves the prompt colours in force.
void blankPromptRow(ProgramState& state) {
    state.console.locate(PromptRow, PromptBlankColumn);
    // The blanks are printed before the colours change, so the cleared strip keeps the colours in
    // force at the call and only the prompt text gets the prompt background.
    state.console.print(state.promptBlank);
    state.console.setColors(PromptForeground, PromptBackground);
}

std::string upperCased(std::string key) {
    // Only a single letter from a to z changes; empty and two-character keys pass through as they
    // are.
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    return key;
}

}  // namespace

void showPrompt(ProgramState& state, int column, std::string_view text) {
    blankPromptRow(state);
    state.console.locate(PromptRow, column);
    state.console.print(text);
    state.useTextColors();
}

void pressEnterToContinue(ProgramState& state) { pressEnterToContinue(state, state.dialect.pressEnter); }

void pressEnterToContinue(ProgramState& state, const PressEnterPrompt& prompt) {
    if (prompt.blanksRowFirst)
        blankPromptRow(state);
    else
        state.console.setColors(PromptForeground, PromptBackground);
    state.console.locate(PromptRow, prompt.column);
    state.console.print(" Press <ENTER> to Continue ");
    state.console.waitKey();
    state.useTextColors();
    if (prompt.clearsAfter) state.console.clearScreen();
}

void flashInstructionCarriedOut(ProgramState& state) {
    Console& console = state.console;
    console.locate(PromptRow, PromptBlankColumn);
    console.print(state.promptBlank);
    console.setColors(FlashForeground, PromptBackground);
    for (int i = 0; i < FlashRepeats; ++i) {
        console.locate(PromptRow, 30);
        console.print(" Instruction carried out. ");
    }
    console.pause(FlashPauseMs);
    state.useTextColors();
}

std::string askAnotherCalculation(ProgramState& state) {
    showPrompt(state, 13, " Do you wish to do another calculation. Y)es or <ENTER> ");
    return upperCased(state.console.waitKey());
}

std::string waitExampleStep(ProgramState& state) {
    for (;;) {
        std::string key = state.console.inkey();
        // Down arrow arrives as two characters, a zero and then 80, and is turned into "N" so that
        // callers need only one test. An empty key means none was waiting, and the loop polls
        // again.
        if (key.size() == 2 && key[0] == '\0' && key[1] == 80) key = "N";
        key = upperCased(key);
        if (!key.empty()) {
            state.exampleKey = key;
            return key;
        }
    }
}

void pagePause(ProgramState& state, std::int16_t rowCounter, float rowOffset) {
    // Pauses when the sum is a multiple of 15: row 28 with offset 2 gives 30 / 15 = 2 and waits,
    // row 29 gives 2.07 and does not. A sum of zero waits too.
    const float page = (static_cast<float>(rowCounter) + rowOffset) / 15.0f;
    if (page == std::floor(page)) pressEnterToContinue(state);
}

void reportRuleLine(ProgramState& state) {
    Console& console = state.console;
    console.tabTo(2);
    console.printLine(Console::repeatChar(77, BoxHorizontal));
    // The printer gets its own rule made of hyphens, at the same column and width, and only while
    // the printout is on.
    if (state.printoutOn == 1) sendToPrinter(console, {reportRulePrintout()});
}

void screenRuleLine(ProgramState& state) {
    state.console.tabTo(5);
    state.console.printLine(Console::repeatChar(68, BoxHorizontal));
}

// Unlike reportRuleLine this does not look at printoutOn, so the caller must decide whether to
// print.
void printerRuleLine(ProgramState& state) { sendToPrinter(state.console, {printerRulePrintout()}); }

bool isYes(std::string_view key) { return key == "Y" || key == "y"; }

}  // namespace screenkit
