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

}  // namespace screenkit
