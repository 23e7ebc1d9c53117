// The framed menus and the pointer that picks an item.
#pragma once

#include <string>

#include "screenkit/screens/program_state.h"

namespace screenkit {

struct FramedMenu {
    int positions;          // N
    int firstColumnCount;   // R
    int rowOffset;          // k: row of position p in the first column is 3p + k
    int firstNumberColumn;
    int secondNumberColumn;
    char highestDigit;      // '9' or '6'
};

FramedMenu fundbookMainMenu();
FramedMenu finplanMainMenu();
FramedMenu netWorthMenu();

// Draws the whole main menu screen of the program (fundbook shows its counts).
void drawFundbookMainMenu(ProgramState& state, int fundCount, int recordCount);
void drawFinplanMainMenu(ProgramState& state);

// The frame rows above and below each item row of finplan's menus (80 characters).
std::string finplanMenuTopFrame();
std::string finplanMenuBottomFrame();

// Takes one digit within the menu's range, by typing it or by pointer and Enter.
std::string selectMenuChoice(ProgramState& state, const FramedMenu& menu);

// Redraws the number under the pointer in normal colours before a refused digit
// sends the user back to selectMenuChoice.
void clearMenuHighlight(ProgramState& state);

}  // namespace screenkit
