// A program's command line run in the test's own process, and the figures read off
// screen lines, for tests that hold a command's output against the screens.
#pragma once

#include <string>
#include <vector>

#include "screenkit/command_line.h"

namespace testing_support {

struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

CommandRun runCommand(const screenkit::CommandLineProgram& program, const std::vector<std::string>& args);

// Every decimal figure of a screen line, without "$" and thousands separators.
std::vector<std::string> figuresIn(const std::string& line);

}  // namespace testing_support
