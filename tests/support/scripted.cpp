/*
 * Reads a scripted console's screen back as rows, a numbered dump, trimmed text or cell colours,
 * for tests to compare or print.
 */
#include "support/scripted.h"

#include <ostream>

namespace testing_support {

std::vector<std::string> ScriptedConsole::screenRows() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= screenkit::ScreenRows; ++r) rows.push_back(row(r));
    return rows;
}

std::string ScriptedConsole::dump() const {
    std::string out;
    for (int r = 1; r <= screenkit::ScreenRows; ++r) {
        // One-digit row numbers get a blank in front so that the bars line up.
        out += (r < 10 ? " " : "") + std::to_string(r) + "|" + row(r) + "|\n";
    }
    return out;
}

std::string trimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

Colors colorsAt(const screenkit::Console& console, int row, int column) {
    const auto& cell = console.cell(row, column);
    // A blinking cell of colour 7 gives 7 + 16 = 23.
    return {cell.fg + (cell.blink ? 16 : 0), cell.bg};
}

}  // namespace testing_support
