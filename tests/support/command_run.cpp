#include "support/command_run.h"

#include <regex>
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
