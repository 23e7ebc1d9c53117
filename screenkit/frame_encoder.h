// Turns the console's cell array into the bytes a terminal needs to show it.
// Pure code: it remembers what the terminal shows and sends only the cells that differ.
#pragma once

#include <string>
#include <string_view>

#include "screenkit/console.h"

namespace screenkit {

class FrameEncoder {
public:
    // Alternate screen on (the user's screen comes back at the end), cursor hidden.
    static constexpr std::string_view EnterSequence = "\x1b[?1049h\x1b[?25l";
    // Colours reset, cursor shown, alternate screen off.
    static constexpr std::string_view LeaveSequence = "\x1b[0m\x1b[?25h\x1b[?1049l";

    // Appends to `out` what brings the terminal from its last frame to this one;
    // nothing when the screen and the cursor are unchanged.
    void encode(const Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible, std::string& out);
    // The terminal's content is unknown (first frame, Ctrl-L, resume, resize):
    // the next frame clears it and paints every cell.
    void invalidate() { valid_ = false; }
    // The terminal's colours and cursor were reset by someone else (e.g. a message).
    void forgetTerminalState();

private:
    void moveTo(int row, int column, std::string& out);
    void setAttributes(const Cell& cell, std::string& out);

    Screen shown_;
    bool valid_ = false;
    bool attributesKnown_ = false;
    Cell attributes_;        // the colours the terminal writes in now (ch unused)
    int terminalRow_ = 0;    // 0: position unknown
    int terminalColumn_ = 0;
    bool cursorShown_ = false;
};

// SGR numbers for the palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white.
int ansiForeground(int paletteColor);  // 30-37, 90-97 for 8-15
int ansiBackground(int paletteColor);  // 40-47

}  // namespace screenkit
