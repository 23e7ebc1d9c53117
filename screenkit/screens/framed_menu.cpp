/*
 * Draws framed menus in code page 437 and runs the key loop that returns one digit. The pointer is
 * a position p from 1 to the menu's positions, which cellOf turns into a screen cell. The
 * highlighted cell's row, column and number text are kept in ProgramState, so the loop can repaint
 * the old cell after a move, and clearMenuHighlight can do so after selectMenuChoice has returned.
 */
#include "screenkit/screens/framed_menu.h"

#include <cmath>

namespace screenkit {

namespace {

constexpr unsigned char Shade = 176;

// The digit's text as the pointer shows it: a blank, then the digit.
std::string numberText(int shown) { return std::string(" ") + static_cast<char>('0' + shown); }

struct PointerCell {
    int row;
    int column;
};

// Positions stand three rows apart. With firstColumnCount 5 and rowOffset 2, position 5 is on row
// 17; position 6 gives 20 - 15 = 5, level with position 1 but in the second column.
PointerCell cellOf(const FramedMenu& menu, float p) {
    int row = static_cast<int>(std::lround(3.0f * p + static_cast<float>(menu.rowOffset)));
    if (p >= static_cast<float>(menu.firstColumnCount + 1))
        return {row - 3 * menu.firstColumnCount, menu.secondNumberColumn};
    return {row, menu.firstNumberColumn};
}

void drawHighlight(ProgramState& state) {
    Console& console = state.console;
    console.locate(state.menuHighlightRow, state.menuHighlightColumn);
    console.setColors(31);
    console.printLine(state.menuHighlightNumber);
    console.setColors(state.textColor);
}

}  // namespace

std::string menuShade(int count) { return Console::repeatChar(count, Shade); }

std::string menuRule(int count) { return Console::repeatChar(count, 196); }

namespace {
// An edge is 37 cells with its corners, so the title must bring its own side borders and fill 37
// cells too; before and after must add up to 43 for an 80-column row.
std::string titleBoxEdge(int before, int after, const std::string& left, const std::string& right) {
    return menuShade(before) + left + menuRule(35) + right + menuShade(after);
}
}  // namespace

void drawMenuTitle(Console& console, int before, const std::string& title, int after) {
    console.printLine(menuShade(80));
    console.printLine(titleBoxEdge(before, after, box::TopLeft, box::TopRight));
    console.printLine(menuShade(before) + title + menuShade(after));
    console.printLine(titleBoxEdge(before, after, box::BottomLeft, box::BottomRight));
}

void drawMenuItems(Console& console, const std::string& top, std::span<const std::string> items,
                   const std::string& bottom) {
    for (const std::string& item : items) {
        console.printLine(top);
        console.printLine(item);
        console.printLine(bottom);
    }
}

void drawMenuEntryLine(ProgramState& state, const std::string& text) {
    Console& console = state.console;
    console.locate(24, 1);
    console.print(menuShade(80));
    console.setColors(3, 4);
    console.locate(25, 1);
    console.print(text);
    state.useTextColors();
}

std::string selectMenuChoice(ProgramState& state, const FramedMenu& menu) {
    Console& console = state.console;
    float p = 1;
    PointerCell cell = cellOf(menu, p);
    state.menuHighlightRow = cell.row;
    state.menuHighlightColumn = cell.column;
    state.menuHighlightNumber = numberText(1);
    drawHighlight(state);

    for (;;) {
        std::string key = console.inkey();  // waits briefly when nothing is queued
        if (key.size() == 2) {
            const int oldRow = state.menuHighlightRow;
            const int oldColumn = state.menuHighlightColumn;
            const std::string oldNumber = state.menuHighlightNumber;
            const auto scan = static_cast<unsigned char>(key[1]);
            if (scan == 80)
                p += 1;
            else if (scan == 72)
                p -= 1;
            cell = cellOf(menu, p);
            const auto last = static_cast<float>(menu.positions);
            // Each end holds the pointer and beeps, even when a move has only just reached it.
            if (p <= 1) {
                p = 1;
                cell = cellOf(menu, p);
                console.beep();
            }
            if (p >= last) {
                p = last;
                cell = cellOf(menu, p);
                console.beep();
            }
            // The last position stands for digit 0: with 10 positions, p = 9 shows 9 and p = 10
            // shows 0.
            const int shown = p == last ? 0 : static_cast<int>(p);

            // The old cell is repainted first, from the copies taken before the state changes.
            console.locate(oldRow, oldColumn);
            console.setColors(state.textColor);
            console.printLine(oldNumber);

            state.menuHighlightRow = cell.row;
            state.menuHighlightColumn = cell.column;
            state.menuHighlightNumber = numberText(shown);
            drawHighlight(state);
            key.clear();
        }
        // Enter turns " 3" into "3", which then passes the same range check as a typed digit.
        if (key == "\r") key = state.menuHighlightNumber.substr(1);
        if (key.size() == 1 && key[0] >= '0' && key[0] <= menu.highestDigit) {
            console.setColors(state.textColor);
            return key;
        }
        if (!key.empty()) console.beep();
    }
}

void clearMenuHighlight(ProgramState& state) {
    // Row 0 means there is no highlight to repaint.
    if (state.menuHighlightRow == 0) return;
    Console& console = state.console;
    console.locate(state.menuHighlightRow, state.menuHighlightColumn);
    console.setColors(state.textColor);
    console.printLine(state.menuHighlightNumber);
}

}  // namespace screenkit
