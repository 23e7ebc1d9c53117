/*
 * Runs a program on a Console over the real terminal and turns its outcome into an exit status.
 * The terminal is left before a message is printed or a status returned, so errors appear on the
 * normal screen.
 */
#include "screenkit/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <system_error>

#include "screenkit/terminal_backend.h"

namespace screenkit {

int runInTerminal(const char* programName, const std::function<int(Console&)>& program) {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fprintf(stderr, "%s: must be run in a terminal (standard input and output must be a terminal)\n",
                     programName);
        return 1;
    }
    TerminalBackend backend(STDIN_FILENO, STDOUT_FILENO, PrinterDestination::fromEnvironment());
    try {
        backend.enter();
    } catch (const std::exception& e) {
        // A failed enter may have changed some settings already, so leave is called here as well.
        backend.leave();
        std::fprintf(stderr, "%s: cannot set up the terminal: %s\n", programName, e.what());
        return 1;
    }
    int status = 0;
    try {
        // Built inside the try block, the console is destroyed before leave runs, whichever way
        // the program ends.
        Console console(backend);
        status = program(console);
    } catch (const TerminateRequested& request) {
        backend.leave();
        // The shell's convention for a signal: 15 gives 143.
        return 128 + request.signal;
    } catch (const std::exception& e) {
        backend.leave();
        std::fprintf(stderr, "%s: %s\n", programName, e.what());
        return 1;
    }
    backend.leave();
    return status;
}

int endOfRun(int status) {
    // The default action is restored first, since a handler still installed would otherwise
    // receive the raised signal.
    if (status == 128 + SIGQUIT) {
        ::signal(SIGQUIT, SIG_DFL);
        ::raise(SIGQUIT);
    }
    return status;
}

}  // namespace screenkit
