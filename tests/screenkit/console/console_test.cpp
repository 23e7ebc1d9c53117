/*
 * Text goes to a scripted screen of 25 rows by 80 columns, and the tests read back its rows,
 * cursor, cells and printer bytes. Rows and columns count from 1, and output scrolls or clears
 * only inside the print window, which leaves row 25 free for prompts by default. Keys are queued
 * before the input calls that take them.
 */
#include <gtest/gtest.h>

#include "support/scripted.h"

using screenkit::keys::Up;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

// The window must include row 25 for this to be a test: a scroll after the last cell would lift
// "above" to row 23.
TEST(Console, EightyCharactersOnRow25DoNotScroll) {
    ScriptedConsole t;
    t.console.setPrintWindow(1, 25);
    t.console.locate(24, 1);
    t.console.print("above");
    t.console.locate(25, 1);
    t.console.print(std::string(80, 'x'));
    EXPECT_EQ(trimRight(t.row(24)), "above");
    EXPECT_EQ(t.row(25), std::string(80, 'x'));
}

// The line end moves rows 1 to 24 up by one, so "last" lands on row 23 and the cursor stays on 24.
TEST(Console, LineEndOnWindowBottomScrollsOnlyTheWindow) {
    ScriptedConsole t;  // window 1 to 24 at start
    t.console.locate(25, 1);
    t.console.print("prompt");
    t.console.locate(1, 1);
    t.console.print("first");
    t.console.locate(24, 1);
    t.console.printLine("last");
    EXPECT_EQ(trimRight(t.row(23)), "last");
    EXPECT_EQ(trimRight(t.row(24)), "");
    EXPECT_EQ(trimRight(t.row(25)), "prompt");
    EXPECT_EQ(t.console.cursorRow(), 24);
}

TEST(Console, ClearScreenLeavesRowsOutsideTheWindow) {
    ScriptedConsole t;
    t.console.locate(25, 1);
    t.console.print("kept");
    t.console.locate(3, 1);
    t.console.print("gone");
    t.console.setColors(0, 3);
    t.console.clearScreen();
    EXPECT_EQ(trimRight(t.row(25)), "kept");
    EXPECT_EQ(trimRight(t.row(3)), "");
    // Cleared cells take the current background colour.
    EXPECT_EQ(t.console.cell(3, 1).bg, 3);
    EXPECT_EQ(t.console.cursorRow(), 1);
}

// 45 + 45 exceeds 80, so the second item moves down whole instead of being split.
TEST(Console, ItemThatDoesNotFitStartsOnTheNextRow) {
    ScriptedConsole t;
    t.console.print(std::string(45, 'a'));
    t.console.print(std::string(45, 'b'));
    EXPECT_EQ(trimRight(t.row(1)), std::string(45, 'a'));
    EXPECT_EQ(trimRight(t.row(2)), std::string(45, 'b'));
}

// Moving down once for the full row and again for the line end would put "b" on row 3.
TEST(Console, FullRowThenLineEndMovesDownOnce) {
    ScriptedConsole t;
    t.console.printLine(std::string(80, 'a'));
    t.console.print("b");
    EXPECT_EQ(trimRight(t.row(2)), "b");
}

// inkey does not wait. An extended key comes as two characters, a zero byte and then its code.
TEST(Console, InkeyReturnsNothingThenExtendedKeys) {
    ScriptedConsole t;
    EXPECT_EQ(t.console.inkey(), "");
    t.backend.press(Up);
    const std::string key = t.console.inkey();
    ASSERT_EQ(key.size(), 2u);
    EXPECT_EQ(key[0], '\0');
    EXPECT_EQ(key[1], 72);
}

// A comma would make two fields, so the entry is asked for again. Trimming affects the result, not
// the screen.
TEST(Console, InputFieldRedoesOnCommaAndTrims) {
    ScriptedConsole t;
    t.backend.type("one, two\r  word  \r");
    EXPECT_EQ(t.console.inputField("Name"), "word");
    EXPECT_EQ(trimRight(t.row(1)), "Name? one, two");
    EXPECT_EQ(trimRight(t.row(2)), "Redo from start");
    EXPECT_EQ(trimRight(t.row(3)), "Name?   word");
}

TEST(Console, InputLineKeepsBlanksAndCommas) {
    ScriptedConsole t;
    t.backend.type("  a, b\r");
    EXPECT_EQ(t.console.inputLine("> "), "  a, b");
}

TEST(Console, BackspaceInLineEntryBlanksTheLastCell) {
    ScriptedConsole t;
    t.backend.type("abc\b\r");
    EXPECT_EQ(t.console.inputLine(""), "ab");
    EXPECT_EQ(trimRight(t.row(1)), "ab");
}

TEST(Console, PrinterLinesEndInCrLf) {
    ScriptedConsole t;
    t.console.printerPrint("a");
    // Three blanks after "a" put the next character in column 5.
    t.console.printerTabTo(5);
    t.console.printerPrintLine("b");
    EXPECT_EQ(t.backend.printerBytes, "a   b\r\n");
}

TEST(Console, RunningOutOfKeysEndsTheScript) {
    ScriptedConsole t;
    EXPECT_THROW(t.console.waitKey(), screenkit::ScriptExhausted);
}

TEST(Console, RefusedCharactersBeepAndAreNotTaken) {
    ScriptedConsole t;
    // The second argument lists the characters to refuse; the quote is dropped and the entry goes
    // on.
    t.backend.type("a\"b\r");
    EXPECT_EQ(t.console.inputLine("", "\""), "ab");
    EXPECT_EQ(t.backend.beeps, 1);
}
