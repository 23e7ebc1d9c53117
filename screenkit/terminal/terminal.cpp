#include "screenkit/terminal/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "screenkit/files/descriptor_write.h"
#include "screenkit/terminal/terminal_backend.h"

namespace screenkit {

namespace {

// Standard error is most often the terminal just given back, which may have stopped
// reading: it gets a second to take the text, and what it does not take is lost.
void sayOnStandardError(std::string_view text) {
    (void)writeWhole(STDERR_FILENO, text, WritePolicy::byteByByteWithin(std::chrono::seconds(1)));
}

// A stop request may cut short any step on the terminal, from setting it up to the last
// frame: this is the one place that turns it into the exit status, so that no step can let
// one escape.
int untilStopped(const std::function<int()>& steps) {
    try {
        return steps();
    } catch (const TerminateRequested& request) {
        return 128 + request.signal;
    }
}

}  // namespace

int runInTerminal(const char* programName, const std::function<int(Console&)>& program) {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fprintf(stderr, "%s: must be run in a terminal (standard input and output must be a terminal)\n",
                     programName);
        return 1;
    }
    const TerminalLookUp terminal = lookUpTerminal(TerminalEnvironment::fromEnvironment());
    if (!terminal.capabilities) {
        std::fprintf(stderr, "%s: %s\n", programName, terminal.refusal.c_str());
        return 1;
    }
    TerminalSetUp setUp = TerminalSetUp::forPrograms();
    setUp.capabilities = *terminal.capabilities;
    TerminalBackend backend(STDIN_FILENO, STDOUT_FILENO, PrinterDestination::fromEnvironment());
    std::optional<std::string> failure;  // said once the terminal is given back
    int status = untilStopped([&] {
        try {
            backend.enter(setUp);
        } catch (const std::exception& e) {
            failure = std::string("cannot set up the terminal: ") + e.what();
            return 1;
        }
        try {
            Console console(backend);
            return program(console);
        } catch (const std::exception& e) {
            failure = e.what();
            return 1;
        }
    });
    backend.leave();
    // Stopped as it ended: an ending by the signal all the same.
    if (status < 128 && backend.lateTerminateSignal() != 0) status = 128 + backend.lateTerminateSignal();
    if (failure) sayOnStandardError(std::string(programName) + ": " + *failure + "\n");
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
