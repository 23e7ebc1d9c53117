#include "support/command_run.h"

namespace testing_support {

CommandRun runCommand(const screenkit::CommandLineProgram& program, const std::vector<std::string>& args) {
    CommandRun run;
    run.status = screenkit::runCommandLine(program, args, run.out, run.err);
    return run;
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
        figures.push_back(plain);
    }
    return figures;
}

}  // namespace testing_support
