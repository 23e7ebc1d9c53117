/*
 * Turns a Screen into terminal escape sequences, sending only the cells that differ from the copy
 * in shown_. For each such cell encode appends a move, the attributes and the character, and the
 * helpers leave out whatever the terminal already has. What is known of the terminal carries over
 * between calls, so all output must reach it complete and in order. While valid_ is false, the
 * next call clears the screen and redraws it whole.
 */
#include "screenkit/frame_encoder.h"

#include <array>

#include "screenkit/cp437.h"

namespace screenkit {

namespace {
// The terminal's colour order differs from the palette's: ANSI 1 is red, palette 1 is blue.
constexpr std::array<int, 8> AnsiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

void appendNumber(std::string& out, int n) { out += std::to_string(n); }
}  // namespace

// Colours 8 to 15 use the bright codes from 90: 4 gives 31, and 12 gives 90 + 1 = 91.
int ansiForeground(int paletteColor) {
    const int c = paletteColor & 15;
    return (c < 8 ? 30 : 90) + AnsiOrder[static_cast<std::size_t>(c & 7)];
}

// The mask drops the brightness bit, so 4 and 12 both give 41.
int ansiBackground(int paletteColor) { return 40 + AnsiOrder[static_cast<std::size_t>(paletteColor & 7)]; }

// Rows and columns count from 1, so 0 matches no cell and forces an absolute move.
void FrameEncoder::forgetTerminalState() {
    attributesKnown_ = false;
    terminalRow_ = 0;
    terminalColumn_ = 0;
}

void FrameEncoder::moveTo(int row, int column, std::string& out) {
    if (row == terminalRow_ && column == terminalColumn_) return;
    // From column 5 to 9 this sends a step of 4; a step of 1 needs no number.
    if (row == terminalRow_ && column > terminalColumn_ && terminalColumn_ != 0) {
        out += "\x1b[";
        if (column - terminalColumn_ > 1) appendNumber(out, column - terminalColumn_);
        out += 'C';
    } else {
        out += "\x1b[";
        appendNumber(out, row);
        out += ';';
        appendNumber(out, column);
        out += 'H';
    }
    terminalRow_ = row;
    terminalColumn_ = column;
}

void FrameEncoder::setAttributes(const Cell& cell, std::string& out) {
    if (attributesKnown_ && cell.fg == attributes_.fg && cell.bg == attributes_.bg && cell.blink == attributes_.blink)
        return;
    out += "\x1b[";
    if (!attributesKnown_) {
        out += "0;";
        appendNumber(out, ansiForeground(cell.fg));
        out += ';';
        appendNumber(out, ansiBackground(cell.bg));
        if (cell.blink) out += ";5";
    } else {
        // The early return above ensures at least one part: an empty list would reset all
        // attributes.
        bool first = true;
        auto part = [&](int n) {
            if (!first) out += ';';
            appendNumber(out, n);
            first = false;
        };
        if (cell.fg != attributes_.fg) part(ansiForeground(cell.fg));
        if (cell.bg != attributes_.bg) part(ansiBackground(cell.bg));
        if (cell.blink != attributes_.blink) part(cell.blink ? 5 : 25);
    }
    out += 'm';
    attributes_ = cell;
    attributesKnown_ = true;
}

void FrameEncoder::encode(const Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible,
                          std::string& out) {
    const bool full = !valid_;
    bool hidden = false;
    if (full) {
        // Clear in the terminal's own colours: what lies beyond 80 x 25 stays plain.
        out += "\x1b[0m\x1b[2J";
        forgetTerminalState();
        cursorShown_ = true;  // unknown: hidden below for sure, and shown again if wanted
    }
    for (int r = 1; r <= ScreenRows; ++r) {
        for (int c = 1; c <= ScreenColumns; ++c) {
            const Cell& cell = screen.at(r, c);
            if (!full && cell == shown_.at(r, c)) continue;
            if (cursorShown_ && !hidden) {
                out += "\x1b[?25l";  // a cursor flying over the screen would flicker
                hidden = true;
                cursorShown_ = false;
            }
            moveTo(r, c, out);
            setAttributes(cell, out);
            appendUtf8(out, cp437ToUnicode(cell.ch));
            shown_.at(r, c) = cell;
            // After the last column the terminal waits to wrap; where it stands is unsure.
            terminalColumn_ = (c == ScreenColumns) ? 0 : c + 1;
            if (c == ScreenColumns) terminalRow_ = 0;
        }
    }
    valid_ = true;
    // Moved before it is shown, so that the cursor never appears at the last cell drawn.
    if (cursorVisible) {
        moveTo(cursorRow, cursorColumn, out);
        if (!cursorShown_ || full) out += "\x1b[?25h";
        cursorShown_ = true;
    } else if (cursorShown_) {
        out += "\x1b[?25l";
        cursorShown_ = false;
    }
}

}  // namespace screenkit
