// What the terminal can do, as its terminfo entry says: whether an erase paints in the
// current background, how it switches to its line-drawing set and what it draws there,
// and whether it repeats a character. Everything else the frames use (colours, cursor
// moves, the alternate screen) is common to every terminal that can address the cursor.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace screenkit {

struct TerminalCapabilities {
    // EL, ED and ECH leave blanks in the current background colour (terminfo's bce);
    // without it they leave the terminal's own colours, and blanks are written instead.
    bool backgroundColourErase = true;
    // Sent once on taking the screen, to make the line-drawing set reachable (enacs).
    std::string prepareLineDrawing;
    // Into and out of the line-drawing set (smacs, rmacs); empty when there is none.
    std::string lineDrawingOn = "\x1b(0";
    std::string lineDrawingOff = "\x1b(B";
    // For each VT100 line-drawing character, the byte the terminal draws it with inside
    // its set (acsc); 0 where it has none, and an ASCII stand-in is written instead.
    std::array<char, 128> lineDrawingBytes = vt100LineDrawing();
    // "CSI n b" writes the character before it n times more (rep, in xterm's form).
    bool repeat = false;

    // The VT100's own set: every character is drawn with itself.
    static std::array<char, 128> vt100LineDrawing();
    // A terminal whose entry is not known: what works on the most terminals, which is the
    // VT100 line-drawing set and no erase commands.
    static TerminalCapabilities unknownTerminal();
    // From an acsc string: pairs of the VT100 character and the terminal's own byte.
    static std::array<char, 128> lineDrawingFromAcsc(std::string_view acsc);
};

// The ASCII character that stands in for a VT100 line-drawing character on a terminal that
// cannot draw it ('+' for corners, '-' and '|' for lines ...).
char lineDrawingStandIn(char vt100);

struct TerminalLookUp {
    std::optional<TerminalCapabilities> capabilities;
    // Why the programs cannot run on it (no cursor addressing, or TERM unset); empty otherwise.
    std::string refusal;
};

// The capabilities of the terminal type `term` (as TERM names it, nullptr when unset),
// from the system's terminfo database. An unknown type gets unknownTerminal().
TerminalLookUp lookUpTerminal(const char* term);

}  // namespace screenkit
