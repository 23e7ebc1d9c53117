// Every wait of the terminal backend also serves the signals: a stop request sent while
// the printer or the terminal takes nothing still ends the work at once. Typed keys that
// are already waiting hold frames and bells back. And a loop that polls inkey blocks.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "screenkit/terminal/terminal_backend.h"
#include "support/pseudo_terminal.h"

namespace {

namespace fs = std::filesystem;
using screenkit::Cell;
using screenkit::PrinterDestination;
using screenkit::Screen;
using screenkit::TerminalBackend;
using screenkit::TerminateRequested;

// A pseudo-terminal of 80 x 25; the test plays the terminal on the master side.
struct Terminal : testing_support::PseudoTerminal {
    Terminal() { resize(80, 25); }
    std::string read(int quietMs = 50) const {
        std::string bytes;
        pollfd in{master, POLLIN, 0};
        char buffer[8192];
        while (::poll(&in, 1, quietMs) > 0) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }
    // Types the bytes and waits until the program's side can read them.
    void type(const std::string& bytes) const {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        pollfd in{slave, POLLIN, 0};
        ASSERT_EQ(::poll(&in, 1, 2000), 1);
    }
};

Screen screenOf(char ch) {
    Screen screen;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) screen.at(r, c) = Cell{static_cast<std::uint8_t>(ch), 7, 0, false};
    return screen;
}

class TerminalWaits : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(terminal.slave, 0) << "no pseudo-terminal";
        folder = fs::temp_directory_path() / ("nestegg-waits-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (stopper.joinable()) stopper.join();
        backend.reset();
        // Spoolers left running say where they are.
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".pid") continue;
            std::ifstream in(entry.path());
            pid_t pid = 0;
            if (in >> pid && pid > 0) ::kill(pid, SIGKILL);
        }
        fs::remove_all(folder);
    }
    void start(const std::string& printer) {
        backend.reset();
        backend = std::make_unique<TerminalBackend>(terminal.slave, terminal.slave, PrinterDestination(printer));
        backend->enter();
        backend->present(Screen{}, 1, 1, false);
        terminal.read();
    }
    // SIGTERM from outside, a moment after the program has begun to wait.
    void terminateSoon() {
        stopper = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(::getpid(), SIGTERM);
        });
    }
    // The signal the wait ended with, 0 when it ended otherwise.
    template <typename Wait>
    int stoppedBy(Wait wait) {
        try {
            wait();
        } catch (const TerminateRequested& request) {
            return request.signal;
        } catch (const screenkit::PrinterFailure&) {
            return 0;  // the printer gave up first: the signal was not served
        }
        return 0;
    }

    Terminal terminal;
    fs::path folder;
    std::unique_ptr<TerminalBackend> backend;
    std::thread stopper;
};

TEST_F(TerminalWaits, StopRequestReachesEveryPrinterWait) {
    const auto spooler = [&](const char* name, const char* script) {
        return "|echo $$ > '" + (folder / name).string() + "'; " + script;
    };
    const struct {
        const char* what;
        std::string printer;
        std::size_t bytes;
        bool endJob;
    } cases[] = {
        {"FIFO without a reader", (folder / "lp").string(), 10, false},
        {"spooler that reads nothing", spooler("deaf.pid", "exec sleep 60"), 1 << 20, false},
        {"spooler that never ends", spooler("endless.pid", "cat >/dev/null; exec sleep 60"), 10, true},
    };
    ASSERT_EQ(::mkfifo((folder / "lp").c_str(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.printer);
        terminateSoon();
        EXPECT_EQ(stoppedBy([&] {
                      backend->printerWrite(std::string(c.bytes, 'x'));
                      if (c.endJob) backend->printerEndJob();
                  }),
                  SIGTERM);
        stopper.join();
    }
}

TEST_F(TerminalWaits, TerminalThatTakesNothingStillEndsOnTerm) {
    start("/dev/null");
    ::tcflow(terminal.slave, TCOOFF);  // paused from the terminal's side: not one byte goes out
    stopper = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(::getpid(), SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::tcflow(terminal.slave, TCOON);
    });
    EXPECT_EQ(stoppedBy([&] { backend->present(screenOf('A'), 1, 1, false); }), SIGTERM);
    backend->leave();
    const termios mode = [&] {
        termios t{};
        ::tcgetattr(terminal.slave, &t);
        return t;
    }();
    EXPECT_NE(mode.c_lflag & ICANON, 0u);
    // The frame cut off (here before its first byte) is cancelled, then the screen left.
    EXPECT_EQ(terminal.read(), std::string(screenkit::FrameEncoder::CancelSequence) + std::string(screenkit::FrameEncoder::LeaveSequence));
}

TEST_F(TerminalWaits, ARequestToEndAfterTheLastWaitIsKeptForTheExitStatus) {
    start("/dev/null");
    // The program has finished its last wait and is on its way out when TERM comes.
    ::kill(::getpid(), SIGTERM);
    backend->leave();
    EXPECT_EQ(backend->lateTerminateSignal(), SIGTERM);
    // A request served by a wait is no late one.
    start("/dev/null");
    ::kill(::getpid(), SIGHUP);
    EXPECT_EQ(stoppedBy([&] { backend->readKey(0); }), SIGHUP);
    backend->leave();
    EXPECT_EQ(backend->lateTerminateSignal(), 0);
}

TEST_F(TerminalWaits, TypedKeysHoldFramesAndBellsBack) {
    start("/dev/null");
    terminal.type("abc");
    // As the console does: each key is refused with a bell, its effect drawn, the next
    // key read; all while the next keys wait.
    for (const char key : std::string("abc")) {
        EXPECT_EQ(backend->readKey(0), std::string(1, key));
        backend->bell();
        backend->present(screenOf(key), 1, 1, false);
        if (key != 'c') {
            EXPECT_EQ(terminal.read(20).size(), 0u) << "held back after " << key;
        }
    }
    // The queue is empty: one frame of the last screen, one bell.
    const std::string out = terminal.read();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1);
    EXPECT_NE(out.find("ccc"), std::string::npos);
    EXPECT_EQ(out.find("aaa"), std::string::npos);
    EXPECT_EQ(out.find("bbb"), std::string::npos);
}

TEST_F(TerminalWaits, InkeyLoopBlocksInsteadOfSpinning) {
    start("/dev/null");
    screenkit::Console console(*backend);
    stopper = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        [[maybe_unused]] const ssize_t n = ::write(terminal.master, "7", 1);
    });
    int calls = 1;
    std::string key;
    while ((key = console.inkey()).empty()) ++calls;
    EXPECT_EQ(key, "7");
    EXPECT_LE(calls, 5) << "inkey answered empty " << calls << " times while nobody typed";
}

}  // namespace
