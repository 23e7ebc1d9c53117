/*
 * Runs the menu chooser on a scripted console: keys are queued first, then selectMenuChoice reads
 * them until one returns a choice, and the tests check that choice, the beeps and the cells left
 * on screen. Three layouts from two programs go through one table of cases, and separate tests
 * cover colours, clicks, pastes and a script that runs out. Screen positions are written out as
 * numbers, so moving an item in a layout means changing them here too.
 */
#include "screenkit/screens/framed_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "finplan/main_menu.h"
#include "fundbook/main_menu.h"
#include "support/menu_screen.h"
#include "support/program_dialects.h"
#include "support/scripted.h"

using menu_tests::MenuRun;
using screenkit::FramedMenu;
using testing_support::Program;
using screenkit::ProgramState;
using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::ScriptedConsole;
namespace keys = screenkit::keys;

namespace {

enum class Menu { Fundbook, Finplan, NetWorth };

FramedMenu menuOf(Menu menu) {
    switch (menu) {
        case Menu::Fundbook: return fundbook::mainMenuLayout();
        case Menu::Finplan: return finplan::mainMenuLayout();
        default: return finplan::netWorthMenuLayout();
    }
}

struct PointerCase {
    const char* name;
    Menu menu;
    std::vector<std::string> keys;  // ends with the key that returns
    std::string result;
    // Total for the whole key sequence, not just for the last key.
    int beeps;
    int row;  // where the highlight stands when the choice is returned
    int column;
    // The two cells at row and column, a blank and a digit. They follow the highlight, not the
    // result: typing 3 while the seventh item is highlighted returns "3" but leaves " 7" here.
    std::string shown;
};
// Shown by its name, in test names and failures alike.
void PrintTo(const PointerCase& c, std::ostream* out) { *out << c.name; }

class MenuPointer : public ::testing::TestWithParam<PointerCase> {};

// GoogleTest builds each test's name from this, so case names must be unique and hold only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<PointerCase>& tested) { return tested.param.name; }

TEST_P(MenuPointer, MovesBeepsAndReturns) {
    const PointerCase& c = GetParam();
    // The net worth menu is one of finplan's layouts, so it runs under that program too.
    MenuRun run(c.menu == Menu::Fundbook ? Program::Fundbook : Program::Finplan);
    run.state.useTextColors();
    for (const auto& key : c.keys) run.t.backend.press(key);

    EXPECT_EQ(screenkit::selectMenuChoice(run.state, menuOf(c.menu)), c.result);
    EXPECT_EQ(run.t.backend.beeps, c.beeps);
    EXPECT_EQ(run.t.text(c.row, c.column, 2), c.shown);
    // Both cells of the number are checked, since the highlight covers the blank before the digit
    // as well.
    EXPECT_EQ(colorsAt(run.t.console, c.row, c.column), (Colors{31, 3}));
    EXPECT_EQ(colorsAt(run.t.console, c.row, c.column + 1), (Colors{31, 3}));
    // The highlight colour must not leak into what is printed next: the console is back on the
    // normal foreground.
    EXPECT_EQ(run.t.console.foreground(), 0);
    // A leftover key would mean that the choice came back before the script's last key.
    EXPECT_EQ(run.t.backend.keysLeft(), 0u);
}

const std::string D = keys::Down;
const std::string U = keys::Up;

// Arriving on the first or last position beeps, and so does pushing against it: in the
// nine-position fundbook menu eight Downs give one beep and a ninth gives a second. The last
// position shows and returns 0, yet its ordinal can still be typed: 9 in fundbook, 6 in net worth,
// both without moving the highlight. Net worth refuses 7 with a beep and goes on waiting.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPointer,
    ::testing::Values(
        PointerCase{"UpOnFirstBeepsAndStays", Menu::Fundbook, {U, "\r"}, "1", 1, 7, 4, " 1"},
        PointerCase{"DownMovesWithoutBeep", Menu::Fundbook, {D, "\r"}, "2", 0, 10, 4, " 2"},
        PointerCase{"BackToFirstBeeps", Menu::Fundbook, {D, U, "\r"}, "1", 1, 7, 4, " 1"},
        PointerCase{"FifthToSixthCrossesColumns", Menu::Fundbook, {D, D, D, D, D, "\r"}, "6", 0, 7, 41, " 6"},
        PointerCase{"LastPositionShowsZeroAndBeeps", Menu::Fundbook, {D, D, D, D, D, D, D, D, "\r"}, "0", 1, 16, 41,
                    " 0"},
        PointerCase{"StayingOnLastBeepsAgain", Menu::Fundbook, {D, D, D, D, D, D, D, D, D, "\r"}, "0", 2, 16, 41,
                    " 0"},
        PointerCase{"TypedDigitWhereverThePointer", Menu::Fundbook, {D, D, D, D, D, D, "3"}, "3", 0, 10, 41, " 7"},
        PointerCase{"NineIsTakenByTheMenu", Menu::Fundbook, {"9"}, "9", 0, 7, 4, " 1"},
        PointerCase{"LettersAndEscapeBeep", Menu::Fundbook, {"x", keys::Escape, "\x7f", "4"}, "4", 3, 7, 4, " 1"},
        PointerCase{"SideKeysBeepOnlyAtTheEnds", Menu::Fundbook, {keys::Left, D, keys::Right, keys::function(1), "\r"},
                    "2", 1, 10, 4, " 2"},
        PointerCase{"FinplanTenthPosition", Menu::Finplan, {D, D, D, D, D, D, D, D, D, "\r"}, "0", 1, 20, 42, " 0"},
        PointerCase{"FinplanFirstPosition", Menu::Finplan, {"\r"}, "1", 0, 8, 3, " 1"},
        PointerCase{"FinplanSixth", Menu::Finplan, {D, D, D, D, D, "\r"}, "6", 0, 8, 42, " 6"},
        PointerCase{"NetWorthThirdToFourth", Menu::NetWorth, {D, D, D, "\r"}, "4", 0, 7, 42, " 4"},
        PointerCase{"NetWorthLastShowsZero", Menu::NetWorth, {D, D, D, D, D, "\r"}, "0", 1, 13, 42, " 0"},
        PointerCase{"NetWorthRefusesSevenTakesSix", Menu::NetWorth, {"7", "6"}, "6", 1, 7, 4, " 1"}),
    caseName);

// Plain tests can share the MenuPointer name because the parameterized ones are registered under
// the Cases/ prefix.
TEST(MenuPointer, OldHighlightGoesBackToNormalColours) {
    MenuRun run(Program::Fundbook);
    run.state.useTextColors();
    run.t.backend.press(D);
    run.t.backend.press(D);
    run.t.backend.type("7");
    EXPECT_EQ(screenkit::selectMenuChoice(run.state, fundbook::mainMenuLayout()), "7");
    // Rows 7 and 10 hold items 1 and 2, which the two Downs passed on the way to item 3 at row 13.
    for (int row : {7, 10}) {
        EXPECT_EQ(colorsAt(run.t.console, row, 4), (Colors{0, 3})) << row;
        EXPECT_EQ(colorsAt(run.t.console, row, 5), (Colors{0, 3})) << row;
    }
    EXPECT_EQ(run.t.text(7, 4, 2), " 1");
    EXPECT_EQ(run.t.text(10, 4, 2), " 2");
    EXPECT_EQ(colorsAt(run.t.console, 13, 5), (Colors{31, 3}));
}

TEST(MenuPointer, HighlightKeepsTheUsersBackground) {
    MenuRun run(Program::Finplan);
    run.state.textColor = 14;
    run.state.backgroundColor = 1;
    // Comes after the two colours are set, so that the console takes them up before the menu runs.
    run.state.useTextColors();
    run.t.backend.press(D);
    run.t.backend.type("5");
    EXPECT_EQ(screenkit::selectMenuChoice(run.state, finplan::mainMenuLayout()), "5");
    EXPECT_EQ(colorsAt(run.t.console, 8, 4), (Colors{14, 1}));
    // Only the foreground changes to 31; background 1 stays.
    EXPECT_EQ(colorsAt(run.t.console, 11, 4), (Colors{31, 1}));
    EXPECT_EQ(run.t.console.foreground(), 14);
}

TEST(MenuPointer, ClearHighlightLeavesNoNumberBlinking) {
    MenuRun run(Program::Fundbook);
    run.state.useTextColors();
    run.t.backend.press(D);
    run.t.backend.press(D);
    run.t.backend.type("9");
    ASSERT_EQ(screenkit::selectMenuChoice(run.state, fundbook::mainMenuLayout()), "9");
    // The highlight is still on item 3 when the choice returns, so clearing it is a separate call.
    screenkit::clearMenuHighlight(run.state);
    // Blinking foregrounds are 16 and above, the highlight's 31 being 15 plus 16, so the whole
    // screen must stay below that.
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_LT(colorsAt(run.t.console, row, column).foreground, 16) << row << "," << column;
    EXPECT_EQ(run.t.text(13, 4, 2), " 3");
}

// A click anywhere from the cell after an item's left line to the cell before its right
// one types the item's digit; a click on a line, or where no item is, does nothing.
TEST(MenuPointer, AClickPicksTheItemFromOneEdgeOfItsFrameToTheOther) {
    const struct {
        int row, column;
        const char* picked;
    } cases[] = {{7, 3, "1"}, {7, 37, "1"}, {7, 39, "6"}, {7, 78, "6"}, {16, 78, "0"}, {19, 37, "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        MenuRun run(Program::Fundbook);
        fundbook::drawMainMenu(run.state, 0, 0);
        // Queued ahead of the real click, so a line wrongly taken for an item would end the menu
        // early: in the 7,39 case a hit on column 2 or 38 would return "1", not "6".
        for (const int line : {2, 38, 79}) run.t.backend.press(keys::click(c.row, line));
        run.t.backend.press(keys::click(19, 60));  // the counts beside item 5
        run.t.backend.press(keys::click(c.row, c.column));
        EXPECT_EQ(screenkit::selectMenuChoice(run.state, fundbook::mainMenuLayout()), c.picked);
        EXPECT_EQ(run.t.backend.beeps, 0);
    }
}

// A paste in a menu is data, not keys: its digits pick nothing and beep for nothing.
TEST(MenuPointer, APasteIsNoKeys) {
    MenuRun run(Program::Fundbook);
    run.t.backend.press(keys::PasteStart);
    // Read as keys, the 3 would be returned at once; instead the 2 typed after the paste is the
    // answer.
    run.t.backend.type("3\rx");
    run.t.backend.press(keys::PasteEnd);
    run.t.backend.type("2");
    EXPECT_EQ(screenkit::selectMenuChoice(run.state, fundbook::mainMenuLayout()), "2");
    EXPECT_EQ(run.t.backend.beeps, 0);
}

TEST(MenuPointer, KeepsWaitingUntilADigitComes) {
    MenuRun run(Program::Fundbook);
    run.t.backend.press(D);
    // Down alone chooses nothing, so the menu asks for another key and the empty script throws.
    EXPECT_THROW(screenkit::selectMenuChoice(run.state, fundbook::mainMenuLayout()), screenkit::ScriptExhausted);
    EXPECT_EQ(colorsAt(run.t.console, 10, 4).foreground, 31);
}

}  // namespace
