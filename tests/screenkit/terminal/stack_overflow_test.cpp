// A crash by stack overflow, under a small stack limit: the crash signal has no stack
// left to run its handler on but its own, so the terminal is given back and the rescue
// copy written as on any other crash.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

#include "screenkit/terminal/crash_rescue.h"
#include "screenkit/terminal/frame_encoder.h"
#include "screenkit/terminal/terminal_backend.h"
#include "support/pseudo_terminal.h"
#include "support/temp_folder.h"

namespace {

class StackOverflow : public testing_support::InTempFolder {};

// Deeper for ever, each call holding a page the compiler cannot drop.
int descend(long depth) {
    volatile char page[4096];
    page[0] = static_cast<char>(depth);
    if (depth == std::numeric_limits<long>::max()) return 0;  // never: the stack ends first
    return descend(depth + 1) + page[0];
}

TEST_F(StackOverflow, GivesTheTerminalBackAndWritesTheRescueCopy) {
    const testing_support::PseudoTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    const int master = terminal.master;
    const int slave = terminal.slave;
    termios before {};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);

    const pid_t program = ::fork();
    if (program == 0) {
        ::alarm(20);
        screenkit::CrashRescue crash("fundbook", "the portfolio", ".FLD", {folder()});
        crash.update("never saved");
        screenkit::TerminalBackend backend(slave, slave, screenkit::PrinterDestination("/dev/null"));
        backend.enter();
        const rlimit small{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_STACK, &small);
        ::_exit(descend(0) == 0 ? 1 : 2);
    }
    ASSERT_GT(program, 0);
    // What the program wrote on the terminal, until it ends.
    std::string shown;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        pollfd wait{master, POLLIN, 0};
        if (::poll(&wait, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (::waitpid(program, &status, WNOHANG) == program) break;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "still running";
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended by " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string leave(screenkit::FrameEncoder::LeaveSequence);
    EXPECT_NE(shown.find(leave), std::string::npos) << "the alternate screen left";
    termios after {};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal's modes given back";
    EXPECT_EQ(readBytes("RESCUE.FLD"), "never saved");
}

}  // namespace
