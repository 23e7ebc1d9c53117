// Ctrl-Z on a terminal that could not be opened a second time: the program writes the
// descriptor it shares with the shell without blocking, and the shell must not get it so.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "screenkit/terminal/terminal_backend.h"
#include "support/pseudo_terminal.h"

namespace {

bool nonBlocking(int fd) { return (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

// What the program saw, as its exit status.
enum ProgramSaw { Fine = 0, NoFallback = 10, BlockingAfterResume = 11, Ended = 12 };

TEST(TerminalSuspend, TheShellHasItsOwnFileFlagsWhileTheProgramIsStopped) {
    const testing_support::PseudoTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    const int master = terminal.master;
    const int slave = terminal.slave;
    // Nobody may open the terminal again by its name: the program takes the fallback.
    ASSERT_EQ(::chmod(::ptsname(master), 0), 0);

    const pid_t program = ::fork();
    if (program == 0) {
        // A process group of its own whose parent is in the same session: a stop stops it.
        ::setpgid(0, 0);
        if (::getuid() == 0 && ::setuid(65534) != 0) ::_exit(Ended);  // root opens anything
        ::alarm(20);  // a stuck run ends as a stop request
        try {
            screenkit::TerminalBackend backend(slave, slave, screenkit::PrinterDestination("/dev/null"));
            backend.enter();
            if (!nonBlocking(slave)) ::_exit(NoFallback);
            if (backend.readKey(-1) != "q") ::_exit(Ended);  // Ctrl-Z first, served inside
            if (!nonBlocking(slave)) ::_exit(BlockingAfterResume);
            backend.leave();
        } catch (...) {
            ::_exit(Ended);
        }
        ::_exit(Fine);
    }
    ASSERT_GT(program, 0);
    // Ctrl-Z once the program has the terminal in raw mode, where it is a key.
    for (termios mode{}; ::tcgetattr(slave, &mode) == 0 && (mode.c_lflag & ICANON) != 0;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(::write(master, "\x1a", 1), 1);

    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, WUNTRACED), program);
    ASSERT_TRUE(WIFSTOPPED(status)) << "ended with " << status;
    EXPECT_FALSE(nonBlocking(slave)) << "the shell's terminal was left non-blocking";
    ::kill(program, SIGCONT);
    ASSERT_EQ(::write(master, "q", 1), 1);
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Fine);
    EXPECT_FALSE(nonBlocking(slave)) << "given back at the end";
}

}  // namespace
