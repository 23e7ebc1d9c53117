// What the terminal can do, as its terminfo entry says: whether it erases, and whether an
// erase paints in the current background, how it switches to its line-drawing set and what
// it draws there, whether it repeats a character, shows colours, blinks, hides the cursor
// and has an alternate screen. Everything else the frames use (cursor moves in the ANSI
// form, the attributes reset) is common to every terminal the programs run on.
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
    // Which erase commands the terminal has: to the row's end (el), to the screen's end
    // (ed), a number of characters (ech).
    bool eraseToRowEnd = true;
    bool eraseToScreenEnd = true;
    bool eraseCharacters = true;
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
    // Foreground and background colours (setaf and setab, 8 colours at least). Without
    // them no colour is sent, and what the colours mark is shown by the attributes below.
    bool colours = true;
    bool blink = true;    // SGR 5
    bool bold = true;     // SGR 1
    bool reverse = true;  // SGR 7
    // A character written in the last column takes the next one to the start of the next row
    // (am): a row that goes on at the next row's start needs no cursor move.
    bool autoWrap = true;
    // Rows moved within a scroll region: CSI top ; bottom r, then CSI n S or CSI n T (csr,
    // indn, rin, in xterm's form).
    bool scrollsRegion = true;
    // "CSI ? 25 l" and "CSI ? 25 h" hide and show the cursor (civis, cnorm).
    bool hidesCursor = true;
    // Into and out of the alternate screen (smcup, rmcup); empty when there is none.
    std::string alternateScreenOn = "\x1b[?1049h";
    std::string alternateScreenOff = "\x1b[?1049l";

    // The VT100's own set: every character is drawn with itself.
    static std::array<char, 128> vt100LineDrawing();
    // A terminal whose entry is not known: what works on the most terminals, which is the
    // VT100 line-drawing set and no erase commands.
    static TerminalCapabilities unknownTerminal();
    // From an acsc string: pairs of the VT100 character and the terminal's own byte.
    static std::array<char, 128> lineDrawingFromAcsc(std::string_view acsc);
    // Only what both have: a terminal inside a multiplexer shows what the multiplexer
    // does, and the multiplexer can only pass on what the outer terminal has. The line
    // drawing and the alternate screen are the multiplexer's own.
    static TerminalCapabilities within(const TerminalCapabilities& outer, const TerminalCapabilities& multiplexer);
};

// The ASCII character that stands in for a VT100 line-drawing character on a terminal that
// cannot draw it ('+' for corners, '-' and '|' for lines ...).
char lineDrawingStandIn(char vt100);

// A terminfo string without its padding ("$<2>", "$<5*/>"), which only tputs understands:
// sent as it is, it would show as text.
std::string withoutPadding(std::string_view capability);
// Whether a terminfo parameterised string uses only the operations that take numbers, so
// that expanding it with number parameters cannot read a parameter as a pointer (%s, %l).
bool expandsNumbersOnly(std::string_view capability);

struct TerminalLookUp {
    std::optional<TerminalCapabilities> capabilities;
    // Why the programs cannot run on it (no cursor addressing, or TERM unset); empty otherwise.
    std::string refusal;
};

// The capabilities of the terminal type `term` (as TERM names it, nullptr when unset),
// from the system's terminfo database. An unknown type gets unknownTerminal().
TerminalLookUp lookUpTerminal(const char* term);

// Where the programs run, as the environment says it.
struct TerminalEnvironment {
    const char* term = nullptr;  // TERM
    bool inTmux = false;         // TMUX is set
    bool inScreen = false;       // STY is set: GNU screen
    bool noColour = false;       // NO_COLOR is set and not empty
    static TerminalEnvironment fromEnvironment();
};

// The terminal as TERM names it, inside tmux or GNU screen only what that multiplexer
// itself does (its own entry, whatever TERM claims), without colours where NO_COLOR asks.
TerminalLookUp lookUpTerminal(const TerminalEnvironment& environment);

}  // namespace screenkit
