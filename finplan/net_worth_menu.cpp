/*
 * Draws the net worth menu, waits for a choice and runs the matching dialog, editor or statement,
 * then starts over until leaving is agreed to. The steps are steered through the shared state: the
 * list name is set just before the editor reads it, and the printout switch is reset before each
 * choice. Each round redraws the screen, since the step before it has used it.
 */
#include "finplan/net_worth_menu.h"

#include <string>

#include "finplan/main_menu.h"
#include "finplan/net_worth_editor.h"
#include "finplan/net_worth_file.h"
#include "finplan/net_worth_statement.h"
#include "screenkit/screens/error_handler.h"
#include "screenkit/screens/framed_menu.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

namespace {

std::string shade(int count) { return std::string(static_cast<std::size_t>(count), '\xB0'); }

// The boxes come to the full 80 columns: the title is 21 + 1 + 35 + 1 + 22, an item frame 1 + 1 +
// 36 + 1 + 39 + 1 + 1. Five title rows and three frames of three rows fill rows 1 to 14, so the
// plain shading starts at row 15.
void drawNetWorthMenu(FinplanState& state) {
    screenkit::Console& console = state.console;
    const std::string frameTop = "\xB0\xDA" + std::string(36, '\xC4') + "\xC2" + std::string(39, '\xC4') + "\xBF\xB0";
    const std::string frameBottom = "\xB0\xC0" + std::string(36, '\xC4') + "\xC1" + std::string(39, '\xC4') + "\xD9\xB0";
    const char* items[] = {
        "\xB0\xB3  1 .. Load a File from Disk        \xB3   4 .. Save Current File to Disk      \xB3\xB0",
        "\xB0\xB3  2 .. Add and Edit Assets          \xB3   5 .. Display Current Net Worth      \xB3\xB0",
        "\xB0\xB3  3 .. Add and Edit Liabilities     \xB3   0 .. Return to Main Menu            \xB3\xB0",
    };
    console.printLine(shade(80));
    console.printLine(shade(21) + "\xDA" + std::string(35, '\xC4') + "\xBF" + shade(22));
    console.printLine(shade(21) + "\xB3        NET WORTH STATEMENT        \xB3" + shade(22));
    console.printLine(shade(21) + "\xC0" + std::string(35, '\xC4') + "\xD9" + shade(22));
    console.printLine(shade(80));
    for (const char* item : items) {
        console.printLine(frameTop);
        console.printLine(item);
        console.printLine(frameBottom);
    }
    for (int row = 15; row <= 23; ++row) console.printLine(shade(80));
    console.locate(24, 1);
    console.print(shade(80));
    console.setColors(3, 4);
    console.locate(25, 1);
    console.print(" \x18 \x19 Enter:             Select the number of your choice          :Type number  ");
    state.useTextColors();
}

// Leaving asks whether the file was saved whenever a list holds anything.
bool mayLeave(FinplanState& state) {
    screenkit::Console& console = state.console;
    console.clearScreen();
    // The counts decide this, not a comparison with the stored sheet, so the question comes up
    // even right after a save. An answer other than yes returns to the menu.
    if (state.sheet.assetCount == 0 && state.sheet.liabilityCount == 0) return true;
    console.locate(14, 22);
    console.printLine("Have you saved your File: " + state.currentFileName);
    console.printLine();
    console.print("                            Y)es or <ENTER> ");
    return screenkit::isYes(console.waitKey());
}

}  // namespace

void netWorthMenu(FinplanState& state) {
    const screenkit::FramedMenu menu = netWorthMenuLayout();
    for (;;) {
        state.console.clearScreen();
        // Printing starts switched off in each round, so a yes for one statement does not carry
        // over to the next.
        state.printoutOn = 0;
        drawNetWorthMenu(state);
        std::string choice = screenkit::selectMenuChoice(state, menu);
        // The menu shows no item 6, so that choice beeps and selects again without a redraw.
        while (choice == "6") {
            state.menuChoice = 6;
            state.console.beep();
            screenkit::clearMenuHighlight(state);
            choice = screenkit::selectMenuChoice(state, menu);
        }
        state.menuChoice = static_cast<float>(choice[0] - '0');
        switch (choice[0]) {
            case '1': loadNetWorthDialog(state); break;
            case '2':
                state.netWorthList = "1";
                editNetWorthList(state);
                break;
            case '3':
                state.netWorthList = "2";
                editNetWorthList(state);
                break;
            case '4': saveNetWorthDialog(state); break;
            case '5':
                screenkit::askPrintout(state, true);
                showNetWorthStatement(state);
                break;
            // Choice 0 lands here; a refused exit leaves the switch and the loop draws the menu
            // again.
            default:
                if (mayLeave(state)) return;
        }
    }
}

}  // namespace finplan
