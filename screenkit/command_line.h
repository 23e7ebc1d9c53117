// The few command-line words both programs understand.
#pragma once

#include <optional>

namespace screenkit {

// --help and --version print to standard output (status 0); any other argument prints
// the usage to standard error (status 2). With no argument the program starts: nullopt.
std::optional<int> handleCommandLine(int argc, const char* const* argv, const char* programName,
                                     const char* description);

}  // namespace screenkit
