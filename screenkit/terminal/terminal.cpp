#include "screenkit/terminal/terminal.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <system_error>

#include "screenkit/terminal/terminal_backend.h"

namespace screenkit {

namespace {

// Standard error is most often the terminal just given back, which may have stopped
// reading: it gets a second to take the text, a byte at a time (a single byte never waits
// once it says there is room), and what it does not take is lost.
void sayOnStandardError(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!text.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd out{STDERR_FILENO, POLLOUT, 0};
        const int ready = ::poll(&out, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (out.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;
        const ssize_t n = ::write(STDERR_FILENO, text.data(), 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(1);
    }
}

}  // namespace

int runInTerminal(const char* programName, const std::function<int(Console&)>& program) {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fprintf(stderr, "%s: must be run in a terminal (standard input and output must be a terminal)\n",
                     programName);
        return 1;
    }
    TerminalBackend backend(STDIN_FILENO, STDOUT_FILENO, PrinterDestination::fromEnvironment());
    try {
        backend.enter(TerminalSetUp::forPrograms());
    } catch (const std::exception& e) {
        backend.leave();
        sayOnStandardError(std::string(programName) + ": cannot set up the terminal: " + e.what() + "\n");
        return 1;
    }
    int status = 0;
    try {
        Console console(backend);
        status = program(console);
    } catch (const TerminateRequested& request) {
        backend.leave();
        return 128 + request.signal;
    } catch (const std::exception& e) {
        backend.leave();
        sayOnStandardError(std::string(programName) + ": " + e.what() + "\n");
        return 1;
    }
    backend.leave();
    return status;
}

int endOfRun(int status, std::string_view lastWords) {
    sayOnStandardError(lastWords);
    if (status == 128 + SIGQUIT) {
        ::signal(SIGQUIT, SIG_DFL);
        ::raise(SIGQUIT);
    }
    return status;
}

}  // namespace screenkit
