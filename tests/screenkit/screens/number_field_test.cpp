/*
 * Checks the number field that both programs use: which keys it takes, what it draws, and the
 * single-precision figure it returns. The fixture's read queues the keys, sets the colours, places
 * the cursor and calls readNumberField, in that order. One console serves a whole test, so beeps
 * add up and cells from an earlier entry stay unless the field overwrites them. The last test runs
 * the same keys through two backends, one that hides waiting keys and one that shows them, and
 * expects equal results with fewer redraws.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/program_dialects.h"
#include "screenkit/screens/number_field.h"
#include "support/scripted.h"

using testing_support::Program;
using screenkit::ProgramState;
using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::ScriptedConsole;

namespace {

constexpr int Row = 5;
constexpr int Column = 20;
// The waiting question mark has its own colours, so a test can tell it from typed text, which
// appears in Normal.
const Colors Mark{31, 3};
const Colors Normal{0, 3};

struct NumberField : ::testing::Test {
    ScriptedConsole t;
    // Most tests use this state; those for Finplan build a second one on the same console, t.
    ProgramState fundbook{t.console, Program::Fundbook};

    float read(ProgramState& state, const std::string& typed) {
        t.backend.type(typed);
        state.useTextColors();
        // Back to the same cell each time, so a second read in one test draws over the first.
        t.console.locate(Row, Column);
        return screenkit::readNumberField(state);
    }
};

}  // namespace

TEST_F(NumberField, EnterAtOnceGivesZeroAndLeavesTheMark) {
    EXPECT_EQ(read(fundbook, "\r"), 0.0f);
    EXPECT_EQ(t.text(Row, Column, 2), "? ");
    EXPECT_EQ(colorsAt(t.console, Row, Column), Mark);
    // Enter moves the cursor to the start of the next row, even when nothing was typed.
    EXPECT_EQ(t.console.cursorRow(), Row + 1);
    EXPECT_EQ(t.console.cursorColumn(), 1);
    EXPECT_FALSE(t.console.cursorVisible());
    EXPECT_EQ(t.backend.beeps, 0);
}

TEST_F(NumberField, DigitsAndPointCoverTheMark) {
    EXPECT_EQ(read(fundbook, "12.5\r"), 12.5f);
    EXPECT_EQ(t.text(Row, Column, 5), "12.5 ");
    // The first digit takes the mark's own cell, so its colours must go as well as its character.
    for (int c = Column; c < Column + 4; ++c) EXPECT_EQ(colorsAt(t.console, Row, c), Normal);
}

TEST_F(NumberField, ReadsAsFarAsTheTextFormsANumber) {
    // The second point is accepted as a key without a beep; just the conversion at Enter stops
    // there, giving 1.2. For ".." no number forms at all and the result is 0.
    EXPECT_EQ(read(fundbook, "1.2.3\r"), 1.2f);
    EXPECT_EQ(read(fundbook, "0.1\r"), 0.1f);  // single precision, not the double 0.1
    EXPECT_EQ(read(fundbook, "..\r"), 0.0f);
    EXPECT_EQ(t.backend.beeps, 0);
}

TEST_F(NumberField, MinusOnlyInFinplanAndOnlyFirst) {
    // Fundbook refuses the minus with a beep and reads on, so the 5 comes out positive.
    EXPECT_EQ(read(fundbook, "-5\r"), 5.0f);
    EXPECT_EQ(t.backend.beeps, 1);

    ProgramState finplan{t.console, Program::Finplan};
    EXPECT_EQ(read(finplan, "-4\r"), -4.0f);
    // Still 1 from the Fundbook entry above: a leading minus is accepted here. The minus after the
    // 4 then raises it to 2.
    EXPECT_EQ(t.backend.beeps, 1);
    EXPECT_EQ(read(finplan, "4-\r"), 4.0f);
    EXPECT_EQ(t.backend.beeps, 2);
    EXPECT_EQ(t.text(Row, Column, 1), "4");
    EXPECT_EQ(read(finplan, "-\r"), 0.0f);
}

TEST_F(NumberField, RefusedKeysBeepAndChangeNothing) {
    t.backend.press(screenkit::keys::Up);
    t.backend.press(screenkit::keys::Delete);
    // The literal is split because a hex escape takes every hex digit that follows: "\x1b7" would
    // be one escape, not Escape and a 7. Up, Delete, a, the blank and Escape make the five beeps.
    EXPECT_EQ(read(fundbook, "a \x1b" "7\r"), 7.0f);
    EXPECT_EQ(t.backend.beeps, 5);
    EXPECT_EQ(t.text(Row, Column, 2), "7 ");
}

TEST_F(NumberField, RefusedKeyOnEmptyEntryKeepsTheMark) {
    EXPECT_EQ(read(fundbook, "x\r"), 0.0f);
    EXPECT_EQ(t.text(Row, Column, 1), "?");
    EXPECT_EQ(colorsAt(t.console, Row, Column), Mark);
}

TEST_F(NumberField, BackspaceClearsTheWholeEntry) {
    EXPECT_EQ(read(fundbook, "123\b7\r"), 7.0f);
    EXPECT_EQ(t.text(Row, Column, 4), "7   ");

    // Without an Enter the field runs out of keys right after Backspace, which shows the mark
    // restored and the old digits blanked.
    t.backend.type("98\b");
    t.console.locate(Row, Column);
    EXPECT_THROW(screenkit::readNumberField(fundbook), screenkit::ScriptExhausted);
    EXPECT_EQ(t.text(Row, Column, 3), "?  ");
    EXPECT_EQ(colorsAt(t.console, Row, Column), Mark);
    EXPECT_FALSE(t.console.cursorVisible());
}

TEST_F(NumberField, BackspaceBlanksOnlyTheEraseWidth) {
    EXPECT_EQ(read(fundbook, "123456789012345\b\r"), 0.0f);
    // Backspace drops all 15 digits from the value, hence 0, but blanks 13 cells from the first;
    // the 14th and 15th digits, 4 and 5, stay on the screen.
    EXPECT_EQ(t.text(Row, Column, 15), "?            45");  // 13 cells erased

    ProgramState finplan{t.console, Program::Finplan};
    EXPECT_EQ(read(finplan, "123456789012345\b\r"), 0.0f);
    EXPECT_EQ(t.text(Row, Column, 15), "?             5");  // 14 cells erased
}

TEST_F(NumberField, TooLargeForSinglePrecisionIsAnOverflow) {
    // The handler abandons the work for an overflow outside a file dialog.
    EXPECT_THROW(read(fundbook, std::string(40, '9') + "\r"), screenkit::ReturnToMainMenu);
    EXPECT_EQ(fundbook.lastErrorNumber, screenkit::ErrorOverflow);
    EXPECT_FALSE(t.console.cursorVisible());
    // 38 nines round to the same float as 1e38, below the largest, about 3.4e38; 40 nines lie
    // above it. The field also works again after the overflow.
    EXPECT_EQ(read(fundbook, std::string(38, '9') + "\r"), 1e38f);
}

namespace {
// Keys one at a time, never already waiting: the field draws the entry after each.
struct KeyByKeyBackend : screenkit::ScriptedBackend {
    std::string readKey(int timeoutMs) override {
        // A timeout of 0 asks whether a key is already waiting; the empty answer says no and
        // leaves the script untouched, so the key comes with the next waiting read.
        if (timeoutMs == 0) return {};
        return ScriptedBackend::readKey(timeoutMs);
    }
};
}  // namespace

// Keys typed ahead (a paste) are drawn once, and leave the screen as key by key: also an
// entry that outgrows its row, and one begun afresh by Backspace on the way.
TEST(NumberFieldTypedAhead, ShowsWhatKeyByKeyShows) {
    // The lengths are chosen around column 80. From column 20 a row has 61 cells: "0." with 59
    // digits fills them exactly, and with 68 digits it is 9 too long. From column 1 no row could
    // hold the 100 characters, so they wrap.
    const struct {
        int row, column;
        std::string typed;
    } cases[] = {
        {5, 20, "125.5\r"},
        {5, 20, "0." + std::string(68, '7') + "\r"},           // past the row's end: on a row of its own
        {5, 20, "0." + std::string(59, '1') + "\r"},           // exactly to the row's end
        {5, 20, "0." + std::string(73, '3') + "\b" + "42\r"},  // begun afresh
        {20, 70, "0." + std::string(148, '9') + "x\r"},        // two rows more, and a beep
        {5, 1, "0." + std::string(98, '5') + "\r"},            // from the first column: wrapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 12) + " at column " + std::to_string(c.column));
        KeyByKeyBackend keyByKey;
        screenkit::ScriptedBackend typedAhead;
        screenkit::Console one(keyByKey);
        screenkit::Console all(typedAhead);
        ProgramState byKey{one, Program::Fundbook};
        ProgramState ahead{all, Program::Fundbook};
        float figures[2] = {};
        int i = 0;
        for (ProgramState* state : {&byKey, &ahead}) {
            (state == &byKey ? static_cast<screenkit::ScriptedBackend&>(keyByKey) : typedAhead).type(c.typed);
            state->useTextColors();
            state->console.locate(c.row, c.column);
            figures[i++] = screenkit::readNumberField(*state);
        }
        EXPECT_EQ(figures[0], figures[1]);
        // Compares the whole screens; the row by row check after it names the row that differs.
        EXPECT_TRUE(one.screen() == all.screen());
        for (int r = 1; r <= screenkit::ScreenRows; ++r) EXPECT_EQ(one.rowText(r), all.rowText(r)) << "row " << r;
        EXPECT_EQ(one.cursorRow(), all.cursorRow());
        EXPECT_EQ(one.cursorColumn(), all.cursorColumn());
        EXPECT_EQ(keyByKey.beeps, typedAhead.beeps);
        // Equal screens alone would not show that the typed-ahead path was used; fewer presents
        // do.
        EXPECT_LT(typedAhead.presents, keyByKey.presents) << "drawn once for the keys typed ahead";
    }
}
