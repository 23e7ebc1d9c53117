/*
 * Takes a terminal into raw mode for full-screen drawing and key reading, and gives it back on
 * leaving, stopping or a fatal signal. enter() records an undo step as each change is made and
 * leave() runs them backwards, so a half-finished enter() can be undone too. The handlers only
 * write a byte to a pipe or restore the terminal; serviceSignals() later turns those bytes into
 * repaints or a thrown TerminateRequested. present() keeps a copy of the newest screen, which also
 * serves repaints after a resize or a stop. The handlers share the file-scope signalLink, so one
 * session can be active at a time.
 */
#include "screenkit/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace screenkit {

namespace {

using Clock = std::chrono::steady_clock;

// A signal handler can reach nothing but file-scope data, so what the handlers need
// lives here: the self-pipe that wakes the key wait, and what an emergency restore
// writes. It is filled in by TerminalBackend::enter() before any handler is installed.
struct SignalLink {
    std::atomic<int> wakeFd{-1};
    std::atomic<int> terminalFd{-1};  // output; -1 while nothing needs restoring
    std::atomic<int> termiosFd{-1};
    termios saved{};
    termios raw{};
};
SignalLink signalLink;

constexpr std::array<int, 5> RecordedSignals = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT};
constexpr std::array<int, 8> FatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGTRAP, SIGSYS};

void writeQuietly(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Only write() and tcsetattr(): both are safe inside a signal handler.
void emergencyRestore() {
    const int fd = signalLink.terminalFd.load();
    if (fd < 0) return;
    writeQuietly(fd, FrameEncoder::LeaveSequence.data(), FrameEncoder::LeaveSequence.size());
    const int termiosFd = signalLink.termiosFd.load();
    if (termiosFd >= 0) ::tcsetattr(termiosFd, TCSANOW, &signalLink.saved);
}

extern "C" void recordSignal(int sig) {
    // The interrupted code may be about to read errno after its own failed call, and write() can
    // change it.
    const int savedErrno = errno;
    const int fd = signalLink.wakeFd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(sig);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// Restores the terminal, then raises the same signal under its default action, so the process
// still ends as that signal ends it. SA_NODEFER, set in enter(), lets the raise act at once
// instead of after the handler returns.
extern "C" void fatalSignal(int sig) {
    emergencyRestore();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Stopping (Ctrl-Z, or a stop signal from outside): give the terminal back, stop,
// and on continuing take raw mode again; SIGCONT then asks the main flow to repaint.
extern "C" void stopSignal(int) {
    const int savedErrno = errno;
    emergencyRestore();
    struct sigaction ours {};
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    ::sigaction(SIGTSTP, &defaults, &ours);
    // SIGTSTP is blocked while its own handler runs, so the raise below only leaves it pending;
    // unblocking it under the default action stops the process. It is blocked again before our
    // handler goes back in, so a further stop cannot enter this one a second time.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop happens here
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    ::sigaction(SIGTSTP, &ours, nullptr);
    const int termiosFd = signalLink.termiosFd.load();
    if (termiosFd >= 0 && signalLink.terminalFd.load() >= 0) ::tcsetattr(termiosFd, TCSANOW, &signalLink.raw);
    errno = savedErrno;
}

// Signals that would cut a frame's escape sequence in half wait until it is written.
class FrameSignalBlock {
public:
    FrameSignalBlock() {
        sigset_t block;
        sigemptyset(&block);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT}) sigaddset(&block, sig);
        ::pthread_sigmask(SIG_BLOCK, &block, &previous_);
    }
    // Puts back the mask found at the start instead of unblocking the set, so a signal the caller
    // had blocked stays blocked.
    ~FrameSignalBlock() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    FrameSignalBlock(const FrameSignalBlock&) = delete;
    FrameSignalBlock& operator=(const FrameSignalBlock&) = delete;

private:
    sigset_t previous_;
};

int millisecondsSince(Clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

constexpr std::string_view TooSmallMessage =
    "\x1b[0m\x1b[2J\x1b[H"
    "Please make this terminal at least 80 columns wide and 25 rows high.";

}  // namespace

TerminalBackend::TerminalBackend(int inputFd, int outputFd, PrinterDestination printer)
    : inputFd_(inputFd), outputFd_(outputFd), printer_(std::move(printer)) {}

TerminalBackend::~TerminalBackend() { leave(); }

// Can throw midway; the steps done so far stay in undo_ for leave() or the destructor. The pipe
// comes before the handlers that write to it, and the handlers before raw mode, so a signal finds
// them ready once the terminal is changed. Undoing leaves the screen first, then raw mode, then
// the handlers, and closes the pipe last.
void TerminalBackend::enter(const TerminalSetUp& setUp) {
    if (!undo_.empty()) throw std::logic_error("terminal already set up");
    decoder_ = setUp.charset.utf8 ? KeyDecoder() : KeyDecoder(setUp.charset.highBytes);
    encoder_ = FrameEncoder(setUp.charset.utf8 ? FrameEncoder::Characters::Utf8 : FrameEncoder::Characters::SevenBit);
    enterSequence_ = FrameEncoder::EnterSequence;
    if (setUp.mouseReportsOff) enterSequence_ += MouseReportsOffSequence;
    auto fail = [](const char* what) { throw std::system_error(errno, std::generic_category(), what); };

    if (signalLink.terminalFd.load() >= 0 || signalLink.wakeFd.load() >= 0)
        throw std::logic_error("another terminal session is active");

    std::array<int, 2> wake{};
    // Non-blocking at both ends: a handler never hangs on a full pipe, and serviceSignals() can
    // read until nothing is left.
    if (::pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) fail("pipe");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    signalLink.wakeFd = wakeWrite_;
    undo_.push_back([this] {
        signalLink.wakeFd = -1;
        ::close(wakeRead_);
        ::close(wakeWrite_);
        wakeRead_ = wakeWrite_ = -1;
    });

    if (::tcgetattr(inputFd_, &saved_) != 0) fail("tcgetattr");
    raw_ = saved_;
    // No echo, no line buffering, no signals from keys (Ctrl-C is a key), no flow control,
    // no CR/LF translation either way: the console positions everything itself.
    raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
    signalLink.saved = saved_;
    signalLink.raw = raw_;
    // Published after both settings are copied, so a handler that sees this descriptor finds them
    // filled in.
    signalLink.termiosFd = inputFd_;
    undo_.push_back([] { signalLink.termiosFd = -1; });

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Each replaced action is kept by value in its undo step, so leave() gives back what was
    // installed before, not merely the default.
    auto install = [this, &fail](int sig, const struct sigaction& action) {
        struct sigaction old {};
        if (::sigaction(sig, &action, &old) != 0) fail("sigaction");
        undo_.push_back([sig, old] { ::sigaction(sig, &old, nullptr); });
    };
    // A spooler that quits must be a failed write, not the end of the program.
    install(SIGPIPE, ignore);
    struct sigaction record {};
    record.sa_handler = recordSignal;
    sigemptyset(&record.sa_mask);
    record.sa_flags = SA_RESTART;
    for (int sig : RecordedSignals) install(sig, record);
    struct sigaction stop {};
    stop.sa_handler = stopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    install(SIGTSTP, stop);
    struct sigaction fatal {};
    fatal.sa_handler = fatalSignal;
    sigemptyset(&fatal.sa_mask);
    fatal.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : FatalSignals) install(sig, fatal);

    if (::tcsetattr(inputFd_, TCSADRAIN, &raw_) != 0) fail("tcsetattr");
    undo_.push_back([this] { ::tcsetattr(inputFd_, TCSADRAIN, &saved_); });

    writeAll(enterSequence_);
    signalLink.terminalFd = outputFd_;
    undo_.push_back([this] {
        // Cleared first, so a fatal signal from here on does not write the leave sequence a second
        // time.
        signalLink.terminalFd = -1;
        writeAll(FrameEncoder::LeaveSequence);
    });
    encoder_.invalidate();
}

void TerminalBackend::leave() {
    while (!undo_.empty()) {
        // Taken off the list before it runs, so a step cannot run twice, even when leave() is
        // called again by the destructor.
        const std::function<void()> step = std::move(undo_.back());
        undo_.pop_back();
        step();
    }
    try {
        printer_.endJob();  // a spooler job left open is still sent
    } catch (const PrinterFailure&) {
    }
}

// Signals stay blocked for the whole call, waits included. Output that cannot be delivered is
// dropped without telling the caller; bytesWritten_ counts only what the terminal accepted.
void TerminalBackend::writeAll(std::string_view bytes) {
    const FrameSignalBlock block;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(outputFd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{outputFd_, POLLOUT, 0};
            if (::poll(&out, 1, 1000) <= 0) return;  // a terminal that takes nothing for a second is lost
            continue;
        }
        if (n <= 0) return;  // the terminal is gone; its hang-up ends the program
        done += static_cast<std::size_t>(n);
        bytesWritten_ += static_cast<std::size_t>(n);
    }
}

// With mayThrow false, a request to end stays in terminateSignal_ until a later call may throw it,
// so present() can finish its frame.
void TerminalBackend::serviceSignals(bool mayThrow) {
    if (wakeRead_ >= 0) {
        std::array<unsigned char, 64> bytes{};
        ssize_t n;
        while ((n = ::read(wakeRead_, bytes.data(), bytes.size())) > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                const int sig = bytes[static_cast<std::size_t>(i)];
                // The bytes only set flags, so ten resizes read in one go cost a single size
                // check.
                if (sig == SIGWINCH) sizeChanged_ = true;
                else if (sig == SIGCONT) resumed_ = true;
                else if (terminateSignal_ == 0) terminateSignal_ = sig;
            }
        }
    }
    if (terminateSignal_ != 0 && mayThrow) {
        const int sig = terminateSignal_;
        terminateSignal_ = 0;
        throw TerminateRequested{sig};
    }
    if (resumed_) {
        resumed_ = false;
        sizeChanged_ = true;
        ::tcsetattr(inputFd_, TCSADRAIN, &raw_);
        writeAll(enterSequence_);
        encoder_.invalidate();  // the size check below paints the whole screen
    }
    if (sizeChanged_) {
        sizeChanged_ = false;
        checkSize();
    }
}

void TerminalBackend::checkSize() {
    winsize size{};
    // A terminal that cannot tell its size, or reports 0, counts as large enough; the encoder is
    // then given 0 by 0.
    const bool known = ::ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    const bool small = known && (size.ws_col < MinimumColumns || size.ws_row < MinimumRows);
    encoder_.setTerminalSize(known ? size.ws_col : 0, known ? size.ws_row : 0);
    if (small) {
        writeAll(TooSmallMessage);
        encoder_.forgetTerminalState();
        encoder_.invalidate();
        tooSmall_ = true;
        return;
    }
    // A resized terminal may have moved or dropped what it showed.
    tooSmall_ = false;
    // tooSmall_ has to be cleared before this, or repaintAll() would write the message again.
    repaintAll();
}

void TerminalBackend::repaintAll() {
    if (tooSmall_) {
        writeAll(TooSmallMessage);
        return;
    }
    encoder_.invalidate();
    drawLatest();
}

void TerminalBackend::drawLatest() {
    // A frame would overwrite the too-small message. The latest screen is kept all the same and
    // appears once checkSize() finds enough room.
    if (!haveFrame_ || tooSmall_) return;
    frame_.clear();
    encoder_.encode(latest_, latestRow_, latestColumn_, latestCursorVisible_, frame_);
    if (!frame_.empty()) writeAll(frame_);  // one write for the whole frame
}

void TerminalBackend::present(const Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible) {
    // Stored before signals are served, so a resize handled there repaints this screen and not the
    // one before it.
    latest_ = screen;
    latestRow_ = cursorRow;
    latestColumn_ = cursorColumn;
    latestCursorVisible_ = cursorVisible;
    haveFrame_ = true;
    serviceSignals(false);
    drawLatest();
}

void TerminalBackend::suspend() {
    ::raise(SIGTSTP);
    // Also when no SIGCONT comes (an orphaned process group is not stopped).
    resumed_ = true;
}

bool TerminalBackend::readInput() {
    std::array<char, 256> bytes{};
    for (;;) {
        const ssize_t n = ::read(inputFd_, bytes.data(), bytes.size());
        if (n > 0) {
            decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;  // end of input or EIO: the terminal hung up
    }
}

// Gives the next key, or an empty string when the time runs out. A signal arriving between
// serviceSignals() and poll() has left its byte in the pipe, so poll() returns at once instead of
// sleeping through it.
std::string TerminalBackend::readKey(int timeoutMs) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        serviceSignals(true);
        while (decoder_.hasKey()) {
            std::string key = decoder_.takeKey();
            if (key == "\x0c") {
                repaintAll();
            } else if (key == "\x1a") {
                suspend();
                serviceSignals(true);
            } else if (!tooSmall_) {
                return key;
            }
        }
        const int left = std::max(timeoutMs - millisecondsSince(start), 0);
        int wait = left;
        const int decide = decoder_.msUntilDecided();
        // The shorter wait wins. With 500 ms asked for and 120 gone, 380 are left; if the decoder
        // needs 50 more to decide a lone Escape, poll() waits 50 and the loop comes round for the
        // rest.
        if (decide >= 0) wait = wait < 0 ? decide : std::min(wait, decide);

        std::array<pollfd, 2> fds{pollfd{inputFd_, POLLIN, 0}, pollfd{wakeRead_, POLLIN, 0}};
        const Clock::time_point pollStart = Clock::now();
        const int ready = ::poll(fds.data(), wakeRead_ >= 0 ? 2 : 1, wait);
        if (ready < 0 && errno != EINTR) throw TerminateRequested{SIGHUP};
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            if (!readInput()) throw TerminateRequested{SIGHUP};
        } else {
            // Only time spent waiting with no byte arriving decides a lone Escape.
            decoder_.elapse(millisecondsSince(pollStart));
        }
        // A wake byte that arrives with the deadline keeps the loop going, so its signal is served
        // before the timeout is reported.
        if (!decoder_.hasKey() && millisecondsSince(start) >= timeoutMs &&
            (fds[1].revents & POLLIN) == 0)
            return {};
    }
}

void TerminalBackend::bell() { writeAll("\a"); }

// Watches only the pipe, so keys typed meanwhile stay unread for readKey(). A signal is served and
// the wait goes on with what is left: 300 of 1000 ms gone leaves 700.
void TerminalBackend::pause(int milliseconds) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        serviceSignals(true);
        const int left = milliseconds - millisecondsSince(start);
        if (left <= 0) return;
        pollfd wake{wakeRead_, POLLIN, 0};
        ::poll(&wake, wakeRead_ >= 0 ? 1 : 0, left);
    }
}

void TerminalBackend::printerWrite(std::string_view bytes) { printer_.write(bytes); }

void TerminalBackend::printerEndJob() { printer_.endJob(); }

}  // namespace screenkit
