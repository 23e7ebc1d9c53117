// The terminal's capabilities as the system's terminfo entries give them.
#include <gtest/gtest.h>

#include <string>

#include "screenkit/terminal/terminal_capabilities.h"

namespace {

using screenkit::lookUpTerminal;

TEST(TerminalCapabilities, EachEntrySaysHowToEraseDrawLinesAndRepeat) {
    // The expected values come from the installed terminfo entries, so a system without one of
    // them fails here. Two ways of switching appear: xterm and rxvt-unicode select the line set
    // directly with "\x1b(0", while the others shift to a second set with "\x0e", which prepare
    // must first have loaded with "\x1b)0".
    const struct {
        const char* term;
        bool erase;
        std::string on;
        std::string off;
        std::string prepare;
        char drawsE;  // what the set is sent for the VT100's 'E' (no line: nothing)
        char drawsCorner;
        bool repeat;
    } cases[] = {
        {"xterm", true, "\x1b(0", "\x1b(B", "", 0, 'l', true},
        {"screen", false, "\x0e", "\x0f", "\x1b(B\x1b)0", 0, 'l', false},
        {"rxvt-unicode", true, "\x1b(0", "\x1b(B", "", 0, 'l', false},
        {"linux", true, "\x0e", "\x0f", "\x1b)0", 0, 'l', false},
        {"vt100", false, "\x0e", "\x0f", "\x1b(B\x1b)0", 0, 'l', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const screenkit::TerminalLookUp found = lookUpTerminal(c.term);
        // Stops before the dereference below and shows why the terminal was refused.
        ASSERT_TRUE(found.capabilities) << found.refusal;
        const screenkit::TerminalCapabilities& caps = *found.capabilities;
        EXPECT_EQ(caps.backgroundColourErase, c.erase);
        EXPECT_EQ(caps.lineDrawingOn, c.on);
        EXPECT_EQ(caps.lineDrawingOff, c.off);
        EXPECT_EQ(caps.prepareLineDrawing, c.prepare);
        EXPECT_EQ(caps.lineDrawingBytes['E'], c.drawsE);
        EXPECT_EQ(caps.lineDrawingBytes['l'], c.drawsCorner);
        EXPECT_EQ(caps.repeat, c.repeat);
    }
}

TEST(TerminalCapabilities, RxvtDrawsArrowsWithCapitals) {
    const screenkit::TerminalLookUp found = lookUpTerminal("rxvt-unicode");
    ASSERT_TRUE(found.capabilities);
    // The index is the VT100-style letter for a shape, and the value is the byte this terminal
    // wants for it.
    EXPECT_EQ(found.capabilities->lineDrawingBytes['+'], 'C');
    EXPECT_EQ(found.capabilities->lineDrawingBytes['0'], 'E');
}

TEST(TerminalCapabilities, ATerminalThatCannotPlaceTheCursorIsRefusedAndAnUnknownOneGetsNoErase) {
    for (const char* term : {static_cast<const char*>(nullptr), "", "dumb"}) {
        // A null pointer must not reach the trace message.
        SCOPED_TRACE(term ? term : "unset");
        const screenkit::TerminalLookUp found = lookUpTerminal(term);
        EXPECT_FALSE(found.capabilities);
        EXPECT_NE(found.refusal, "");
        // The refusal has to fit on one line.
        EXPECT_EQ(found.refusal.find('\n'), std::string::npos);
    }
    // Unlike "dumb", a name without an entry is accepted, with erase and repeat off and xterm's
    // line-drawing switch.
    const screenkit::TerminalLookUp unknown = lookUpTerminal("no-such-terminal-type");
    ASSERT_TRUE(unknown.capabilities);
    EXPECT_EQ(unknown.refusal, "");
    EXPECT_FALSE(unknown.capabilities->backgroundColourErase);
    EXPECT_FALSE(unknown.capabilities->repeat);
    EXPECT_EQ(unknown.capabilities->lineDrawingOn, "\x1b(0");
}

}  // namespace
