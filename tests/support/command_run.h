// A program's command line run in the test's own process, the figures read off screen
// lines, and figures typed at random, for tests that hold a command's output against
// the screens.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "screenkit/cli/command_line.h"
#include "screenkit/screens/number_field.h"
#include "support/scripted.h"

namespace testing_support {

struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

// `standardInput` is what the command reads for a file named "-".
CommandRun runCommand(const screenkit::CommandLineProgram& program, const std::vector<std::string>& args,
                      const std::string& standardInput = "");

// The lines of the program's --help and of every command's --help wider than 80
// columns (all ASCII), each after the command it came from.
std::vector<std::string> helpLinesPastEightyColumns(const screenkit::CommandLineProgram& program);

// Every decimal figure of a screen line, without "$" and thousands separators, and
// without the sign of one that rounds to zero ("-0.00"), as the CSV writes them.
std::vector<std::string> figuresIn(const std::string& line);

// A number from 0 up to `below`, not including it.
inline int pick(std::mt19937& random, int below) {
    return static_cast<int>(random() % static_cast<unsigned>(below));
}

// A figure as it would be typed: a whole part from `low` up to `high`, up to `places` decimals.
inline std::string typed(std::mt19937& random, int low, int high, int places) {
    std::string text = std::to_string(low + pick(random, high - low + 1));
    const int decimals = pick(random, places + 1);
    if (decimals > 0) text += ".";
    for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + pick(random, 10));
    return text;
}

// What the numeric entry field of a program (given by its state type) returns for a
// text typed and Enter; nothing for an empty text, or when it refuses a key or the figure.
template <typename ProgramState>
std::optional<float> entryFieldFigure(const std::string& text) {
    ScriptedConsole t;
    auto state = std::make_unique<ProgramState>(t.console);
    t.backend.type(text + "\r");
    try {
        const float figure = screenkit::readNumberField(*state);
        if (text.empty() || t.backend.beeps != 0) return std::nullopt;
        return figure;
    } catch (const screenkit::ReturnToMainMenu&) {
        return std::nullopt;
    }
}

}  // namespace testing_support
