// Running a program on the real terminal: raw mode, alternate screen, signals,
// and the terminal always given back.
#pragma once

#include <functional>
#include <string_view>

#include "screenkit/console/console.h"

namespace screenkit {

// Checks that stdin and stdout are a terminal (else one line to stderr and status 1),
// sets the terminal up, runs the program on a Console drawn on it and restores the
// terminal on every way out. Returns the exit status.
int runInTerminal(const char* programName, const std::function<int(Console&)>& program);

// The last step of main, with the terminal given back: says `lastWords` (if any) on
// standard error, never waiting long for a terminal that has stopped reading, and returns
// the status; a run that SIGQUIT stopped (status 128 + SIGQUIT) ends by that signal
// instead, as QUIT asks, with a core file where the limits allow one.
int endOfRun(int status, std::string_view lastWords);

}  // namespace screenkit
