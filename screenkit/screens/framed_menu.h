// The framed menus and the pointer that picks an item.
#pragma once

#include <span>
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

// The pieces a program's menu screen is drawn with, in code page 437.
namespace box {
inline const std::string Vertical = "\xb3";
inline const std::string TopLeft = "\xda";
inline const std::string TopRight = "\xbf";
inline const std::string BottomLeft = "\xc0";
inline const std::string BottomRight = "\xd9";
inline const std::string TeeDown = "\xc2";
inline const std::string TeeUp = "\xc1";
}  // namespace box
// `count` cells of light shade, and of the box's horizontal line.
std::string menuShade(int count);
std::string menuRule(int count);
// A shaded row, then the title between `before` and `after` shade cells in a box of its own.
void drawMenuTitle(Console& console, int before, const std::string& title, int after);
// Each item row between a top and a bottom frame row.
void drawMenuItems(Console& console, const std::string& top, std::span<const std::string> items,
                   const std::string& bottom);
// Row 24 is full shade written without a line end, row 25 the entry line in cyan on red.
void drawMenuEntryLine(ProgramState& state, const std::string& text);

// Takes one digit within the menu's range, by typing it or by pointer and Enter.
std::string selectMenuChoice(ProgramState& state, const FramedMenu& menu);

// Redraws the number under the pointer in normal colours before a refused digit
// sends the user back to selectMenuChoice.
void clearMenuHighlight(ProgramState& state);

}  // namespace screenkit
