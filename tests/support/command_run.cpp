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
        // The screen's "-0.00" is the CSV's "0.00": no sign on a figure that rounds to zero.
        if (plain.starts_with('-') && plain.find_first_not_of("0.", 1) == std::string::npos) plain.erase(0, 1);
        figures.push_back(plain);
    }
    return figures;
}

}  // namespace testing_support
