#include "screenkit/terminal/printer_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "screenkit/console/console.h"

extern char** environ;

namespace screenkit {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
}

// Opening a FIFO that nobody reads yet, and a spooler ending, are looked at again after
// these pauses: short at first, so that a quick spooler costs no noticeable time.
constexpr int FirstRecheckMs = 1;
constexpr int LongestRecheckMs = 50;

}  // namespace

PrinterDestination::PrinterDestination(std::string setting, int patienceMs) : patienceMs_(patienceMs) {
    const bool piped = !setting.empty() && setting[0] == '|';
    if (piped && setting.find_first_not_of(' ', 1) != std::string::npos) command_ = setting.substr(1);
    else if (!piped && !setting.empty()) path_ = std::move(setting);
    else path_ = DefaultFile;  // unset, or "|" with no command to run
}

PrinterDestination PrinterDestination::fromEnvironment() {
    const char* value = std::getenv("NESTEGG_PRINTER");
    return PrinterDestination(value ? std::string(value) : std::string());
}

PrinterDestination::PrinterDestination(PrinterDestination&& other) noexcept
    : path_(std::move(other.path_)),
      command_(std::move(other.command_)),
      patienceMs_(other.patienceMs_),
      fd_(other.fd_),
      spooler_(other.spooler_),
      leftRunning_(std::move(other.leftRunning_)),
      wait_(std::move(other.wait_)) {
    other.fd_ = -1;
    other.spooler_ = -1;
}

PrinterDestination::~PrinterDestination() { release(); }

bool PrinterDestination::wait(int fd, short events, int timeoutMs) {
    if (wait_) return wait_(fd, events, timeoutMs);
    pollfd device{fd, events, 0};
    return ::poll(&device, 1, timeoutMs) > 0 && device.revents != 0;
}

void PrinterDestination::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (spooler_ > 0) leftRunning_.push_back(spooler_);
    spooler_ = -1;
    reapFinished();
}

// Spoolers left running are collected once they end, so that none stays a zombie.
void PrinterDestination::reapFinished() {
    std::erase_if(leftRunning_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void PrinterDestination::openDevice() {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(patienceMs_);
    int recheckMs = FirstRecheckMs;
    for (;;) {
        // Never blocking: a FIFO without a reader says ENXIO at once instead of hanging.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (fd_ >= 0) return;
        if (errno == EINTR) continue;
        const bool notYet = errno == ENXIO || errno == EAGAIN || errno == EWOULDBLOCK;
        const int left = millisecondsUntil(deadline);
        if (!notYet || left == 0) throw PrinterFailure{};
        wait(-1, 0, std::min(recheckMs, left));
        recheckMs = std::min(recheckMs * 2, LongestRecheckMs);
    }
}

void PrinterDestination::startSpooler() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw PrinterFailure{};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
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
    // The spooler's own messages would land on the full-screen display.
    std::string script = "exec >/dev/null 2>&1\n" + command_;
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* argv[] = {shell, dashC, script.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (failed != 0) {
        ::close(ends[1]);
        throw PrinterFailure{};
    }
    spooler_ = pid;
    fd_ = ends[1];
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

void PrinterDestination::write(std::string_view bytes) {
    reapFinished();
    if (fd_ < 0) {
        if (!command_.empty()) startSpooler();
        else openDevice();
    }
    std::size_t done = 0;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(patienceMs_);
    int recheckMs = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            deadline = Clock::now() + std::chrono::milliseconds(patienceMs_);
            recheckMs = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full pipe or a busy device: wait for room, as long as the patience lasts. A
        // device that cannot be polled says it has room at once: pause a little each time.
        const int left = millisecondsUntil(deadline);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && left > 0) {
            if (recheckMs > 0) wait(-1, 0, std::min(recheckMs, left));
            recheckMs = std::clamp(recheckMs * 2, FirstRecheckMs, LongestRecheckMs);
            if (wait(fd_, POLLOUT, millisecondsUntil(deadline))) continue;
        }
        release();  // EPIPE: the spooler is gone; or a device that takes nothing
        throw PrinterFailure{};
    }
}

void PrinterDestination::endJob() {
    reapFinished();
    if (spooler_ > 0) {
        ::close(fd_);  // the end of the spooler's input: the job is complete
        fd_ = -1;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(patienceMs_);
        int recheckMs = FirstRecheckMs;
        for (;;) {
            int status = 0;
            const pid_t ended = ::waitpid(spooler_, &status, WNOHANG);
            if (ended == spooler_ || (ended < 0 && errno != EINTR)) {
                spooler_ = -1;
                if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw PrinterFailure{};
                return;
            }
            const int left = millisecondsUntil(deadline);
            if (left == 0) {
                release();  // still at work, or hung: it is left to itself
                throw PrinterFailure{};
            }
            wait(-1, 0, std::min(recheckMs, left));
            recheckMs = std::min(recheckMs * 2, LongestRecheckMs);
        }
    }
    if (fd_ >= 0) {
        const int result = ::close(fd_);
        fd_ = -1;
        if (result != 0 && errno != EINTR) throw PrinterFailure{};
    }
}

}  // namespace screenkit
