// Bottom-row prompts, pauses, rule lines and the yes test.
#pragma once

#include <cstdint>
#include <string>

#include "screenkit/screens/program_state.h"

namespace screenkit {

void pressEnterToContinue(ProgramState& state);
// The same wait where the prompt stands otherwise than the dialect's usual one.
void pressEnterToContinue(ProgramState& state, const PressEnterPrompt& prompt);
void flashInstructionCarriedOut(ProgramState& state);   // fundbook
std::string askAnotherCalculation(ProgramState& state);  // finplan
std::string waitExampleStep(ProgramState& state);        // finplan; Down arrow is "N"
void pagePause(ProgramState& state, std::int16_t rowCounter, float rowOffset);
void reportRuleLine(ProgramState& state);   // fundbook
void screenRuleLine(ProgramState& state);   // finplan
void printerRuleLine(ProgramState& state);  // finplan
bool isYes(std::string_view key);

// Blanks row 25 from column 10 and prints the prompt there in cyan on red.
void showPrompt(ProgramState& state, int column, std::string_view text);

}  // namespace screenkit
