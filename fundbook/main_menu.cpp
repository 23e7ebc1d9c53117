/*
 * Draws the main menu as a framed two-column table with the fund and record counts in its lower
 * right cell. The text is laid out by hand, so the cells must keep the widths of the rules above
 * and below them: 35 characters on the left, 40 on the right.
 */
#include "fundbook/main_menu.h"

#include <cstdio>

namespace fundbook {

using namespace screenkit::box;
using screenkit::menuRule;
using screenkit::menuShade;

screenkit::FramedMenu mainMenuLayout() { return {9, 5, 4, 4, 41, '9'}; }

void drawMainMenu(screenkit::ProgramState& state, int fundCount, int recordCount) {
    screenkit::Console& console = state.console;
    state.useTextColors();
    console.locate(1, 1);
    screenkit::drawMenuTitle(console, 21, Vertical + "          FUND MANAGEMENT          " + Vertical, 22);
    console.printLine(menuShade(80));

    const std::string top = " " + TopLeft + menuRule(35) + TeeDown + menuRule(40) + TopRight;
    const std::string bottom = " " + BottomLeft + menuRule(35) + TeeUp + menuRule(40) + BottomRight;
    char counts[64];
    // Comes to exactly 40 characters while funds stay within three digits and records within four;
    // a wider number would push the right border out of line.
    std::snprintf(counts, sizeof counts, "   Funds = %3d       Records =%4d      ", fundCount, recordCount);
    // \xb3 is the vertical line of code page 437. A space must follow it, since a hex digit there
    // would be read as part of the escape.
    const std::string items[5] = {
        " \xb3  1 .. Load a File from Disk       \xb3   6 .. Save Current File to Disk       \xb3",
        " \xb3  2 .. Compute Current Value       \xb3   7 .. Sort Records                    \xb3",
        " \xb3  3 .. Display data from a Fund    \xb3   8 .. How to...                       \xb3",
        " \xb3  4 .. Add and Edit Fund Name      \xb3   0 .. End Program                     \xb3",
        " \xb3  5 .. Add and Edit Records        \xb3" + std::string(counts) + Vertical,
    };
    screenkit::drawMenuItems(console, top, items, bottom);
    for (int r = 21; r <= 23; ++r) console.printLine(menuShade(80));
    screenkit::drawMenuEntryLine(state,
                                 "  \x18 \x19 Enter:            Select the number of your choice           :Type number ");
}

}  // namespace fundbook
