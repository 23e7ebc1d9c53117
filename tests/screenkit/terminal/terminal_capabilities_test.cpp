// The terminal's capabilities as the system's terminfo entries give them.
#include <gtest/gtest.h>

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "screenkit/terminal/terminal_capabilities.h"

namespace {

using screenkit::lookUpTerminal;

// Each row is looked up by its terminal type, and the strings must match byte for byte. The rows
// differ in how line drawing starts: "xterm" switches with ESC ( 0 alone, while "vt100" shifts
// with 0x0e and so first needs the preparing string that puts the drawing set in place.
TEST(TerminalCapabilities, EachEntrySaysHowToEraseDrawLinesAndRepeat) {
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
        // A failed ASSERT returns from the test, so the dereference below is not reached without
        // capabilities. The EXPECTs after it let the other fields and rows still report.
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

// The table is indexed by the VT100 character and holds the byte to send, so '0' gives 'E' here.
// The test above expects nothing at index 'E' for the same entry, so a table filled the wrong way
// round would fail there.
TEST(TerminalCapabilities, RxvtDrawsArrowsWithCapitals) {
    const screenkit::TerminalLookUp found = lookUpTerminal("rxvt-unicode");
    ASSERT_TRUE(found.capabilities);
    EXPECT_EQ(found.capabilities->lineDrawingBytes['+'], 'C');
    EXPECT_EQ(found.capabilities->lineDrawingBytes['0'], 'E');
}

TEST(TerminalCapabilities, ATerminalThatCannotPlaceTheCursorIsRefusedAndAnUnknownOneGetsNoErase) {
    // The cast gives the braced list one element type; a bare nullptr beside string literals would
    // not deduce.
    for (const char* term : {static_cast<const char*>(nullptr), "", "dumb"}) {
        SCOPED_TRACE(term ? term : "unset");
        const screenkit::TerminalLookUp found = lookUpTerminal(term);
        EXPECT_FALSE(found.capabilities);
        EXPECT_NE(found.refusal, "");
        EXPECT_EQ(found.refusal.find('\n'), std::string::npos);
    }
    // An unknown name is not refused like the three above: it gets capabilities with erase and
    // repeat off, and line drawing through ESC ( 0.
    const screenkit::TerminalLookUp unknown = lookUpTerminal("no-such-terminal-type");
    ASSERT_TRUE(unknown.capabilities);
    EXPECT_EQ(unknown.refusal, "");
    EXPECT_FALSE(unknown.capabilities->backgroundColourErase);
    EXPECT_FALSE(unknown.capabilities->repeat);
    EXPECT_EQ(unknown.capabilities->lineDrawingOn, "\x1b(0");
}

TEST(TerminalCapabilities, EachEntryGetsOnlyWhatItHas) {
    const struct {
        const char* term;
        bool colours, blink, hidesCursor, eraseCharacters;
        // In the rows, "\x1b" "7" is split because a hex escape takes every hex digit that
        // follows, so the 7 would become part of the escape.
        std::string alternateScreenOn;
    } cases[] = {
        {"xterm", true, true, true, true, "\x1b[?1049h"},
        {"xterm-mono", false, false, false, false, "\x1b" "7\x1b[?47h"},  // its own alternate screen
        {"rxvt", true, true, true, false, "\x1b" "7\x1b[?47h"},
        {"vt220", false, true, true, true, ""},
        {"vt420", false, true, true, true, ""},
        {"linux", true, true, true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const screenkit::TerminalLookUp found = lookUpTerminal(c.term);
        ASSERT_TRUE(found.capabilities) << found.refusal;
        const screenkit::TerminalCapabilities& caps = *found.capabilities;
        EXPECT_EQ(caps.colours, c.colours);
        EXPECT_EQ(caps.blink, c.blink);
        EXPECT_EQ(caps.hidesCursor, c.hidesCursor);
        EXPECT_EQ(caps.eraseCharacters, c.eraseCharacters);
        EXPECT_EQ(caps.alternateScreenOn, c.alternateScreenOn);
        // The two strings come as a pair: a terminal that enters the alternate screen must also
        // have a way to leave it.
        EXPECT_EQ(caps.alternateScreenOn.empty(), caps.alternateScreenOff.empty());
        // Terminfo marks delays as "$<...>". In a string sent as it stands, the mark would show up
        // on the terminal as text.
        for (const std::string* sent : {&caps.lineDrawingOn, &caps.lineDrawingOff, &caps.prepareLineDrawing,
                                        &caps.alternateScreenOn, &caps.alternateScreenOff})
            EXPECT_EQ(sent->find("$<"), std::string::npos) << "padding is no text to send";
    }
}

// The full text is compared because there are two reasons for refusal: placing the cursor by some
// other sequence, as "vt52" does, and not placing it at all, as with "dumb".
TEST(TerminalCapabilities, TerminalsThatCannotFollowTheFramesAreRefusedInOneLine) {
    const struct {
        const char* term;
        const char* refusal;
    } cases[] = {
        {"vt52", "the terminal type \"vt52\" cannot place the cursor the ANSI way (ESC [ row ; column H) the programs need"},
        {"adm3a", "the terminal type \"adm3a\" cannot place the cursor the ANSI way (ESC [ row ; column H) the programs need"},
        {"tty33", "the terminal type \"tty33\" cannot place the cursor"},  // hard copy
        {"dumb", "the terminal type \"dumb\" cannot place the cursor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const screenkit::TerminalLookUp found = lookUpTerminal(c.term);
        EXPECT_FALSE(found.capabilities);
        EXPECT_EQ(found.refusal, c.refusal);
    }
}

TEST(TerminalCapabilities, PaddingIsLeftOutAndOnlyNumberFormsAreExpanded) {
    EXPECT_EQ(screenkit::withoutPadding("\x1b(0$<2>"), "\x1b(0");
    EXPECT_EQ(screenkit::withoutPadding("\x1b[J$<50*/>x$<a>"), "\x1b[Jx$<a>");
    EXPECT_TRUE(screenkit::expandsNumbersOnly("%p1%c\x1b[%p2%{1}%-%db"));
    EXPECT_TRUE(screenkit::expandsNumbersOnly("\x1b[%i%p1%d;%p2%dH"));
    // The form %' ' pushes the code of a space, 32, so row 3 becomes 35, sent as the character
    // '#'.
    EXPECT_TRUE(screenkit::expandsNumbersOnly("\x1bY%p1%' '%+%c%p2%' '%+%c"));
    // Conditionals count as number forms. With 12, the first test (below 8) fails and the second
    // (below 16) holds, giving "9" and then 12 - 8 = 4, so "94m".
    EXPECT_TRUE(screenkit::expandsNumbersOnly("%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%;m%:-3d"));
    // The first three take a string, for which a number would be used as a pointer. The others
    // break off in the middle of an operator or name one that terminfo does not have.
    for (const char* taking : {"%p1%s\x1b[%p2%db", "%p1%l%d", "%p1%:-5s", "%", "%p", "%{12", "%'x", "%q"})
        EXPECT_FALSE(screenkit::expandsNumbersOnly(taking)) << taking;
}

// A user's own entry, compiled with tic into a folder of its own, is read as the system's are.
TEST(TerminalCapabilities, AnEntryWhoseRepTakesAStringIsTakenAsHavingNone) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nestegg-terminfo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the source is fully written
    // before tic reads it. The entry's own rep comes before use= and therefore wins over the one
    // from xterm-256color.
    std::ofstream(folder / "entry.src") << "nestegg-rep-s|rep taking a string,\n"
                                           "\trep=%p1%s\\E[%p2%{1}%-%db, use=xterm-256color,\n";
    const std::string tic = "tic -o '" + (folder / "db").string() + "' '" + (folder / "entry.src").string() + "'";
    ASSERT_EQ(std::system(tic.c_str()), 0);
    ::setenv("TERMINFO", (folder / "db").c_str(), 1);
    // TERMINFO is set for this one look-up and unset before any assertion can return, so later
    // tests in the process read the system's entries again.
    const screenkit::TerminalLookUp found = lookUpTerminal("nestegg-rep-s");
    ::unsetenv("TERMINFO");
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(found.capabilities) << found.refusal;
    EXPECT_FALSE(found.capabilities->repeat);
    EXPECT_TRUE(found.capabilities->colours) << "the rest of the entry as xterm-256color's";
}

TEST(TerminalCapabilities, InsideTmuxOrGnuScreenOnlyTheMultiplexersOwnEntryCounts) {
    using screenkit::TerminalEnvironment;
    const struct {
        const char* name;
        // The flags after the name are, in order, inside tmux, inside GNU screen, and NO_COLOR.
        // The "xterm-mono" row shows that a TERM without colours keeps them off inside tmux too.
        TerminalEnvironment environment;
        bool repeat, erase, colours;
    } cases[] = {
        {"xterm-256color alone", {"xterm-256color", false, false, false}, true, true, true},
        {"xterm-256color in tmux", {"xterm-256color", true, false, false}, false, false, true},
        {"xterm-256color in GNU screen", {"xterm-256color", false, true, false}, false, false, true},
        {"xterm-mono in tmux", {"xterm-mono", true, false, false}, false, false, false},
        {"NO_COLOR", {"xterm-256color", false, false, true}, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const screenkit::TerminalLookUp found = lookUpTerminal(c.environment);
        ASSERT_TRUE(found.capabilities) << found.refusal;
        EXPECT_EQ(found.capabilities->repeat, c.repeat);
        EXPECT_EQ(found.capabilities->backgroundColourErase, c.erase);
        EXPECT_EQ(found.capabilities->colours, c.colours);
    }
    EXPECT_FALSE(lookUpTerminal(TerminalEnvironment{"vt52", true, false, false}).capabilities)
        << "what TERM cannot follow is refused inside a multiplexer too";
}

// On a system without tmux's own entries, tmux gets GNU screen's, which it also reads.
// The entries are hidden in a mount namespace of a child's own, where the system allows one.
TEST(TerminalCapabilities, InsideTmuxWithoutItsOwnEntriesGnuScreensCounts) {
    // Looked up before the fork, so the child has a result to compare with that was read before
    // anything was hidden.
    const screenkit::TerminalLookUp screen = lookUpTerminal("screen");
    ASSERT_TRUE(screen.capabilities) << screen.refusal;
    const std::string unknownLines = screenkit::TerminalCapabilities::unknownTerminal().lineDrawingOn;
    // If both drew lines the same way, the child could not tell a fallback to screen's entry from
    // one to the unknown terminal.
    ASSERT_NE(screen.capabilities->lineDrawingOn, unknownLines) << "screen's own line drawing tells the two apart";
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("nestegg-no-entries-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    enum Outcome { Screens = 0, Other = 1, NotHidden = 2 };
    const pid_t child = ::fork();
    if (child == 0) {
        // The mounts are made private first, so that the bind mounts below do not spread back to
        // the rest of the system. Without the privilege for this, hidden stays false and the test
        // is skipped.
        bool hidden = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        // Entries are filed by first letter, so covering the "t" folders hides tmux's entries and
        // leaves those of screen and xterm readable.
        for (const char* folder : {"/etc/terminfo/t", "/lib/terminfo/t", "/usr/share/terminfo/t", "/usr/lib/terminfo/t"})
            if (hidden && std::filesystem::is_directory(folder))
                hidden = ::mount(empty.c_str(), folder, nullptr, MS_BIND, nullptr) == 0;
        ::unsetenv("TERMINFO");
        ::unsetenv("TERMINFO_DIRS");
        ::unsetenv("HOME");
        // This proves the hiding worked: both names must now look like an unknown terminal. The
        // child leaves by _exit, so it does not run the parent's exit handlers or flush its copied
        // output buffers.
        for (const char* name : {"tmux-256color", "tmux"})
            if (!hidden || lookUpTerminal(name).capabilities->lineDrawingOn != unknownLines) ::_exit(NotHidden);
        const screenkit::TerminalLookUp inTmux =
            lookUpTerminal(screenkit::TerminalEnvironment{"xterm-256color", true, false, false});
        const bool screens = inTmux.capabilities &&
                             inTmux.capabilities->lineDrawingOn == screen.capabilities->lineDrawingOn &&
                             inTmux.capabilities->prepareLineDrawing == screen.capabilities->prepareLineDrawing;
        ::_exit(screens ? Screens : Other);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child has ended by now, and its bind mounts with its namespace, so the folder is no
    // longer in use.
    std::filesystem::remove(empty);
    // An exit status exists only if the child exited by itself, so this comes before WEXITSTATUS
    // is read.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == NotHidden) GTEST_SKIP() << "the tmux entries cannot be hidden here";
    EXPECT_EQ(WEXITSTATUS(status), Screens) << "screen's line drawing, not the unknown terminal's";
}

}  // namespace
