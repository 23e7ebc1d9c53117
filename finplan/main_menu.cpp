/*
 * Draws the main menu as an 80-column picture from the top of the screen down and supplies the
 * geometry by which a choice is picked. runFinplan calls drawMainMenu first and then passes
 * mainMenuLayout to the selection, so the drawn items and the layout must be changed together.
 */
#include "finplan/main_menu.h"

namespace finplan {

using namespace screenkit::box;
using screenkit::menuRule;
using screenkit::menuShade;

screenkit::FramedMenu mainMenuLayout() { return {10, 5, 5, 3, 42, '9'}; }
screenkit::FramedMenu netWorthMenuLayout() { return {6, 3, 4, 4, 42, '6'}; }

void drawMainMenu(screenkit::ProgramState& state) {
    screenkit::Console& console = state.console;
    state.useTextColors();
    console.locate(1, 1);
    screenkit::drawMenuTitle(console, 23, Vertical + "       FINANCIAL CALCULATIONS      " + Vertical, 20);
    console.printLine(menuShade(80));
    console.printLine(menuShade(80));

    // The space after \xb3 also ends the escape: a digit straight behind it would be read as part
    // of the code.
    const std::string items[5] = {
        "\xb0\xb3 1 .. Savings Growth Calculator     \xb3   6.. Mortgage Tables                 \xb3\xb0",
        "\xb0\xb3 2 .. Retirement Income Calculator  \xb3   7 .. Savings Growth Comparisons     \xb3\xb0",
        "\xb0\xb3 3 .. Find Annual Compound Growth   \xb3   8 .. How to...                      \xb3\xb0",
        "\xb0\xb3 4 .. Payments on a Loan            \xb3   9 .. Saving to build Capital        \xb3\xb0",
        "\xb0\xb3 5 .. Net Worth                     \xb3   0 .. End Program                    \xb3\xb0",
    };
    // 1 + 1 + 36 + 1 + 39 + 1 + 1 makes 80 columns, so the item texts must keep their 36 and 39
    // characters to meet the frame.
    const std::string top = menuShade(1) + TopLeft + menuRule(36) + TeeDown + menuRule(39) + TopRight + menuShade(1);
    const std::string bottom =
        menuShade(1) + BottomLeft + menuRule(36) + TeeUp + menuRule(39) + BottomRight + menuShade(1);
    screenkit::drawMenuItems(console, top, items, bottom);
    for (int r = 22; r <= 23; ++r) console.printLine(menuShade(80));
    screenkit::drawMenuEntryLine(state,
                                 "  \x18 \x19 Enter:            Select the number of your choice          :Type number  ");
}

}  // namespace finplan
