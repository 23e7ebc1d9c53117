#include "screenkit/screens/framed_menu.h"

#include <cmath>
#include <cstdio>

namespace screenkit {

namespace {

constexpr unsigned char Shade = 176;

std::string shade(int count) { return Console::repeatChar(count, Shade); }

// Box pieces in code page 437.
const std::string Vertical = "\xb3";
const std::string TopLeft = "\xda";
const std::string TopRight = "\xbf";
const std::string BottomLeft = "\xc0";
const std::string BottomRight = "\xd9";
const std::string TeeDown = "\xc2";
const std::string TeeUp = "\xc1";
std::string horizontal(int count) { return Console::repeatChar(count, 196); }

std::string titleBoxEdge(int before, int after, const std::string& left, const std::string& right) {
    return shade(before) + left + horizontal(35) + right + shade(after);
}

void drawTitle(Console& console, int before, const std::string& title, int after) {
    console.printLine(shade(80));
    console.printLine(titleBoxEdge(before, after, TopLeft, TopRight));
    console.printLine(shade(before) + title + shade(after));
    console.printLine(titleBoxEdge(before, after, BottomLeft, BottomRight));
}

// Row 24 is full shade written without a line end, row 25 the entry line in cyan on red.
void drawEntryLine(ProgramState& state, const std::string& text) {
    Console& console = state.console;
    console.locate(24, 1);
    console.print(shade(80));
    console.setColors(3, 4);
    console.locate(25, 1);
    console.print(text);
    state.useTextColors();
}

// The digit's text as the pointer shows it: a blank, then the digit.
std::string numberText(int shown) { return std::string(" ") + static_cast<char>('0' + shown); }

struct PointerCell {
    int row;
    int column;
};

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

FramedMenu fundbookMainMenu() { return {9, 5, 4, 4, 41, '9'}; }
FramedMenu finplanMainMenu() { return {10, 5, 5, 3, 42, '9'}; }
FramedMenu netWorthMenu() { return {6, 3, 4, 4, 42, '6'}; }

void drawFundbookMainMenu(ProgramState& state, int fundCount, int recordCount) {
    Console& console = state.console;
    state.useTextColors();
    console.locate(1, 1);
    drawTitle(console, 21, Vertical + "          FUND MANAGEMENT          " + Vertical, 22);
    console.printLine(shade(80));

    const std::string top = " " + TopLeft + horizontal(35) + TeeDown + horizontal(40) + TopRight;
    const std::string bottom = " " + BottomLeft + horizontal(35) + TeeUp + horizontal(40) + BottomRight;
    char counts[64];
    std::snprintf(counts, sizeof counts, "   Funds = %3d       Records =%4d      ", fundCount, recordCount);
    const std::string items[5] = {
        " \xb3  1 .. Load a File from Disk       \xb3   6 .. Save Current File to Disk       \xb3",
        " \xb3  2 .. Compute Current Value       \xb3   7 .. Sort Records                    \xb3",
        " \xb3  3 .. Display data from a Fund    \xb3   8 .. How to...                       \xb3",
        " \xb3  4 .. Add and Edit Fund Name      \xb3   0 .. End Program                     \xb3",
        " \xb3  5 .. Add and Edit Records        \xb3" + std::string(counts) + Vertical,
    };
    for (const std::string& item : items) {
        console.printLine(top);
        console.printLine(item);
        console.printLine(bottom);
    }
    for (int r = 21; r <= 23; ++r) console.printLine(shade(80));
    drawEntryLine(state, "  \x18 \x19 Enter:            Select the number of your choice           :Type number ");
}

std::string finplanMenuTopFrame() {
    return shade(1) + TopLeft + horizontal(36) + TeeDown + horizontal(39) + TopRight + shade(1);
}

std::string finplanMenuBottomFrame() {
    return shade(1) + BottomLeft + horizontal(36) + TeeUp + horizontal(39) + BottomRight + shade(1);
}

void drawFinplanMainMenu(ProgramState& state) {
    Console& console = state.console;
    state.useTextColors();
    console.locate(1, 1);
    drawTitle(console, 23, Vertical + "       FINANCIAL CALCULATIONS      " + Vertical, 20);
    console.printLine(shade(80));
    console.printLine(shade(80));

    const std::string items[5] = {
        "\xb0\xb3 1 .. Savings Growth Calculator     \xb3   6.. Mortgage Tables                 \xb3\xb0",
        "\xb0\xb3 2 .. Retirement Income Calculator  \xb3   7 .. Savings Growth Comparisons     \xb3\xb0",
        "\xb0\xb3 3 .. Find Annual Compound Growth   \xb3   8 .. How to...                      \xb3\xb0",
        "\xb0\xb3 4 .. Payments on a Loan            \xb3   9 .. Saving to build Capital        \xb3\xb0",
        "\xb0\xb3 5 .. Net Worth                     \xb3   0 .. End Program                    \xb3\xb0",
    };
    const std::string top = finplanMenuTopFrame();
    const std::string bottom = finplanMenuBottomFrame();
    for (const std::string& item : items) {
        console.printLine(top);
        console.printLine(item);
        console.printLine(bottom);
    }
    for (int r = 22; r <= 23; ++r) console.printLine(shade(80));
    drawEntryLine(state, "  \x18 \x19 Enter:            Select the number of your choice          :Type number  ");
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
            const int shown = p == last ? 0 : static_cast<int>(p);

            console.locate(oldRow, oldColumn);
            console.setColors(state.textColor);
            console.printLine(oldNumber);

            state.menuHighlightRow = cell.row;
            state.menuHighlightColumn = cell.column;
            state.menuHighlightNumber = numberText(shown);
            drawHighlight(state);
            key.clear();
        }
        if (key == "\r") key = state.menuHighlightNumber.substr(1);
        if (key.size() == 1 && key[0] >= '0' && key[0] <= menu.highestDigit) {
            console.setColors(state.textColor);
            return key;
        }
        if (!key.empty()) console.beep();
    }
}

void clearMenuHighlight(ProgramState& state) {
    if (state.menuHighlightRow == 0) return;
    Console& console = state.console;
    console.locate(state.menuHighlightRow, state.menuHighlightColumn);
    console.setColors(state.textColor);
    console.printLine(state.menuHighlightNumber);
}

}  // namespace screenkit
