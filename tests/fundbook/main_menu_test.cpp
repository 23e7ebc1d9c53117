/*
 * Compares the drawn main menu with literal rows, once as a whole screen with its colours and once
 * for the padding of the two counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "fundbook/dialect.h"
#include "fundbook/main_menu.h"
#include "support/menu_screen.h"

using menu_tests::expectMenuColours;
using menu_tests::expectRows;
using menu_tests::MenuRun;
using menu_tests::times;

TEST(MainMenuScreen, FundbookWhole) {
    MenuRun run(fundbook::fundbookDialect());
    // The colours are set before the screen is cleared and drawn, since expectMenuColours is given
    // the same pair, 1 on 7, at the end.
    run.state.textColor = 1;
    run.state.backgroundColor = 7;
    run.state.useTextColors();
    run.t.console.setPrintWindow(1, 25);
    run.t.console.clearScreen();
    fundbook::drawMainMenu(run.state, 30, 1000);

    const std::string full = times(80, "░");
    // The box rows span 80 columns: 1 + 1 + 35 + 1 + 40 + 1 + 1. The title rows do too, with 21 +
    // 37 + 22.
    const std::string top = " ┌" + times(35, "─") + "┬" + times(40, "─") + "┐ ";
    const std::string bottom = " └" + times(35, "─") + "┴" + times(40, "─") + "┘ ";
    expectRows(run.t, {
        full,
        times(21, "░") + "┌" + times(35, "─") + "┐" + times(22, "░"),
        times(21, "░") + "│          FUND MANAGEMENT          │" + times(22, "░"),
        times(21, "░") + "└" + times(35, "─") + "┘" + times(22, "░"),
        full,
        top, " │  1 .. Load a File from Disk       │   6 .. Save Current File to Disk       │ ", bottom,
        top, " │  2 .. Compute Current Value       │   7 .. Sort Records                    │ ", bottom,
        top, " │  3 .. Display data from a Fund    │   8 .. How to...                       │ ", bottom,
        top, " │  4 .. Add and Edit Fund Name      │   0 .. End Program                     │ ", bottom,
        top, " │  5 .. Add and Edit Records        │   Funds =  30       Records =1000      │ ", bottom,
        full, full, full, full,
        "  ↑ ↓ Enter:            Select the number of your choice           :Type number ",
    });
    expectMenuColours(run.t, 1, 7);
}

TEST(MainMenuScreen, FundbookCountsRightAligned) {
    MenuRun run(fundbook::fundbookDialect());
    run.t.console.setPrintWindow(1, 25);
    fundbook::drawMainMenu(run.state, 3, 12);
    // Each count has four places, so 3 gets three blanks while 1000 above fills its field. Item 5
    // is on row 19 because five title rows and four boxes of three rows come before its own top
    // border.
    EXPECT_EQ(run.t.row(19), " │  5 .. Add and Edit Records        │   Funds =   3       Records =  12      │ ");
}
