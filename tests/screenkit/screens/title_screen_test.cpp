/*
 * Compares the title screen with a full 25-row picture built here, and checks how each program
 * asks for a key and what it leaves behind. With no key queued the screen throws ScriptExhausted
 * at its prompt, so the whole drawing can be read. With a key it returns, and the tests see
 * whether the picture stays or is cleared.
 */
#include "screenkit/screens/title_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/program_dialects.h"
#include "support/scripted.h"

using testing_support::Program;
using screenkit::ProgramState;
using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

namespace {

struct Session {
    // The colours are set here because the title is drawn in whatever colours are in force.
    explicit Session(Program program) : state(t.console, program) { state.useTextColors(); }
    // Declared before state, which is built from t.console.
    ScriptedConsole t;
    ProgramState state;
};

// Repeats a string rather than a char, since the shade and line characters take several bytes each
// in UTF-8.
std::string times(int count, const std::string& piece) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// Each row adds up to 80 cells: 21 + 1 + 35 + 1 + 22 for the upper box, 3 + 1 + 71 + 1 + 4 for the
// lower. Row r is at index r - 1.
std::vector<std::string> titleRows() {
    const std::string full = times(80, "░");
    const std::string before = times(21, "░");
    const std::string after = times(22, "░");
    std::vector<std::string> rows = {
        full,
        before + "┌" + times(35, "─") + "┐" + after,
        before + "│      NEST EGG FINANCIAL SUITE     │" + after,
        before + "│               with                │" + after,
        before + "│   Simple Paths to a Big Fortune   │" + after,
        before + "└" + times(35, "─") + "┘" + after,
    };
    for (int r = 7; r <= 12; ++r) rows.push_back(full);
    rows.push_back("░░░┌" + times(71, "─") + "┐░░░░");
    rows.push_back("░░░│    A very good method to acquire great wealth and enjoy early         │░░░░");
    rows.push_back("░░░│    retirement in luxury.                                              │░░░░");
    rows.push_back("░░░└" + times(71, "─") + "┘░░░░");
    for (int r = 17; r <= 25; ++r) rows.push_back(full);
    return rows;
}

TEST(TitleScreen, FundbookWholeScreenWithItsPrompt) {
    Session run(Program::Fundbook);
    EXPECT_THROW(screenkit::titleScreen(run.state), screenkit::ScriptExhausted);
    auto rows = titleRows();
    // Only the prompt's 27 cells, columns 27 to 53, replace the shading; nothing around them is
    // blanked.
    rows[24] = times(26, "░") + " Press <ENTER> to Continue " + times(27, "░");
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(run.t.row(r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
    for (int c = 1; c <= 80; ++c) {
        const bool prompt = c >= 27 && c < 27 + 27;
        EXPECT_EQ(colorsAt(run.t.console, 25, c), prompt ? (Colors{3, 4}) : (Colors{0, 3})) << c;
        EXPECT_EQ(colorsAt(run.t.console, 12, c), (Colors{0, 3})) << c;
    }
}

TEST(TitleScreen, FundbookAnyKeyEndsAndTheScreenStays) {
    Session run(Program::Fundbook);
    run.t.backend.type("q");
    screenkit::titleScreen(run.state);
    EXPECT_EQ(run.t.backend.keysLeft(), 0u);
    EXPECT_EQ(run.t.row(3), titleRows()[2]);
    EXPECT_EQ(run.t.text(25, 27, 27), " Press <ENTER> to Continue ");
    EXPECT_EQ(run.t.console.foreground(), 0);
    EXPECT_EQ(run.t.console.background(), 3);
}

TEST(TitleScreen, FinplanPromptsAtColumn26AndClearsAfterTheKey) {
    Session run(Program::Finplan);
    EXPECT_THROW(screenkit::titleScreen(run.state), screenkit::ScriptExhausted);
    auto rows = titleRows();
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(run.t.row(r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
    // Here 63 cells from column 10 are blanked and the prompt starts at column 26, leaving shading
    // only at both ends.
    EXPECT_EQ(run.t.row(25), times(9, "░") + times(16, " ") + " Press <ENTER> to Continue " + times(20, " ") + times(8, "░"));

    // A second run, because the first one stopped at the prompt and never reached the clearing
    // that follows a key.
    Session next(Program::Finplan);
    next.t.backend.press(screenkit::keys::Escape);
    screenkit::titleScreen(next.state);
    EXPECT_EQ(next.t.backend.keysLeft(), 0u);
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(trimRight(next.t.row(r)), "") << r;
}

TEST(TitleScreen, ShownInTheColoursInForce) {
    Session run(Program::Fundbook);
    run.state.textColor = 14;
    run.state.backgroundColor = 1;
    run.state.useTextColors();
    run.t.backend.type("\r");
    screenkit::titleScreen(run.state);
    EXPECT_EQ(colorsAt(run.t.console, 1, 1), (Colors{14, 1}));
    EXPECT_EQ(colorsAt(run.t.console, 24, 80), (Colors{14, 1}));
    // The prompt keeps its own pair, whatever colours the user has chosen.
    EXPECT_EQ(colorsAt(run.t.console, 25, 27), (Colors{3, 4}));
}

}  // namespace
