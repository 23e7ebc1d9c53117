/*
 * Answers a lone --help or --version on standard output and any other arguments with the usage on
 * standard error, returning the exit status, or nullopt when there are no arguments and the
 * program should start.
 */
#include "screenkit/command_line.h"

#include <cstdio>
#include <cstring>

namespace screenkit {

namespace {
void printUsage(std::FILE* out, const char* programName, const char* description) {
    std::fprintf(out,
                 "Usage: %s [--help | --version]\n"
                 "%s\n"
                 "Run it without arguments in a terminal of at least 80 x 25, from the folder that\n"
                 "holds your data files. Printouts go to NESTEGG_PRINTER (a file or device, or\n"
                 "|command for a spooler), or to PRINTER.TXT in the current folder.\n",
                 programName, description);
}
}  // namespace

std::optional<int> handleCommandLine(int argc, const char* const* argv, const char* programName,
                                     const char* description) {
    if (argc <= 1) return std::nullopt;
    // The count must be exactly 2: "--help" followed by another word falls through to the usage on
    // standard error and status 2.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        printUsage(stdout, programName, description);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s (NEST EGG FINANCIAL SUITE) %s\n", programName, NESTEGG_VERSION);
        return 0;
    }
    printUsage(stderr, programName, description);
    return 2;
}

}  // namespace screenkit
