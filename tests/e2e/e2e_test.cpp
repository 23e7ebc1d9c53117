// Both programs as a user meets them: started on a pseudo-terminal of 80 x 25, fed the
// escape sequences a terminal sends, their output read back through libvterm.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program_on_pty.h"

namespace {

using namespace e2e;

// Repeats a whole string, which std::string's fill constructor cannot do: the shade character is
// three bytes in UTF-8. A count of zero gives an empty string.
std::string repeat(int n, const std::string& text) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}
// Must stay above the rows below: they are built from it at start-up, and objects in one source
// file are initialised in the order they are written.
const std::string Shade = "\u2591";

// A full row: 21 shades, a box of 1 + 35 + 1 columns and 22 shades make 80.
const std::string TitleRow3 = repeat(21, Shade) + "\u2502      NEST EGG FINANCIAL SUITE     \u2502" + repeat(22, Shade);
// The menu rows stop at the right edge of the box. The two boxes start at different columns, 22
// here and 24 in finplan, so a shifted menu is noticed.
const std::string FundbookMenuRow3 = repeat(21, Shade) + "\u2502          FUND MANAGEMENT          \u2502";
const std::string FinplanMenuRow3 = repeat(23, Shade) + "\u2502       FINANCIAL CALCULATIONS      \u2502";

// To be called once the program has ended, since it judges what was left behind: the terminal's
// mode flags as well as the screen.
void expectTerminalGivenBack(ProgramOnPty& program) {
    const termios mode = program.mode();
    EXPECT_NE(mode.c_lflag & ECHO, 0u) << "echo is back";
    EXPECT_NE(mode.c_lflag & ICANON, 0u) << "line editing is back";
    EXPECT_NE(mode.c_lflag & ISIG, 0u) << "Ctrl-C interrupts again";
    // Leaving the alternate screen brings back what the shell showed.
    EXPECT_EQ(program.row(1).rfind(ShellText, 0), 0u) << program.dump();
}

TEST(EndToEnd, FundbookTitleMenuPointerAndExit) {
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForRow(3, TitleRow3)) << program.dump();
    EXPECT_EQ(program.row(1), repeat(80, Shade));
    // Read while the program runs. With ISIG off, Ctrl-C arrives as a plain byte and raises no
    // signal.
    const termios raw = program.mode();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u) << "raw mode while running";
    // Black on cyan: palette 0 on 3 is ANSI black on ANSI cyan (6).
    const Colors title = program.colors(3, 30);
    EXPECT_EQ(title.foreground, 0);
    EXPECT_EQ(title.background, 6);
    EXPECT_FALSE(title.blink);

    program.send("\r");
    ASSERT_TRUE(program.waitForRow(3, FundbookMenuRow3)) << program.dump();
    // Items 1 and 2 stand on rows 7 and 10, and the pointer is recognised by its blinking. The
    // test waits for it because the menu can arrive in several pieces.
    ASSERT_TRUE(program.waitUntil([&] { return program.rowBlinks(7); })) << "pointer on item 1";
    EXPECT_FALSE(program.rowBlinks(10));

    program.send("\x1b[B");
    // Both conditions must hold at the same moment: the new pointer is there and the old one is
    // gone.
    ASSERT_TRUE(program.waitUntil([&] { return program.rowBlinks(10) && !program.rowBlinks(7); }))
        << "the Down arrow moves the pointer to item 2\n" << program.dump();

    program.send("0");
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status) << program.dump();
    // The exit code has a meaning just for a normal exit, so this is asserted before it is read.
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    expectTerminalGivenBack(program);
}

TEST(EndToEnd, FinplanMenuAfterTitle) {
    ProgramOnPty program(FINPLAN_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForRow(3, TitleRow3)) << program.dump();
    // An ordinary letter leaves the title too, not just Enter as in the other tests.
    program.send("x");
    ASSERT_TRUE(program.waitForRow(3, FinplanMenuRow3)) << program.dump();
    program.send("0");
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status) << program.dump();
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    expectTerminalGivenBack(program);
}

TEST(EndToEnd, SignalsGiveTheTerminalBack) {
    // Requests to stop end the run with 128 + the signal; crashes die of the signal.
    const struct {
        int signal;
        // True when the parent must see death by the signal itself, false when it must see an exit
        // code, such as 128 + 15 = 143 for SIGTERM.
        bool fatal;
    } cases[] = {{SIGTERM, false}, {SIGHUP, false}, {SIGINT, false}, {SIGSEGV, true}, {SIGABRT, true}, {SIGQUIT, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::strsignal(c.signal));
        // A new program for each signal, since each one ends its run.
        ProgramOnPty program(FINPLAN_BINARY);
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.waitForRow(3, TitleRow3)) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForRow(3, FinplanMenuRow3)) << program.dump();
        ::kill(program.pid(), c.signal);
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status);
        if (c.fatal) {
            ASSERT_TRUE(WIFSIGNALED(*status));
            EXPECT_EQ(WTERMSIG(*status), c.signal);
        } else {
            ASSERT_TRUE(WIFEXITED(*status));
            EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal);
        }
        expectTerminalGivenBack(program);
    }
}

TEST(EndToEnd, ControlKeysAndResize) {
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForRow(3, TitleRow3)) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForRow(3, FundbookMenuRow3)) << program.dump();
    program.send("\x03");  // refused at the menu, not the end of the program

    // Clears what the terminal shows. Otherwise the menu row would still be there and the wait
    // below would succeed without any repaint.
    program.scribble("\x1b[0m\x1b[2J");
    program.send("\x0c");
    ASSERT_TRUE(program.waitForRow(3, FundbookMenuRow3)) << "Ctrl-L paints everything again\n" << program.dump();

    // Too small in both directions for the 80 x 25 screen, so a notice takes its place until the
    // size is back.
    program.resize(60, 20);
    ASSERT_TRUE(program.waitUntil([&] { return program.row(1).find("at least 80 columns") != std::string::npos; }))
        << program.dump();
    program.resize(80, 25);
    ASSERT_TRUE(program.waitForRow(3, FundbookMenuRow3)) << "the screen is back when the terminal is large\n"
                                                         << program.dump();

    // Ctrl-Z gives the terminal back and suspends; here, with no shell to stop it for
    // (the program leads its own session), it goes on at once: raw mode and a full repaint.
    program.scribble("\x1b[0m\x1b[2J");
    program.send("\x1a");
    ASSERT_TRUE(program.waitForRow(3, FundbookMenuRow3)) << program.dump();
    EXPECT_EQ(program.mode().c_lflag & (ECHO | ICANON), 0u);

    // The keyboard must still work after the suspension, and the pointer must move without harm to
    // the rest of the menu.
    program.send("\x1b[B");
    ASSERT_TRUE(program.waitUntil([&] { return program.rowBlinks(10) && !program.rowBlinks(7); })) << program.dump();
    EXPECT_EQ(program.row(3).rfind(FundbookMenuRow3, 0), 0u) << program.dump();
    program.send("0");
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST(EndToEnd, WithoutATerminalOneLineAndStatusOne) {
    // popen hands over standard output alone, so the shell joins the error output to it. Neither
    // input nor output is a terminal here.
    const std::string command = std::string(FUNDBOOK_BINARY) + " </dev/null 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("terminal"), std::string::npos) << output;
    // The first newline is also the last character, hence exactly one line. An empty output would
    // pass this check as well, but not the search for "terminal" above.
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << "nothing sent to the terminal";
}

}  // namespace
