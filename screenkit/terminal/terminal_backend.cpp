#include "screenkit/terminal/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "screenkit/files/descriptor_write.h"

namespace screenkit {

namespace {

using Clock = std::chrono::steady_clock;

// A signal handler can reach nothing but file-scope data, so what the handlers need
// lives here: the self-pipe that wakes every wait, and what an emergency restore
// writes. It is filled in by TerminalBackend::enter() before any handler is installed.
struct SignalLink {
    std::atomic<int> wakeFd{-1};
    std::atomic<int> terminalFd{-1};  // output; -1 while nothing needs restoring
    std::atomic<int> termiosFd{-1};
    std::atomic<bool> midFrame{false};  // a frame is being written: the terminal may be inside a sequence
    std::atomic<int> sharedFlags{-1};   // the shell's flags of the terminal, when we had to change them
    std::atomic<int> sharedFlagsFd{-1};
    std::atomic<void (*)(void*)> crashWork{nullptr};
    std::atomic<void*> crashContext{nullptr};
    std::atomic<bool> modesOn{false};   // mouse reports or paste marks are switched on
    // What gives this terminal its screen back (the entry's own), set before any handler runs.
    std::atomic<const char*> leaveBytes{nullptr};
    std::atomic<std::size_t> leaveLength{0};
    termios saved{};
};
SignalLink signalLink;

// Signals that only leave a byte in the pipe; the main flow acts on them at its next wait.
// Besides resizes and stops, these are every signal whose default would end the program
// without giving the terminal back or saving a rescue copy; the real-time ones are added
// when the handlers are installed, as their range is known only then.
constexpr std::array RecordedSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                        SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPWR
                                        SIGPWR,
#endif
#ifdef SIGSTKFLT
                                        SIGSTKFLT,
#endif
                                        SIGIO, SIGWINCH, SIGCONT, SIGTSTP};
constexpr std::array<int, 7> FatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// A spooler that quits must be a failed write, and a file grown past the size limit a
// failed save (EFBIG), not the end of the program.
constexpr std::array<int, 2> IgnoredSignals = {SIGPIPE, SIGXFSZ};

// The crash handler's room beyond the system's least signal stack.
constexpr std::size_t CrashStackRoom = 64 * 1024;

// How long leaving waits for a terminal to take the leave sequence before it drops the
// output still queued for it.
constexpr int LeaveWaitMs = 250;

// What the terminal takes at once, and nothing more.
void writeQuietly(int fd, std::string_view bytes) { (void)writeWhole(fd, bytes, WritePolicy::within({})); }

// Every mode enter() may switch on beside the screen's own, off.
constexpr std::string_view ModesOffSequence = "\x1b[?1000;1006;2004l";

// Only tcflush(), write(), fcntl() and tcsetattr(): all safe inside a signal handler. The
// terminal is written without blocking, so a terminal that takes nothing cannot hold this up.
// Each part is undone on its own: the screen may not be ours yet (or any more) while the
// mode still is.
void emergencyRestore() {
    const int fd = signalLink.terminalFd.load();
    if (fd >= 0) {
        if (signalLink.midFrame.load()) {
            ::tcflush(fd, TCOFLUSH);
            writeQuietly(fd, FrameEncoder::CancelSequence);
        }
        if (signalLink.modesOn.load()) writeQuietly(fd, ModesOffSequence);
        const char* leave = signalLink.leaveBytes.load();
        writeQuietly(fd, leave != nullptr ? std::string_view(leave, signalLink.leaveLength.load())
                                          : FrameEncoder::LeaveSequence);
    }
    const int flags = signalLink.sharedFlags.load();
    const int flagsFd = signalLink.sharedFlagsFd.load();
    if (flags >= 0 && flagsFd >= 0) ::fcntl(flagsFd, F_SETFL, flags);
    const int termiosFd = signalLink.termiosFd.load();
    if (termiosFd >= 0) ::tcsetattr(termiosFd, TCSANOW, &signalLink.saved);
}

extern "C" void recordSignal(int sig) {
    const int savedErrno = errno;
    const int fd = signalLink.wakeFd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(sig);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// A crash: the terminal back, the rescue copy kept ready, then the same signal again
// with its default action, so that a core dump stays possible.
extern "C" void fatalSignal(int sig) {
    emergencyRestore();
    if (void (*work)(void*) = signalLink.crashWork.load()) work(signalLink.crashContext.load());
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// The same terminal opened a second time, so that writing it without blocking leaves the
// descriptors shared with the shell as they were; -1 when it cannot be opened again.
int reopenWithoutBlocking(int fd) {
    std::array<char, 256> name{};
    if (::ttyname_r(fd, name.data(), name.size()) != 0) return -1;
    const int copy = ::open(name.data(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (copy < 0) return -1;
    struct stat ours {};
    struct stat theirs {};
    if (::fstat(fd, &ours) != 0 || ::fstat(copy, &theirs) != 0 || ours.st_rdev != theirs.st_rdev) {
        ::close(copy);
        return -1;
    }
    return copy;
}

}  // namespace

void setCrashWork(void (*work)(void* context), void* context) {
    signalLink.crashWork = nullptr;  // never the new work with the old context
    signalLink.crashContext = context;
    signalLink.crashWork = work;
}

void sayInEmergency(std::string_view text) {
    // A terminal that stopped reading cannot hold this up for more than a moment.
    (void)writeWhole(STDERR_FILENO, text, WritePolicy::byteByByteWithin(std::chrono::seconds(1)));
}

namespace {

int millisecondsSince(Clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

constexpr std::string_view TooSmallMessage =
    "\x1b[0m\x1b[2J\x1b[H"
    "Please make this terminal at least 80 columns wide and 25 rows high.";

}  // namespace

TerminalBackend::TerminalBackend(int inputFd, int outputFd, PrinterDestination printer)
    : inputFd_(inputFd), outputFd_(outputFd), writeFd_(outputFd), printer_(std::move(printer)) {}

TerminalBackend::~TerminalBackend() { leave(); }

void TerminalBackend::enter(const TerminalSetUp& setUp) {
    if (!undo_.empty()) throw std::logic_error("terminal already set up");
    decoder_ = setUp.charset.utf8 ? KeyDecoder() : KeyDecoder(setUp.charset.highBytes);
    encoder_ = FrameEncoder(setUp.charset.utf8 ? FrameEncoder::Characters::Utf8 : FrameEncoder::Characters::SevenBit,
                            setUp.capabilities);
    enterSequence_ = encoder_.enterSequence();
    leaveSequence_ = encoder_.leaveSequence();
    if (!setUp.charset.utf8) enterSequence_ += setUp.capabilities.prepareLineDrawing;
    if (setUp.mouseReportsOff) enterSequence_ += MouseReportsOffSequence;
    modesOff_.clear();
    if (setUp.mouse) {
        enterSequence_ += MouseOnSequence;
        modesOff_ += MouseOffSequence;
    }
    if (setUp.bracketedPaste) {
        enterSequence_ += PasteMarksOnSequence;
        modesOff_ += PasteMarksOffSequence;
    }
    auto fail = [](const char* what) { throw std::system_error(errno, std::generic_category(), what); };

    if (signalLink.terminalFd.load() >= 0 || signalLink.wakeFd.load() >= 0)
        throw std::logic_error("another terminal session is active");

    std::array<int, 2> wake{};
    if (::pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) fail("pipe");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    signalLink.wakeFd = wakeWrite_;
    undo_.push_back([this] {
        // The last of the signals: a request to end that came after the last wait, as the
        // program finished or the terminal was given back, is still an ending by it.
        collectSignals();
        lateTerminateSignal_ = terminateSignal_;
        terminateSignal_ = 0;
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
    signalLink.termiosFd = inputFd_;
    undo_.push_back([] { signalLink.termiosFd = -1; });

    auto install = [this, &fail](int sig, const struct sigaction& action) {
        struct sigaction old {};
        if (::sigaction(sig, &action, &old) != 0) fail("sigaction");
        undo_.push_back([sig, old] { ::sigaction(sig, &old, nullptr); });
    };
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int sig : IgnoredSignals) install(sig, ignore);
    struct sigaction record {};
    record.sa_handler = recordSignal;
    sigemptyset(&record.sa_mask);
    record.sa_flags = SA_RESTART;
    for (int sig : RecordedSignals) install(sig, record);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install(sig, record);
    // A stack overflow is a SIGSEGV with no stack left to run its handler on: the crash
    // signals run on a stack of their own, large enough for the rescue copy's write.
    crashStack_.assign(static_cast<std::size_t>(SIGSTKSZ) + CrashStackRoom, 0);
    stack_t crashStack {};
    crashStack.ss_sp = crashStack_.data();
    crashStack.ss_size = crashStack_.size();
    stack_t previousStack {};
    if (::sigaltstack(&crashStack, &previousStack) != 0) fail("sigaltstack");
    undo_.push_back([previousStack] { ::sigaltstack(&previousStack, nullptr); });
    struct sigaction fatal {};
    fatal.sa_handler = fatalSignal;
    sigemptyset(&fatal.sa_mask);
    fatal.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    for (int sig : FatalSignals) install(sig, fatal);

    // Set straight away, and given back the same way: waiting for the output to drain
    // would wait for ever on a terminal that has stopped reading.
    if (::tcsetattr(inputFd_, TCSANOW, &raw_) != 0) fail("tcsetattr");
    undo_.push_back([this] { ::tcsetattr(inputFd_, TCSANOW, &saved_); });

    // Frames are written without blocking, so that every wait for the terminal also
    // serves the signals.
    writeFd_ = reopenWithoutBlocking(outputFd_);
    if (writeFd_ >= 0) {
        undo_.push_back([this] {
            ::close(writeFd_);
            writeFd_ = outputFd_;
        });
    } else {
        writeFd_ = outputFd_;
        const int flags = ::fcntl(outputFd_, F_GETFL);
        if (flags < 0 || ::fcntl(outputFd_, F_SETFL, flags | O_NONBLOCK) != 0) fail("fcntl");
        signalLink.sharedFlagsFd = outputFd_;
        shellFlags_ = flags;
        signalLink.sharedFlags = flags;
        undo_.push_back([this] {
            signalLink.sharedFlags = -1;
            signalLink.sharedFlagsFd = -1;
            ::fcntl(outputFd_, F_SETFL, shellFlags_);
            shellFlags_ = -1;
        });
    }

    signalLink.modesOn = !modesOff_.empty();
    signalLink.leaveLength = leaveSequence_.size();
    signalLink.leaveBytes = leaveSequence_.c_str();
    // Undoable before it is sent: a terminal that takes nothing holds the set-up here, and
    // a stop meanwhile must still cancel what it never took.
    signalLink.terminalFd = writeFd_;
    undo_.push_back([this] {
        signalLink.terminalFd = -1;
        signalLink.leaveBytes = nullptr;
        leaveScreen();
    });
    writeAll(enterSequence_);
    encoder_.invalidate();

    printer_.setWait([this](int fd, short events, int timeoutMs) { return waitForDevice(fd, events, timeoutMs); });
    undo_.push_back([this] { printer_.setWait({}); });
}

void TerminalBackend::leave() {
    while (!undo_.empty()) {
        const std::function<void()> step = std::move(undo_.back());
        undo_.pop_back();
        step();
    }
    // A spooler job left open is still sent; the spooler finishes it by itself.
    printer_.release();
}

// The leave sequence, after a CAN when a frame was cut off. A terminal that takes
// nothing loses what is queued for it, so that the leave sequence still gets through.
void TerminalBackend::leaveScreen() {
    std::string bytes;
    if (!unsent_.empty()) {
        unsent_.clear();
        ::tcflush(writeFd_, TCOFLUSH);
        bytes += FrameEncoder::CancelSequence;
    }
    bytes += modesOff_;
    bytes += leaveSequence_;
    if (!writeWithin(bytes, LeaveWaitMs)) {
        ::tcflush(writeFd_, TCOFLUSH);
        writeWithin(std::string(FrameEncoder::CancelSequence) + modesOff_ + leaveSequence_,
                    LeaveWaitMs);
    }
    signalLink.midFrame = false;
    encoder_.invalidate();
}

// False when the terminal took not all of the bytes within the time; one that has gone
// has nothing to wait for.
bool TerminalBackend::writeWithin(std::string_view bytes, int milliseconds) {
    const WriteResult sent = writeWhole(writeFd_, bytes, WritePolicy::within(std::chrono::milliseconds(milliseconds)));
    bytesWritten_ += sent.written;
    return sent.end != WriteResult::End::TimedOut;
}

// Sends the bytes whole. While the terminal takes nothing, the rest waits and the signals
// are served: a stop request throws out of here, and a stop gives the rest up; either
// way the rest stays in unsent_, so that leaving the screen knows to cancel it. The stop
// itself is carried out at the next service of the signals, never in here: suspending
// writes to the terminal too.
void TerminalBackend::writeAll(std::string_view bytes) {
    unsent_.append(bytes);
    signalLink.midFrame = true;
    const WriteResult sent = writeWhole(writeFd_, unsent_, WritePolicy::servingSignals([this] { return waitUntilWritable(); }));
    bytesWritten_ += sent.written;
    if (sent.end == WriteResult::End::GaveUp && stopRequested_) {
        unsent_.erase(0, sent.written);
        return;
    }
    // The terminal refused the bytes or is gone (its hang-up ends the program): what it
    // shows is not known, so the next frame is drawn whole.
    if (!sent.whole()) encoder_.invalidate();
    unsent_.clear();
    signalLink.midFrame = false;
}

// True when the terminal may take more; false for a stop waiting to be carried out, or a
// wait that failed.
bool TerminalBackend::waitUntilWritable() {
    for (;;) {
        if (stopRequested_) return false;
        std::array<pollfd, 2> fds{pollfd{writeFd_, POLLOUT, 0}, pollfd{wakeRead_, POLLIN, 0}};
        const int ready = ::poll(fds.data(), wakeRead_ >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno != EINTR) return false;
        if ((fds[1].revents & POLLIN) != 0) {
            collectSignals();
            throwIfEnding();
            if (stopRequested_) return false;
        }
        if ((fds[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) != 0) return true;
    }
}

void TerminalBackend::collectSignals() {
    if (wakeRead_ < 0) return;
    std::array<unsigned char, 64> bytes{};
    ssize_t n;
    while ((n = ::read(wakeRead_, bytes.data(), bytes.size())) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            const int sig = bytes[static_cast<std::size_t>(i)];
            if (sig == SIGWINCH) sizeChanged_ = true;
            else if (sig == SIGCONT) resumed_ = true;
            else if (sig == SIGTSTP) stopRequested_ = true;
            else if (terminateSignal_ == 0) terminateSignal_ = sig;
        }
    }
}

void TerminalBackend::throwIfEnding() {
    if (terminateSignal_ != 0) {
        const int sig = terminateSignal_;
        terminateSignal_ = 0;
        throw TerminateRequested{sig};
    }
}

// A request to end throws; a stop is carried out (true).
bool TerminalBackend::endOrSuspend() {
    throwIfEnding();
    if (!stopRequested_) return false;
    stopRequested_ = false;
    suspend();
    return true;
}

void TerminalBackend::serviceSignals() {
    collectSignals();
    for (;;) {
        if (endOrSuspend()) continue;
        if (resumed_) {
            resumed_ = false;
            takeScreen();
        } else if (sizeChanged_) {
            sizeChanged_ = false;
            checkSize();
        } else {
            return;
        }
    }
}

// The printer's waits: the device, and the signals beside it.
bool TerminalBackend::waitForDevice(int fd, short events, int timeoutMs) {
    printerWaited_ = true;
    const Clock::time_point start = Clock::now();
    for (;;) {
        serviceSignals();
        const int left = std::max(timeoutMs - millisecondsSince(start), 0);
        std::array<pollfd, 2> fds{pollfd{fd, events, 0}, pollfd{wakeRead_, POLLIN, 0}};
        const int ready = ::poll(fds.data(), fds.size(), left);
        if (ready > 0 && fds[0].revents != 0) return true;
        if ((fds[1].revents & POLLIN) == 0 && millisecondsSince(start) >= timeoutMs) return false;
    }
}

void TerminalBackend::checkSize() {
    winsize size{};
    const bool known = ::ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    const bool small = known && (size.ws_col < MinimumColumns || size.ws_row < MinimumRows);
    const int columns = known ? size.ws_col : 0;
    const int rows = known ? size.ws_row : 0;
    // A SIGWINCH that leaves the size as it was changed nothing on the screen.
    if (!repaintAtCheck_ && columns == checkedColumns_ && rows == checkedRows_) return;
    repaintAtCheck_ = false;
    checkedColumns_ = columns;
    checkedRows_ = rows;
    encoder_.setTerminalSize(columns, rows);
    if (small) {
        writeAll(TooSmallMessage);
        encoder_.forgetTerminalState();
        encoder_.invalidate();
        tooSmall_ = true;
        return;
    }
    // A resized terminal may have moved or dropped what it showed.
    tooSmall_ = false;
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

// The latest frame and a bell held back with it, in one write.
void TerminalBackend::drawLatest() {
    frame_.clear();
    if (haveFrame_ && !tooSmall_) encoder_.encode(latest_, latestRow_, latestColumn_, latestCursorVisible_, frame_);
    if (bellHeld_) frame_ += '\a';
    frameHeld_ = false;
    bellHeld_ = false;
    if (!frame_.empty()) writeAll(frame_);
}

// Keys already decoded, or bytes already waiting to be read.
bool TerminalBackend::typeahead() {
    if (decoder_.hasKey()) return true;
    pollfd in{inputFd_, POLLIN, 0};
    return ::poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0;
}

void TerminalBackend::showHeld() {
    if (frameHeld_ || bellHeld_) drawLatest();
}

void TerminalBackend::present(const Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible) {
    latest_ = screen;
    latestRow_ = cursorRow;
    latestColumn_ = cursorColumn;
    latestCursorVisible_ = cursorVisible;
    haveFrame_ = true;
    serviceSignals();
    if (typeahead()) {
        frameHeld_ = true;
        return;
    }
    // What the user is about to see is a completed change: the idle work (the copy a
    // crash would write) catches up before it is shown.
    if (idleWork_) idleWork_();
    drawLatest();
}

// Ctrl-Z, or a stop signal from outside: give the terminal back and stop. A process group
// that nobody could continue (the only process of its session) is not stopped by the
// kernel; either way the program goes on at once with raw mode and a full repaint, even
// when this was called in the middle of writing a frame.
void TerminalBackend::suspend() {
    leaveScreen();
    ::tcsetattr(inputFd_, TCSANOW, &saved_);
    // The shell shares the terminal written without blocking: it gets its own flags for
    // the time it has the terminal, and whatever it leaves them as is its own again after.
    if (shellFlags_ >= 0) ::fcntl(outputFd_, F_SETFL, shellFlags_);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &defaults, &ours);
    ::raise(SIGTSTP);  // the stop happens here, if it happens
    ::sigaction(SIGTSTP, &ours, nullptr);
    if (shellFlags_ >= 0) {
        const int flags = ::fcntl(outputFd_, F_GETFL);
        if (flags >= 0) shellFlags_ = flags;
        signalLink.sharedFlags = shellFlags_;
        ::fcntl(outputFd_, F_SETFL, shellFlags_ | O_NONBLOCK);
    }
    collectSignals();  // the SIGCONT that continued us, if one did
    resumed_ = false;
    takeScreen();
}

// Raw mode and the alternate screen again after someone else had the terminal; the next
// size check paints the whole screen.
void TerminalBackend::takeScreen() {
    ::tcsetattr(inputFd_, TCSANOW, &raw_);
    writeAll(enterSequence_);
    encoder_.invalidate();
    sizeChanged_ = true;
    repaintAtCheck_ = true;
}

bool TerminalBackend::readInput() {
    std::array<char, 4096> bytes{};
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

std::string TerminalBackend::readKey(int timeoutMs) {
    const Clock::time_point start = Clock::now();
    bool idleDone = timeoutMs == 0;  // a look for a key is no wait
    for (;;) {
        serviceSignals();  // before each key: a stop may come while the last one was served
        if (decoder_.hasKey()) {
            std::string key = decoder_.takeKey();
            if (key == "\x0c") repaintAll();
            else if (key == "\x1a") suspend();
            else if (!tooSmall_) return key;
            continue;
        }
        // Bytes that have arrived are taken before anything held back is shown. About to
        // sit waiting for the user: the moment for the program's own idle work, done
        // before the frame that shows its outcome.
        const bool idle = !typeahead();
        if (idle && idleWork_ && !idleDone) {
            idleDone = true;
            idleWork_();
        }
        if ((frameHeld_ || bellHeld_) && idle) showHeld();
        int wait = timeoutMs < 0 ? -1 : std::max(timeoutMs - millisecondsSince(start), 0);
        // The Escape time-out runs only while a sequence is unfinished.
        const int decide = decoder_.msUntilDecided();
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
        if (!decoder_.hasKey() && timeoutMs >= 0 && millisecondsSince(start) >= timeoutMs &&
            (fds[1].revents & POLLIN) == 0)
            return {};
    }
}

// Rung with the next frame, or before the next wait: the keys still waiting get one
// bell between them.
void TerminalBackend::bell() { bellHeld_ = true; }

void TerminalBackend::pause(int milliseconds) {
    // A timed delay shows its frame whatever is typed meanwhile.
    showHeld();
    const Clock::time_point start = Clock::now();
    for (;;) {
        serviceSignals();
        const int left = milliseconds - millisecondsSince(start);
        if (left <= 0) return;
        pollfd wake{wakeRead_, POLLIN, 0};
        ::poll(&wake, wakeRead_ >= 0 ? 1 : 0, left);
    }
}

void TerminalBackend::dropKeysTypedDuringPrinterWait() {
    if (!printerWaited_) return;
    printerWaited_ = false;
    for (;;) {
        pollfd in{inputFd_, POLLIN, 0};
        if (::poll(&in, 1, 0) <= 0 || (in.revents & POLLIN) == 0 || !readInput()) break;
    }
    while (decoder_.hasKey()) decoder_.takeKey();
}

template <typename Job>
void TerminalBackend::runPrinterJob(const Job& job) {
    printerWaited_ = false;
    try {
        job();
    } catch (const PrinterFailure&) {
        dropKeysTypedDuringPrinterWait();
        throw;
    }
    dropKeysTypedDuringPrinterWait();
}

void TerminalBackend::printerWrite(std::string_view bytes) {
    runPrinterJob([&] { printer_.write(bytes); });
}

void TerminalBackend::printerEndJob() {
    runPrinterJob([&] { printer_.endJob(); });
}

std::string TerminalBackend::defaultPrinterFile() const {
    return printer_.isDefault() ? PrinterDestination::DefaultFile : std::string();
}

void TerminalBackend::setPrinterWaitNotice(std::function<void(bool waiting)> notice) {
    printer_.setWaitNotice(std::move(notice));
}

}  // namespace screenkit
