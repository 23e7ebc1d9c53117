// A shared screen run in a program's dialect, and the rows and colours of a whole menu screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screenkit/screens/program_state.h"
#include "support/scripted.h"

namespace menu_tests {

using screenkit::ProgramState;
using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::ScriptedConsole;

// The console must be declared before the state, because members are built in that order and the
// state is given t.console.
struct MenuRun {
    explicit MenuRun(const screenkit::Dialect& dialect) : state(t.console, dialect) {}
    ScriptedConsole t;
    ProgramState state;
};

// Takes a string, not a char, so that a box character of several UTF-8 bytes can be repeated. A
// count of 0 gives "".
inline std::string times(int count, const std::string& piece) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// The size is asserted first because the loop indexes 25 rows; after that each wrong row is
// reported, not just the first.
inline void expectRows(const ScriptedConsole& t, const std::vector<std::string>& rows) {
    ASSERT_EQ(rows.size(), 25u);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
}

// Stops at the first wrong cell. Row 25 must be 3 on 4 whatever colours are passed in.
inline void expectMenuColours(const ScriptedConsole& t, int textColor, int backgroundColor) {
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(colorsAt(t.console, r, c), (Colors{textColor, backgroundColor})) << r << "," << c;
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(colorsAt(t.console, 25, c), (Colors{3, 4})) << "25," << c;
    EXPECT_EQ(t.console.foreground(), textColor);
    EXPECT_EQ(t.console.background(), backgroundColor);
}

}  // namespace menu_tests
