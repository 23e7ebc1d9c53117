// A program's command line run in the test's own process, and the figures read off
// screen lines, for tests that hold a command's output against the screens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screenkit/command_line.h"
#include "screenkit/number_field.h"
#include "support/scripted.h"

namespace testing_support {

struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

CommandRun runCommand(const screenkit::CommandLineProgram& program, const std::vector<std::string>& args);

// Every decimal figure of a screen line, without "$" and thousands separators.
std::vector<std::string> figuresIn(const std::string& line);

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
