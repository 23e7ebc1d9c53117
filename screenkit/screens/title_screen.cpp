/*
 * Fills the screen with shading around two framed boxes and waits for a key. The rows are printed
 * in order from the top, so the loop bounds must agree with the number of box lines between them.
 */
#include "screenkit/screens/title_screen.h"

#include "screenkit/screens/prompts.h"

namespace screenkit {

namespace {

std::string shade(int count) { return Console::repeatChar(count, 176); }
std::string horizontal(int count) { return Console::repeatChar(count, 196); }

}  // namespace

void titleScreen(ProgramState& state) {
    Console& console = state.console;
    console.clearScreen();

    // The pieces of a row must add up to 80: 21 + 1 + 35 + 1 + 22 for the title box, 3 + 1 + 71 +
    // 1 + 4 for the slogan box.
    const std::string titleEdge = shade(21);
    const std::string titleAfter = shade(22);
    const std::string sloganEdge = shade(3);
    const std::string sloganAfter = shade(4);
    console.printLine(shade(80));
    console.printLine(titleEdge + "\xda" + horizontal(35) + "\xbf" + titleAfter);
    // The blanks after \xb3 also end the escape; a hex digit directly behind it would be read as
    // part of it.
    console.printLine(titleEdge + "\xb3      NEST EGG FINANCIAL SUITE     \xb3" + titleAfter);
    console.printLine(titleEdge + "\xb3               with                \xb3" + titleAfter);
    console.printLine(titleEdge + "\xb3   Simple Paths to a Big Fortune   \xb3" + titleAfter);
    console.printLine(titleEdge + "\xc0" + horizontal(35) + "\xd9" + titleAfter);
    for (int r = 7; r <= 12; ++r) console.printLine(shade(80));
    console.printLine(sloganEdge + "\xda" + horizontal(71) + "\xbf" + sloganAfter);
    console.printLine(sloganEdge + "\xb3    A very good method to acquire great wealth and enjoy early         \xb3" + sloganAfter);
    console.printLine(sloganEdge + "\xb3    retirement in luxury.                                              \xb3" + sloganAfter);
    console.printLine(sloganEdge + "\xc0" + horizontal(71) + "\xd9" + sloganAfter);
    for (int r = 17; r <= 23; ++r) console.printLine(shade(80));
    // Rows 24 and 25 lie at or below the window's bottom: written without line ends, nothing scrolls.
    console.locate(24, 1);
    console.print(shade(80));
    console.locate(25, 1);
    console.print(shade(80));

    // The prompt comes last because it overwrites part of the shading on row 25.
    pressEnterToContinue(state, state.dialect.titlePressEnter);
}

}  // namespace screenkit
