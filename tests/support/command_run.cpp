#include "support/command_run.h"

#include <regex>

namespace testing_support {

CommandRun runCommand(const screenkit::CommandLineProgram& program, const std::vector<std::string>& args) {
    CommandRun run;
    run.status = screenkit::runCommandLine(program, args, run.out, run.err);
    return run;
}

std::vector<std::string> figuresIn(const std::string& line) {
    static const std::regex figure(R"(-?\$?[0-9,]*\.[0-9]+)");
    std::vector<std::string> figures;
    for (std::sregex_iterator it(line.begin(), line.end(), figure), end; it != end; ++it) {
        std::string plain;
        for (char ch : it->str())
            if (ch != '$' && ch != ',') plain.push_back(ch);
        figures.push_back(plain);
    }
    return figures;
}

}  // namespace testing_support
