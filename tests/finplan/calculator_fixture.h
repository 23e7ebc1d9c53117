// Shared fixture of the savings, growth, capital and retirement calculator tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "finplan/finplan_state.h"
#include "support/scripted.h"

namespace calculator_testing {

struct CalculatorScreen : ::testing::Test {
    testing_support::ScriptedConsole t;
    finplan::FinplanState state{t.console};

    void SetUp() override {
        t.console.setPrintWindow(1, 25);
        t.console.setColors(0, 3);
    }

    // Types the keys and runs the screen; false when it was still waiting for a key
    // after the last one.
    template <typename Screen>
    bool run(std::string_view keys, Screen screen) {
        t.backend.type(keys);
        try {
            screen(state);
        } catch (const screenkit::ScriptExhausted&) {
            return false;
        }
        return true;
    }

    std::string row(int r) const { return testing_support::trimRight(t.row(r)); }
    std::vector<std::string> printed() const { return t.backend.printerLines(); }
};

inline std::string rightAligned(std::string_view text, std::size_t width) {
    std::string out(text.size() < width ? width - text.size() : 0, ' ');
    return out.append(text);
}

// The yearly table's columns: year in 5-7, then fields ending at 29, 51 and 72.
inline std::string tableRow(std::string_view year, std::string_view a, std::string_view b, std::string_view c) {
    return "    " + rightAligned(year, 3) + std::string(10, ' ') + rightAligned(a, 12) + std::string(9, ' ') +
           rightAligned(b, 13) + std::string(8, ' ') + rightAligned(c, 13);
}

inline std::string totalRow(std::string_view a, std::string_view b, std::string_view c) {
    return "    Total     " + rightAligned(a, 15) + std::string(8, ' ') + rightAligned(b, 14) + std::string(7, ' ') +
           rightAligned(c, 14);
}

// The rule of finplan's tables: 68 box lines from column 5 (the printer's uses "-").
inline std::string screenRule() {
    std::string rule = "    ";
    for (int k = 0; k < 68; ++k) rule += "─";
    return rule;
}
inline std::string printerRule() { return "    " + std::string(68, '-'); }

}  // namespace calculator_testing
