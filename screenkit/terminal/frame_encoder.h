// Turns the console's cell array into the bytes a terminal needs to show it.
// Pure code: it remembers what the terminal shows and sends only the cells that differ.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screenkit/console/console.h"
#include "screenkit/terminal/terminal_capabilities.h"

namespace screenkit {

class FrameEncoder {
public:
    // Alternate screen on (the user's screen comes back at the end), cursor hidden.
    static constexpr std::string_view EnterSequence = "\x1b[?1049h\x1b[?25l";
    // Colours reset, cursor shown, alternate screen off.
    static constexpr std::string_view LeaveSequence = "\x1b[0m\x1b[?25h\x1b[?1049l";
    // Sent before leaving when a frame was cut off: CAN ends any escape sequence the
    // terminal is in the middle of, and ESC ( B and SI take back the ASCII set that a cut
    // 7-bit frame may have left on line drawing, whichever way the terminal switched to it.
    static constexpr std::string_view CancelSequence = "\x18\x1b(B\x0f";

    // How characters reach the terminal: UTF-8, or 7-bit bytes with box lines from the
    // DEC line-drawing set (a terminal whose character set is not UTF-8).
    enum class Characters { Utf8, SevenBit };

    explicit FrameEncoder(Characters characters = Characters::Utf8, TerminalCapabilities capabilities = {});

    // What this terminal gets of the two above: the alternate screen and the cursor's
    // hiding only where its entry has them.
    std::string enterSequence() const;
    std::string leaveSequence() const;

    // The terminal's size, 0 when unknown. Only a terminal of exactly 80 x 25 lets the
    // erase commands run to the end of a row or of the screen: on a larger one they would
    // paint beyond the frame, which stays in the terminal's own colours. A terminal whose
    // erase leaves its own colours gets no erase commands at all.
    void setTerminalSize(int columns, int rows);
    // Appends to `out` what brings the terminal from its last frame to this one;
    // nothing when the screen and the cursor are unchanged.
    void encode(const Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible, std::string& out);
    // The terminal's content is unknown (first frame, Ctrl-L, resume, resize):
    // the next frame clears it and paints every cell.
    void invalidate() { valid_ = false; }
    // The terminal's colours and cursor were reset by someone else (e.g. a message).
    void forgetTerminalState();

private:
    // Where the terminal's cursor stands and what it writes with; 0 for unknown.
    struct Pen {
        int row = 0;
        int column = 0;
        bool attributesKnown = false;
        Cell attributes;  // ch unused
        bool lineDrawing = false;
        // Where the next character written goes while the place is unknown after the last
        // column: the start of this row (0: not known either).
        int wrapsTo = 0;
    };
    using Row = std::array<Cell, ScreenColumns>;
    // The shortest way there: absolute, along the row, or after a carriage return or line feed.
    struct Move {
        enum Kind { None, Absolute, Along, CarriageReturn, LineFeed } kind;
        std::size_t length;
    };

    void paintEverything(const Screen& screen, std::string& out);
    // Rows top..bottom moved `by` rows up (down when negative) in a scroll region: the few
    // that bring the most cells of the wanted screen into place, none when no block moved.
    struct Scroll {
        int top, bottom, by;
    };
    std::vector<Scroll> findScrolls(const Screen& wanted) const;
    // Brings the terminal's rows from `fromRow` on from `shown` to `wanted`, erasing the
    // rest of the screen first when that is shorter.
    void encodeRows(const Screen& wanted, Screen& shown, int fromRow, Pen& pen, std::string& out) const;
    void encodeRow(const Screen& wanted, Screen& shown, int row, Pen& pen, std::string& out) const;
    void encodeChanges(const Row& wanted, Row& shown, int row, Pen& pen, std::string& out) const;
    // What a terminal without UTF-8 is sent for a code: a byte, from the line-drawing set or not.
    struct SevenBitByte {
        char byte;
        bool inSet;
    };
    SevenBitByte sevenBit(unsigned char code) const;
    bool erasable(const Cell& cell) const;
    std::size_t glyphLength(const Cell& cell, const Pen& pen) const;
    void writeGlyph(unsigned char code, Pen& pen, std::string& out) const;
    // Writes `cell` `count` times from where the pen stands, in its colours already.
    void writeRepeated(const Cell& cell, int count, Pen& pen, std::string& out) const;
    // Cells wanted[column..] that are the same as the one at `column`, up to `last`.
    static int sameRun(const Cell* row, int column, int last);
    static Move bestMove(const Pen& pen, int row, int column);
    static void moveTo(int row, int column, Pen& pen, std::string& out);
    // As moveTo, for a character to be written there next: the wrap after the last column
    // of the row above takes it there for nothing.
    static void moveToWrite(int row, int column, Pen& pen, std::string& out);
    void setAttributes(const Cell& cell, Pen& pen, std::string& out) const;
    // The screen as this terminal shows it: where it lacks colours (or blinking), each cell
    // with the attributes that mark what its colours did, in place of the colours.
    const Screen& shownAs(const Screen& screen);
    std::optional<Cell> commonBlankColours(const Cell* wanted, const Cell* shown, std::size_t count) const;
    void erase(int row, int column, std::string_view command, const Cell& colours, const Cell* wanted, Cell* shown,
               std::size_t count, Pen& pen, std::string& out) const;

    Characters characters_;
    TerminalCapabilities capabilities_;
    // Repeats only of a character of one byte, as terminfo's rep (its %c) means them: never
    // in UTF-8, where terminals and multiplexers disagree on what a repeat of a longer
    // character does.
    bool repeats_ = false;
    // ECH leaves blanks in the cells' colours (bce and ech).
    bool erasesCharacters_ = false;
    // Without colours a cell's fg holds its attributes (Bold, Reverse) and its bg is 0.
    bool monochrome_ = false;
    Screen styled_;
    bool eraseToRowEnd_ = false;
    bool eraseToScreenEnd_ = false;
    bool wrapsAtRowEnd_ = false;  // the terminal is 80 columns wide and wraps (am)
    bool scrollsRows_ = false;    // the terminal is 80 columns wide and has scroll regions
    Screen shown_;
    bool valid_ = false;
    Pen pen_;
    bool cursorShown_ = false;
};

// SGR numbers for the palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white.
int ansiForeground(int paletteColor);  // 30-37, 90-97 for 8-15
int ansiBackground(int paletteColor);  // 40-47

}  // namespace screenkit
