/*
 * Draws the main menu on a scripted console and compares the whole 25-row screen, its colours and
 * the final cursor row. The drawing fills the bottom right corner, where a console could scroll,
 * so the second test checks that the top border is still on row 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "finplan/dialect.h"
#include "finplan/main_menu.h"
#include "support/menu_screen.h"

using menu_tests::expectMenuColours;
using menu_tests::expectRows;
using menu_tests::MenuRun;
using menu_tests::times;

TEST(MainMenuScreen, FinplanWhole) {
    MenuRun run(finplan::finplanDialect());
    run.state.useTextColors();
    run.t.console.setPrintWindow(1, 25);
    run.t.console.clearScreen();
    finplan::drawMainMenu(run.state);

    // Box characters take several bytes in UTF-8, so they are repeated as strings. Every row must
    // come to 80 columns: the frame is 1 + 1 + 36 + 1 + 39 + 1 + 1.
    const std::string full = times(80, "░");
    const std::string top = "░┌" + times(36, "─") + "┬" + times(39, "─") + "┐░";
    const std::string bottom = "░└" + times(36, "─") + "┴" + times(39, "─") + "┘░";
    // The rows add up to 25: six down to the double border, five items of three rows each, three
    // more borders and the prompt. Item 1 therefore sits on row 8.
    expectRows(run.t, {
        full,
        times(23, "░") + "┌" + times(35, "─") + "┐" + times(20, "░"),
        times(23, "░") + "│       FINANCIAL CALCULATIONS      │" + times(20, "░"),
        times(23, "░") + "└" + times(35, "─") + "┘" + times(20, "░"),
        full, full,
        top, "░│ 1 .. Savings Growth Calculator     │   6.. Mortgage Tables                 │░", bottom,
        top, "░│ 2 .. Retirement Income Calculator  │   7 .. Savings Growth Comparisons     │░", bottom,
        top, "░│ 3 .. Find Annual Compound Growth   │   8 .. How to...                      │░", bottom,
        top, "░│ 4 .. Payments on a Loan            │   9 .. Saving to build Capital        │░", bottom,
        top, "░│ 5 .. Net Worth                     │   0 .. End Program                    │░", bottom,
        full, full, full,
        "  ↑ ↓ Enter:            Select the number of your choice          :Type number  ",
    });
    expectMenuColours(run.t, 0, 3);
}

TEST(MainMenuScreen, DrawingDoesNotScroll) {
    // The cursor ends at row 25 column 80 and the window stays unscrolled.
    MenuRun run(finplan::finplanDialect());
    run.t.console.setPrintWindow(1, 25);
    finplan::drawMainMenu(run.state);
    EXPECT_EQ(run.t.row(1), times(80, "░"));
    EXPECT_EQ(run.t.console.cursorRow(), 25);
}
