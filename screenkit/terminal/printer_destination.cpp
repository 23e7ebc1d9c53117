#include "screenkit/terminal/printer_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "screenkit/console/console.h"
#include "screenkit/files/descriptor_write.h"

extern char** environ;

namespace screenkit {

namespace {

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
}

std::string systemError(int error) { return std::strerror(error); }

// A descriptor that becomes readable when the process ends, so that its end is waited for
// without looking again and again; -1 where the kernel has none (before Linux 5.3).
int processDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// The longest message line kept from a spooler.
constexpr std::size_t LongestMessage = 200;

}  // namespace

PrinterDestination::PrinterDestination(std::string setting, int patienceMs) : patienceMs_(patienceMs) {
    const bool piped = !setting.empty() && setting[0] == '|';
    if (piped && setting.find_first_not_of(' ', 1) != std::string::npos) {
        command_ = setting.substr(1);
    } else if (!piped && !setting.empty()) {
        path_ = std::move(setting);
    } else {
        path_ = DefaultFile;  // unset, or "|" with no command to run
        default_ = true;
    }
}

PrinterDestination PrinterDestination::fromEnvironment() {
    const char* value = std::getenv("NESTEGG_PRINTER");
    return PrinterDestination(value ? std::string(value) : std::string());
}

PrinterDestination::PrinterDestination(PrinterDestination&& other) noexcept
    : path_(std::move(other.path_)),
      command_(std::move(other.command_)),
      patienceMs_(other.patienceMs_),
      default_(other.default_),
      fd_(other.fd_),
      spooler_(other.spooler_),
      spoolerErrors_(other.spoolerErrors_),
      spoolerMessage_(std::move(other.spoolerMessage_)),
      messageComplete_(other.messageComplete_),
      leftRunning_(std::move(other.leftRunning_)),
      wait_(std::move(other.wait_)),
      notice_(std::move(other.notice_)) {
    other.fd_ = -1;
    other.spooler_ = -1;
    other.spoolerErrors_ = -1;
}

PrinterDestination::~PrinterDestination() { release(); }

PrinterDestination::Operation::Operation(PrinterDestination& printer) : printer_(printer) {
    printer_.operationStart_ = Clock::now();
    printer_.noticeShown_ = false;
}

PrinterDestination::Operation::~Operation() {
    if (printer_.noticeShown_ && printer_.notice_) printer_.notice_(false);
    printer_.noticeShown_ = false;
}

bool PrinterDestination::waitWithoutNotice(int fd, short events, int timeoutMs) {
    if (wait_) return wait_(fd, events, timeoutMs);
    pollfd device{fd, events, 0};
    return ::poll(&device, 1, timeoutMs) > 0 && device.revents != 0;
}

// A wait that outlasts NoticeAfterMs since the operation began is cut in two, with the
// notice between.
bool PrinterDestination::wait(int fd, short events, int timeoutMs) {
    if (notice_ && !noticeShown_) {
        const int untilNotice = millisecondsUntil(operationStart_ + std::chrono::milliseconds(NoticeAfterMs));
        if (untilNotice > 0 && untilNotice < timeoutMs) {
            if (waitWithoutNotice(fd, events, untilNotice)) return true;
            timeoutMs -= untilNotice;
        }
        if (untilNotice < timeoutMs) {
            noticeShown_ = true;
            notice_(true);
        }
    }
    return waitWithoutNotice(fd, events, timeoutMs);
}

bool PrinterDestination::pauseBeforeRetry(int& pauseMs, Clock::time_point deadline) {
    const int left = millisecondsUntil(deadline);
    if (left == 0) return false;
    wait(-1, 0, std::min(pauseMs, left));
    pauseMs = std::min(pauseMs * 2, LongestRetryMs);
    return true;
}

PrinterDestination::Clock::time_point PrinterDestination::patienceFromNow() const {
    return Clock::now() + std::chrono::milliseconds(patienceMs_);
}

std::string PrinterDestination::patienceText() const {
    const int seconds = (patienceMs_ + 999) / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

void PrinterDestination::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (spoolerErrors_ >= 0) ::close(spoolerErrors_);
    spoolerErrors_ = -1;
    if (spooler_ > 0) leftRunning_.push_back(spooler_);
    spooler_ = -1;
    reapFinished();
}

// Spoolers left running are collected once they end, so that none stays a zombie.
void PrinterDestination::reapFinished() {
    std::erase_if(leftRunning_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void PrinterDestination::fail(std::string otherwise) {
    readSpoolerMessage();
    std::string reason = spoolerMessage_.empty() ? std::move(otherwise) : spoolerMessage_;
    release();
    throw PrinterFailure{std::move(reason)};
}

void PrinterDestination::readSpoolerMessage() {
    while (spoolerErrors_ >= 0 && !messageComplete_) {
        std::array<char, 256> bytes{};
        const ssize_t n = ::read(spoolerErrors_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t i = 0; i < n && !messageComplete_; ++i) {
            const char ch = bytes[static_cast<std::size_t>(i)];
            if (ch == '\n') messageComplete_ = !spoolerMessage_.empty();
            else if (static_cast<unsigned char>(ch) >= 32 && ch != 127) spoolerMessage_ += ch;
            if (spoolerMessage_.size() >= LongestMessage) messageComplete_ = true;
        }
    }
}

void PrinterDestination::openDevice() {
    const Clock::time_point deadline = patienceFromNow();
    int pauseMs = 1;
    for (;;) {
        // Never blocking: a FIFO without a reader says ENXIO at once instead of hanging.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (fd_ >= 0) return;
        if (errno == EINTR) continue;
        const int error = errno;
        const bool notYet = error == ENXIO || error == EAGAIN || error == EWOULDBLOCK;
        if (!notYet || !pauseBeforeRetry(pauseMs, deadline)) fail(path_ + ": " + systemError(error));
    }
}

void PrinterDestination::startSpooler() {
    int input[2];
    int errors[2];
    if (::pipe2(input, O_CLOEXEC) != 0) fail(systemError(errno));
    if (::pipe2(errors, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(input[0]);
        ::close(input[1]);
        fail(systemError(error));
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawnattr_init(&attributes);
    // What this program ignores or blocks is not the spooler's business.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGXFSZ}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Its output would land on the full-screen display; what it says on standard error
    // comes to us, to show when it fails.
    std::string script = "exec >/dev/null\n" + command_;
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* argv[] = {shell, dashC, script.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input[0]);
    ::close(errors[1]);
    if (failed != 0) {
        ::close(input[1]);
        ::close(errors[0]);
        fail(systemError(failed));
    }
    spooler_ = pid;
    fd_ = input[1];
    spoolerErrors_ = errors[0];
    spoolerMessage_.clear();
    messageComplete_ = false;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

void PrinterDestination::write(std::string_view bytes) {
    const Operation operation(*this);
    reapFinished();
    if (fd_ < 0) {
        if (!command_.empty()) startSpooler();
        else openDevice();
    }
    std::size_t done = 0;
    Clock::time_point deadline = patienceFromNow();
    int pauseMs = 1;
    bool pollable = true;  // a device that says it has room and then takes nothing is not
    while (done < bytes.size()) {
        // What it takes at once; the waits for room are this destination's own.
        const WriteResult sent = writeWhole(fd_, bytes.substr(done), WritePolicy::within({}));
        done += sent.written;
        if (sent.written > 0) {
            deadline = patienceFromNow();
            pauseMs = 1;
            pollable = true;
        }
        if (sent.whole()) break;
        // EPIPE: the spooler is gone; or a device that failed.
        if (sent.end == WriteResult::End::Failed) fail(systemError(sent.error != 0 ? sent.error : EIO));
        // A full pipe or a busy device: wait for room, as long as the patience lasts.
        const bool waited = pollable ? wait(fd_, POLLOUT, millisecondsUntil(deadline))
                                     : pauseBeforeRetry(pauseMs, deadline);
        if (!waited && millisecondsUntil(deadline) == 0) fail("it took nothing for " + patienceText());
        pollable = false;  // said it had room: the next refusal pauses
    }
}

void PrinterDestination::endSpoolerJob() {
    ::close(fd_);  // the end of the spooler's input: the job is complete
    fd_ = -1;
    const Clock::time_point deadline = patienceFromNow();
    const int ended = processDescriptor(spooler_);
    int pauseMs = 1;
    for (;;) {
        int status = 0;
        const pid_t reaped = ::waitpid(spooler_, &status, WNOHANG);
        if (reaped < 0 && errno == EINTR) continue;
        // ECHILD: the system reaped it (SIGCHLD inherited as ignored); how it ended is
        // unknown, and only a spooler that says it failed has failed.
        if (reaped == spooler_ || (reaped < 0 && errno == ECHILD)) {
            spooler_ = -1;
            if (ended >= 0) ::close(ended);
            readSpoolerMessage();
            const bool succeeded = reaped < 0 ? spoolerMessage_.empty() : WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!succeeded) {
                fail(WIFEXITED(status) ? "it ended with status " + std::to_string(WEXITSTATUS(status))
                                       : "it was ended by signal " + std::to_string(WTERMSIG(status)));
            }
            release();
            return;
        }
        if (reaped < 0) {
            if (ended >= 0) ::close(ended);
            fail(systemError(errno));
        }
        const int left = millisecondsUntil(deadline);
        if (left == 0) {
            if (ended >= 0) ::close(ended);
            fail("it had not ended after " + patienceText());  // still at work, or hung: left to itself
        }
        if (ended >= 0) wait(ended, POLLIN, left);
        else pauseBeforeRetry(pauseMs, deadline);
    }
}

void PrinterDestination::endJob() {
    const Operation operation(*this);
    reapFinished();
    if (spooler_ > 0) {
        endSpoolerJob();
        return;
    }
    if (fd_ >= 0) {
        const int result = ::close(fd_);
        const int error = errno;
        fd_ = -1;
        if (result != 0 && error != EINTR) fail(systemError(error));
    }
}

}  // namespace screenkit
