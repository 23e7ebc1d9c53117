// Running a program on the real terminal: raw mode, alternate screen, signals,
// and the terminal always given back.
#pragma once

#include <functional>

#include "screenkit/console.h"

namespace screenkit {

// Checks that stdin and stdout are a terminal (else one line to stderr and status 1),
// sets the terminal up, runs the program on a Console drawn on it and restores the
// terminal on every way out. Returns the exit status.
int runInTerminal(const char* programName, const std::function<int(Console&)>& program);

// The last step of main, once all there is to say has gone to standard error: a run that
// SIGQUIT stopped (status 128 + SIGQUIT) ends by that signal, as QUIT asks, with a core
// file where the limits allow one; any other status is returned as it is.
int endOfRun(int status);

}  // namespace screenkit
