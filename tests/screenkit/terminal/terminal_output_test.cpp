// The terminal backend on a pseudo-terminal: every byte of set-up, frames and
// tear-down, the terminal's mode, and keys and signals arriving.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "screenkit/terminal/terminal_backend.h"
#include "support/pseudo_terminal.h"

namespace {

using screenkit::Cell;
using screenkit::Screen;
using screenkit::TerminalBackend;

struct Pty : testing_support::PseudoTerminal {
    Pty(unsigned short columns = 80, unsigned short rows = 25) { resize(columns, rows); }
    // Everything the program wrote, up to a pause of quietMs.
    std::string output(int quietMs = 50) const {
        std::string bytes;
        char buffer[4096];
        pollfd in{master, POLLIN, 0};
        while (::poll(&in, 1, quietMs) > 0) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }
    void type(const std::string& bytes) const { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    termios mode() const {
        termios t{};
        ::tcgetattr(slave, &t);
        return t;
    }
};

std::string printable(const std::string& bytes) {
    std::string text;
    for (unsigned char ch : bytes) {
        if (ch == 0x1b) text += "\\e";
        else if (ch < 32 || ch >= 127) text += "\\x" + std::to_string(ch);
        else text += static_cast<char>(ch);
    }
    return text;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class TerminalOutput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(pty.slave, 0) << "no pseudo-terminal"; }
    Pty pty;
    TerminalBackend backend{pty.slave, pty.slave, screenkit::PrinterDestination("/dev/null")};
};

TEST_F(TerminalOutput, SetUpFramesAndTearDownByteForByte) {
    const termios before = pty.mode();
    backend.enter();
    const termios raw = pty.mode();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);

    Screen screen;
    screen.at(1, 1) = Cell{'A', 0, 3, false};                  // black on cyan
    screen.at(25, 80) = Cell{176, 15, 4, true};                // bright white blinking on red, light shade
    backend.present(screen, 1, 1, false);
    std::string expected = "\x1b[?1049h\x1b[?25l";             // alternate screen, cursor off
    expected += "\x1b[0m\x1b[2J";                              // first frame: clear, then every cell
    expected += "\x1b[?25l\x1b[1;1H\x1b[0;30;46mA\x1b[37;40m" + blanks(79);
    for (int r = 2; r <= 24; ++r) expected += "\x1b[" + std::to_string(r) + ";1H" + blanks(80);
    expected += "\x1b[25;1H" + blanks(79) + "\x1b[97;41;5m\xe2\x96\x91";
    EXPECT_EQ(printable(pty.output()), printable(expected));

    // A changed cell costs a move, the colour difference and the character; then the typing cursor.
    screen.at(12, 40) = Cell{130, 7, 0, false};                // é
    backend.present(screen, 12, 41, true);
    EXPECT_EQ(printable(pty.output()), printable("\x1b[12;40H\x1b[37;40;25m\xc3\xa9\x1b[?25h"));

    // The same screen again sends nothing; hiding the cursor sends only that.
    for (int i = 0; i < 2000; ++i) backend.present(screen, 12, 41, true);
    EXPECT_EQ(pty.output(20), "");
    backend.present(screen, 12, 41, false);
    EXPECT_EQ(printable(pty.output()), printable("\x1b[?25l"));

    const std::size_t sent = backend.bytesWritten();
    backend.leave();
    EXPECT_EQ(printable(pty.output()), printable("\x1b[0m\x1b[?25h\x1b[?1049l"));
    EXPECT_EQ(backend.bytesWritten(), sent + screenkit::FrameEncoder::LeaveSequence.size());
    const termios after = pty.mode();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    backend.leave();  // a second leave does nothing
    EXPECT_EQ(pty.output(20), "");
}

TEST_F(TerminalOutput, ColoursFollowThePaletteOrder) {
    backend.enter();
    Screen screen;
    for (int c = 0; c < 16; ++c) screen.at(1, c + 1) = Cell{'x', static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c & 7), false};
    backend.present(screen, 1, 1, false);
    const std::string out = pty.output();
    const char* expected[] = {"\x1b[0;30;40mx", "\x1b[34;44mx", "\x1b[32;42mx", "\x1b[36;46mx", "\x1b[31;41mx",
                              "\x1b[35;45mx", "\x1b[33;43mx", "\x1b[37;47mx", "\x1b[90;40mx", "\x1b[94;44mx",
                              "\x1b[92;42mx", "\x1b[96;46mx", "\x1b[91;41mx", "\x1b[95;45mx", "\x1b[93;43mx",
                              "\x1b[97;47mx"};
    std::string row;
    for (const char* piece : expected) row += piece;
    EXPECT_NE(out.find(row), std::string::npos) << printable(out);
}

TEST_F(TerminalOutput, KeysControlKeysAndSignals) {
    backend.enter();
    Screen screen;
    backend.present(screen, 1, 1, false);
    pty.output();

    pty.type("\x1b[A");
    EXPECT_EQ(backend.readKey(2000), screenkit::keys::Up);
    pty.type("\x1b");
    EXPECT_EQ(backend.readKey(2000), screenkit::keys::Escape);  // decided by the timeout
    pty.type("\x03");
    EXPECT_EQ(backend.readKey(2000), "\x03");  // Ctrl-C is a key, not a signal
    EXPECT_EQ(backend.readKey(0), "");

    // Ctrl-L repaints the whole screen and delivers nothing.
    pty.type("\x0c" "7");
    EXPECT_EQ(backend.readKey(2000), "7");
    const std::string repaint = pty.output();
    EXPECT_EQ(repaint.rfind("\x1b[0m\x1b[2J\x1b[?25l\x1b[1;1H", 0), 0u) << printable(repaint.substr(0, 40));

    // A SIGWINCH that leaves the size as it was sends nothing.
    ::raise(SIGWINCH);
    EXPECT_EQ(backend.readKey(0), "");
    EXPECT_EQ(pty.output(20), "");

    // A terminal too small gets a message instead of the screen, and the screen back when large.
    pty.resize(70, 20);
    ::raise(SIGWINCH);
    EXPECT_EQ(backend.readKey(0), "");
    EXPECT_NE(pty.output().find("at least 80 columns"), std::string::npos);
    pty.resize(100, 30);
    ::raise(SIGWINCH);
    pty.type("5");
    EXPECT_EQ(backend.readKey(2000), "5");
    EXPECT_EQ(pty.output().rfind("\x1b[0m\x1b[2J", 0), 0u);

    // SIGTERM wakes the key wait, which ends the program's work.
    ::raise(SIGTERM);
    try {
        (void)backend.readKey(5000);
        ADD_FAILURE() << "no TerminateRequested";
    } catch (const screenkit::TerminateRequested& request) {
        EXPECT_EQ(request.signal, SIGTERM);
    }
    ::raise(SIGHUP);
    EXPECT_THROW(backend.pause(5000), screenkit::TerminateRequested);
    backend.leave();
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the program's own handlers are given back";
}

// A frame the terminal took only in part, or not at all (here: its output is a file that
// meets its size limit), leaves the screen unknown: the next frame repaints it whole
// rather than sending what changed from a screen that never arrived.
TEST(TerminalWriteFailure, TheFrameAfterAFailedWriteIsWhole) {
    Pty pty;
    ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
    char name[] = "/tmp/nestegg-frames-XXXXXX";
    const int file = ::mkstemp(name);
    ASSERT_GE(file, 0);
    ::unlink(name);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto size = [file] { return static_cast<long>(::lseek(file, 0, SEEK_END)); };
    std::string afterFailure;
    {
        TerminalBackend backend(pty.slave, file, screenkit::PrinterDestination("/dev/null"));
        backend.enter();  // ignores SIGXFSZ: a write past the limit fails with EFBIG
        Screen screen;
        for (int c = 1; c <= 80; ++c) screen.at(1, c) = Cell{'A', 7, 1, false};
        backend.present(screen, 1, 1, false);
        const long whole = size();

        screen.at(1, 40) = Cell{'B', 7, 1, false};
        rlimit tight = previous;
        tight.rlim_cur = static_cast<rlim_t>(whole + 2);  // two bytes of the frame get through
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        backend.present(screen, 1, 1, false);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &previous), 0);
        const long cut = size();
        ASSERT_EQ(cut, whole + 2);

        backend.present(screen, 1, 1, false);
        afterFailure.resize(static_cast<std::size_t>(size() - cut));
        ASSERT_EQ(::pread(file, afterFailure.data(), afterFailure.size(), cut), static_cast<ssize_t>(afterFailure.size()));
        EXPECT_GE(static_cast<long>(afterFailure.size()), whole / 2) << printable(afterFailure);
        backend.leave();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::close(file);
    EXPECT_NE(afterFailure.find(std::string(39, 'A') + "B" + std::string(40, 'A')), std::string::npos)
        << "the whole row again: " << printable(afterFailure);
}

}  // namespace
