/*
 * Runs a Console against a scripted backend and compares what ends up on its 80-column screen, at
 * the printer and in the beep count. Keys are queued on the backend before the call that reads
 * them, because a wait with no key left throws instead of blocking. Rows and columns count from 1,
 * and the window starts as rows 1 to 24, which leaves row 25 out of scrolling and clearing.
 * PauseRecorder adds a look at row 25 during a timed pause, when a passing message would be
 * visible.
 */
#include <gtest/gtest.h>

#include "support/scripted.h"

using screenkit::keys::Up;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

TEST(Console, EightyCharactersOnRow25DoNotScroll) {
    ScriptedConsole t;
    // With row 25 inside the window, a scroll at its end would carry "above" from row 24 to row
    // 23.
    t.console.setPrintWindow(1, 25);
    t.console.locate(24, 1);
    t.console.print("above");
    t.console.locate(25, 1);
    t.console.print(std::string(80, 'x'));
    EXPECT_EQ(trimRight(t.row(24)), "above");
    EXPECT_EQ(t.row(25), std::string(80, 'x'));
}

TEST(Console, LineEndOnWindowBottomScrollsOnlyTheWindow) {
    ScriptedConsole t;  // window 1 to 24 at start
    t.console.locate(25, 1);
    t.console.print("prompt");
    t.console.locate(1, 1);
    t.console.print("first");
    t.console.locate(24, 1);
    // The line end on row 24 moves the window up by one: "last" lands on row 23, row 24 turns
    // blank and the cursor stays there.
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
    // Set before clearing, so the blanked cells show whether they took the current background.
    t.console.setColors(0, 3);
    t.console.clearScreen();
    EXPECT_EQ(trimRight(t.row(25)), "kept");
    EXPECT_EQ(trimRight(t.row(3)), "");
    EXPECT_EQ(t.console.cell(3, 1).bg, 3);
    EXPECT_EQ(t.console.cursorRow(), 1);
}

TEST(Console, ItemThatDoesNotFitStartsOnTheNextRow) {
    ScriptedConsole t;
    t.console.print(std::string(45, 'a'));
    // Only 35 of the 80 columns are left, so the second 45 characters move to row 2 whole instead
    // of being split.
    t.console.print(std::string(45, 'b'));
    EXPECT_EQ(trimRight(t.row(1)), std::string(45, 'a'));
    EXPECT_EQ(trimRight(t.row(2)), std::string(45, 'b'));
}

TEST(Console, FullRowThenLineEndMovesDownOnce) {
    ScriptedConsole t;
    // The 80th character fills the row and the line end follows: together they must move down one
    // row, not two, or "b" would land on row 3.
    t.console.printLine(std::string(80, 'a'));
    t.console.print("b");
    EXPECT_EQ(trimRight(t.row(2)), "b");
}

TEST(Console, InkeyReturnsNothingThenExtendedKeys) {
    ScriptedConsole t;
    // Unlike waitKey, inkey answers an empty script with an empty string.
    EXPECT_EQ(t.console.inkey(), "");
    t.backend.press(Up);
    const std::string key = t.console.inkey();
    ASSERT_EQ(key.size(), 2u);
    EXPECT_EQ(key[0], '\0');
    EXPECT_EQ(key[1], 72);
}

TEST(Console, InputFieldRedoesOnCommaAndTrims) {
    ScriptedConsole t;
    // The comma spoils the first answer, so the question is asked again. Blanks around "word"
    // leave the returned value but stay on the screen as typed.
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
    // "a" takes column 1, so reaching column 5 adds three blanks.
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
    t.backend.type("a\"b\r");
    EXPECT_EQ(t.console.inputLine("", "\""), "ab");
    EXPECT_EQ(t.backend.beeps, 1);
}

namespace {
// Keeps row 25 as each timed pause shows it.
struct PauseRecorder : screenkit::ScriptedBackend {
    std::vector<std::string> rowsAtPauses;
    // Null until the first present, so a pause must come after one. It points at the live screen,
    // and pause reads the row as it is then.
    const screenkit::Screen* screen = nullptr;
    void present(const screenkit::Screen& shown, int row, int column, bool visible) override {
        screen = &shown;
        ScriptedBackend::present(shown, row, column, visible);
    }
    void pause(int milliseconds) override {
        std::string row;
        for (int c = 1; c <= screenkit::ScreenColumns; ++c) row += static_cast<char>(screen->at(25, c).ch);
        rowsAtPauses.push_back(trimRight(row));
        ScriptedBackend::pause(milliseconds);
    }
};
}  // namespace

TEST(Console, TheFirstPrintoutToTheDefaultFileSaysWhereItWentOnceAndRow25ComesBack) {
    PauseRecorder backend;
    backend.defaultPrinter = "PRINTER.TXT";
    screenkit::Console console(backend);
    console.locate(25, 1);
    console.print("prompt row");
    console.printerEndJob();  // nothing printed: nothing to say
    console.printerPrintLine("first report");
    console.printerEndJob();
    console.printerPrintLine("second report");
    console.printerEndJob();
    // Three jobs are ended but one pause is expected: the first had no output, and the third
    // follows a notice already given.
    ASSERT_EQ(backend.rowsAtPauses.size(), 1u);
    EXPECT_EQ(backend.rowsAtPauses[0], " Printed to PRINTER.TXT");
    EXPECT_EQ(trimRight(console.rowText(25)), "prompt row");
    // "prompt row" has 10 characters, so column 11 shows that the cursor came back as well.
    EXPECT_EQ(console.cursorColumn(), 11);

    // A chosen destination, or a job that failed, says nothing.
    PauseRecorder chosen;
    screenkit::Console other(chosen);
    other.printerPrintLine("report");
    other.printerEndJob();
    PauseRecorder failing;
    failing.defaultPrinter = "PRINTER.TXT";
    failing.printerFailsAfterWrites = 1;
    screenkit::Console broken(failing);
    EXPECT_THROW(broken.printerPrintLine("report"), screenkit::PrinterFailure);
    broken.printerEndJob();
    EXPECT_TRUE(chosen.rowsAtPauses.empty());
    EXPECT_TRUE(failing.rowsAtPauses.empty());
}

// A paste into a line is typed up to its first line end; the rest of it is dropped, and the
// line waits for the user's own Enter. The next paste is typed again.
TEST(Console, APasteIsTypedIntoALineUpToItsFirstLineEnd) {
    ScriptedConsole t;
    namespace keys = screenkit::keys;
    t.backend.press(keys::PasteStart);
    // "ab" is typed; the line end and everything after it up to PasteEnd are dropped.
    t.backend.type("ab\rcd\r");
    t.backend.press(keys::PasteEnd);
    t.backend.type("e");
    t.backend.press(keys::PasteStart);
    t.backend.type("f\rg");
    t.backend.press(keys::PasteEnd);
    // This Enter is outside a paste, so it ends the line: "ab", "e" and "f" make "abef".
    t.backend.type("\r");
    EXPECT_EQ(t.console.inputLine(""), "abef");
    // Outside a field a paste types nothing at all.
    t.backend.press(keys::PasteStart);
    t.backend.type("1\r");
    t.backend.press(keys::PasteEnd);
    t.backend.type("2");
    EXPECT_EQ(t.console.waitKey(), "2");
}
