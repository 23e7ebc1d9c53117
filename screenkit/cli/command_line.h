// The command line of both programs.
//
// With no argument a program is the full-screen program. `--help` alone prints the
// program's usage and its commands, `--version` alone its version (status 0).
// Otherwise the first argument names a command:
//
//   program COMMAND OPERAND... [--option VALUE | --option=VALUE | --switch]... [--csv | --json] [--help]
//
// A command prints its result on standard output and touches no terminal; it runs only
// once its arguments fit its CommandSpec. `--help` where an option can stand after the
// command (not as an option's value) prints the command's usage and options instead
// (status 0); every line of the help fits 80 columns. `--` ends the options. A command
// that gives CSV gives the same table as JSON with `--json`. A file named "-" is
// standard input (CommandArguments::standardInput).
//
// Exit status and messages:
//   0  done; the output is on standard output.
//   1  the command failed (a file, a fund, an arithmetic error): one line on standard
//      error, "program: message", the message naming what failed.
//   2  a usage error: one line on standard error, "program COMMAND: what was wrong;
//      usage: program COMMAND ...".
// Standard output receives a command's output only when it succeeds, so a failed
// command never leaves half a table behind; nothing else is written anywhere but the
// notes of a command that succeeded (CommandArguments::note), on standard error. Output
// that cannot be written (a closed or full standard output) is a failure (status 1),
// except for a command that changed a file (CommandSpec::changesFile): it did what it
// was asked, so it says on standard error that its confirmation was lost and exits 0.
//
// Adding a command: describe it as a CommandSpec (name, operands, options, whether it
// gives CSV, a summary line and help lines) with a run function that reads the
// CommandArguments and returns the text for standard output, and list it in the
// program's CommandLineProgram, which main() hands to handleCommandLine. Figures given
// as option values are read with figureArgument (termArgument for years and months). run throws UsageError for
// a value it refuses (status 2) and CommandFailure for anything else that fails (status
// 1). Text output is a report's printout (screenkit/printout.h, commandLineText), CSV
// output a TableWriter's bytes (screenkit/text/table_writer.h).
//
// A command with `html` also takes --html (instead of --csv and --json), which asks it
// for one HTML page, and with it -o FILE (--output FILE), which puts the output in FILE,
// replaced whole as a save replaces a file, instead of on standard output ("-o -" is
// standard output).
//
// Output too long to hold (a table of millions of rows) is written as it is made: such
// a command gives `stream` instead of `run`, which finds every failure first and only
// then writes its output piece by piece (CommandLineTextStream, TableWriter::take).
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screenkit/text/table_writer.h"

namespace screenkit {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// The control bytes of a message (below 32, and 127) as \n, \r, \t or \xHH, so that a
// value quoted in it keeps the message one line, and whole past a byte 0.
std::string escapedControls(std::string_view text);

// What was wrong with the arguments; the usage of the command is added to the line.
struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& what) : std::runtime_error(escapedControls(what)) {}
};
// What failed, naming it: the file, the fund, the row of an arithmetic error.
struct CommandFailure : std::runtime_error {
    explicit CommandFailure(const std::string& what) : std::runtime_error(escapedControls(what)) {}
};

struct OptionSpec {
    std::string name;       // without its dashes: "fund"
    std::string valueName;  // the value's placeholder, "NAME"; empty for a switch
    std::string help;       // one line in the command's --help
    bool required = false;
    bool repeatable = false;  // may be given more than once; allValues gives each in order
};

enum class CsvOutput {
    None,      // no --csv
    Optional,  // the printout's lines, or CSV with --csv, JSON with --json
    Only,      // always a table: CSV (--csv is taken and changes nothing), or JSON with --json
};

struct CommandArguments {
    std::vector<std::string> operands;
    std::map<std::string, std::string, std::less<>> values;  // options given with a value
    std::set<std::string, std::less<>> switches;             // switches given
    std::map<std::string, std::vector<std::string>, std::less<>> repeats;  // every value of a repeatable option
    bool csv = false;   // a table is wanted: CSV, or JSON when `json`
    bool json = false;  // --json
    bool html = false;  // --html: one HTML page instead of the printout
    std::string output;  // -o FILE: where the page goes instead of standard output
    std::istream* input = nullptr;  // standard input, for a file named "-"
    // Takes a line for standard error from a command that goes on (what it changed
    // on its own, say); the lines are written after the output, "program: line".
    std::function<void(const std::string&)> note = [](const std::string&) {};

    // The form of a table given as CSV or JSON.
    TableForm tableForm() const;
    // All of standard input; CommandFailure when it cannot be read or holds more than `largest` bytes.
    std::string standardInput(std::size_t largest) const;
    bool has(std::string_view option) const;
    // The value of an option, or nothing when it was not given.
    const std::string* value(std::string_view option) const;
    // Every value given to an option, in order (a repeatable option's last is its value()).
    std::vector<std::string> allValues(std::string_view option) const;
};

// Receives a command's output, a piece at a time.
using OutputSink = std::function<void(std::string_view)>;

struct CommandSpec {
    std::string name;
    std::vector<std::string> operands;  // placeholders, in order: "FILE.FLD"
    std::vector<OptionSpec> options;
    CsvOutput csv = CsvOutput::Optional;
    std::string summary;            // one line, in the program's --help too
    std::vector<std::string> help;  // the lines after the summary in the command's --help
    std::function<std::string(const CommandArguments&)> run;
    // Instead of run: writes the output through the sink as it goes. It throws before
    // its first write or not at all, so that a failed command leaves no output either.
    std::function<void(const CommandArguments&, const OutputSink&)> stream = {};
    // Takes --html, and -o FILE with it, for a page of the same report with its charts.
    bool html = false;
    // The command changes a file, and its output only confirms it: once it has run, a
    // confirmation that cannot be written is said on standard error and the status
    // stays 0, since the file has changed.
    bool changesFile = false;
};

struct CommandLineProgram {
    std::string name;         // "fundbook"
    std::string description;  // one line
    std::vector<CommandSpec> commands;
};

// Nothing when there is no argument (the full-screen program starts); otherwise the
// status to exit with, once standard output and standard error are written.
std::optional<int> handleCommandLine(int argc, const char* const* argv, const CommandLineProgram& program);

// The arguments after the program's name (at least one), with the output gathered
// into `out` and `err`; returns the exit status.
int runCommandLine(const CommandLineProgram& program, const std::vector<std::string>& arguments, std::string& out,
                   std::string& err);
// The same with the output handed to `write` as it is made.
int runCommandLine(const CommandLineProgram& program, const std::vector<std::string>& arguments,
                   const OutputSink& write, std::string& err);
// The same reading `input` as standard input.
int runCommandLine(const CommandLineProgram& program, const std::vector<std::string>& arguments,
                   const OutputSink& write, std::string& err, std::istream& input);

// "program COMMAND OPERAND --option VALUE [--option VALUE] [--csv]"
std::string commandUsage(const CommandLineProgram& program, const CommandSpec& command);

// An option's value as a figure: a plain figure (isPlainFigureText: digits, at most one
// point between digits, a minus sign first when `takesMinus`), then read as the numeric
// entry field reads the same keys (figureFromText), so that the same text gives the
// same figure as when it is typed. Throws UsageError naming the option for any other
// text or a figure beyond single precision. The option must have been given.
float figureArgument(const CommandArguments& arguments, std::string_view option, bool takesMinus);
// The same for a term (years, months), which must be more than 0.
float termArgument(const CommandArguments& arguments, std::string_view option, bool takesMinus);

}  // namespace screenkit
