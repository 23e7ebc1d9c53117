#include "support/command_run.h"

#include <sstream>

namespace testing_support {

CommandRun runCommand(const screenkit::CommandLineProgram& program, const std::vector<std::string>& args,
                      const std::string& standardInput) {
    CommandRun run;
    std::istringstream input(standardInput);
    run.status = screenkit::runCommandLine(
        program, args, [&run](std::string_view piece) { run.out += piece; }, run.err, input);
    if (run.status != screenkit::ExitSuccess) run.out.clear();
    return run;
}

std::vector<std::string> helpLinesPastEightyColumns(const screenkit::CommandLineProgram& program) {
    std::vector<std::vector<std::string>> helps = {{"--help"}};
    for (const screenkit::CommandSpec& command : program.commands) helps.push_back({command.name, "--help"});
    std::vector<std::string> wide;
    for (const std::vector<std::string>& args : helps) {
        const CommandRun help = runCommand(program, args);
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);)
            if (line.size() > 80) wide.push_back(args.front() + ": " + line);
    }
    return wide;
}

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The end of the figure that starts at `at` (an optional "-", an optional "$", digits and
// commas, a point and at least one digit), or `at` itself when none starts there.
std::size_t figureEnd(const std::string& line, std::size_t at) {
    std::size_t i = at;
    if (i < line.size() && line[i] == '-') ++i;
    if (i < line.size() && line[i] == '$') ++i;
    while (i < line.size() && (isDigit(line[i]) || line[i] == ',')) ++i;
    if (i + 1 >= line.size() || line[i] != '.' || !isDigit(line[i + 1])) return at;
    for (++i; i < line.size() && isDigit(line[i]); ++i) {
    }
    return i;
}

}  // namespace

std::vector<std::string> figuresIn(const std::string& line) {
    std::vector<std::string> figures;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = figureEnd(line, at);
        if (end == at) {
            ++at;
            continue;
        }
        std::string plain;
        for (; at < end; ++at)
            if (line[at] != '$' && line[at] != ',') plain.push_back(line[at]);
        // The screen's "-0.00" is the CSV's "0.00": no sign on a figure that rounds to zero.
        if (plain.starts_with('-') && plain.find_first_not_of("0.", 1) == std::string::npos) plain.erase(0, 1);
        figures.push_back(plain);
    }
    return figures;
}

}  // namespace testing_support
