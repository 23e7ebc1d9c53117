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
const Colors Mark{31, 3};
const Colors Normal{0, 3};

struct NumberField : ::testing::Test {
    ScriptedConsole t;
    ProgramState fundbook{t.console, Program::Fundbook};

    float read(ProgramState& state, const std::string& typed) {
        t.backend.type(typed);
        state.useTextColors();
        t.console.locate(Row, Column);
        return screenkit::readNumberField(state);
    }
};

}  // namespace

TEST_F(NumberField, EnterAtOnceGivesZeroAndLeavesTheMark) {
    EXPECT_EQ(read(fundbook, "\r"), 0.0f);
    EXPECT_EQ(t.text(Row, Column, 2), "? ");
    EXPECT_EQ(colorsAt(t.console, Row, Column), Mark);
    EXPECT_EQ(t.console.cursorRow(), Row + 1);
    EXPECT_EQ(t.console.cursorColumn(), 1);
    EXPECT_FALSE(t.console.cursorVisible());
    EXPECT_EQ(t.backend.beeps, 0);
}

TEST_F(NumberField, DigitsAndPointCoverTheMark) {
    EXPECT_EQ(read(fundbook, "12.5\r"), 12.5f);
    EXPECT_EQ(t.text(Row, Column, 5), "12.5 ");
    for (int c = Column; c < Column + 4; ++c) EXPECT_EQ(colorsAt(t.console, Row, c), Normal);
}

TEST_F(NumberField, ReadsAsFarAsTheTextFormsANumber) {
    EXPECT_EQ(read(fundbook, "1.2.3\r"), 1.2f);
    EXPECT_EQ(read(fundbook, "0.1\r"), 0.1f);  // single precision, not the double 0.1
    EXPECT_EQ(read(fundbook, "..\r"), 0.0f);
    EXPECT_EQ(t.backend.beeps, 0);
}

TEST_F(NumberField, MinusOnlyInFinplanAndOnlyFirst) {
    EXPECT_EQ(read(fundbook, "-5\r"), 5.0f);
    EXPECT_EQ(t.backend.beeps, 1);

    ProgramState finplan{t.console, Program::Finplan};
    EXPECT_EQ(read(finplan, "-4\r"), -4.0f);
    EXPECT_EQ(t.backend.beeps, 1);
    EXPECT_EQ(read(finplan, "4-\r"), 4.0f);
    EXPECT_EQ(t.backend.beeps, 2);
    EXPECT_EQ(t.text(Row, Column, 1), "4");
    EXPECT_EQ(read(finplan, "-\r"), 0.0f);
}

TEST_F(NumberField, RefusedKeysBeepAndChangeNothing) {
    t.backend.press(screenkit::keys::Up);
    t.backend.press(screenkit::keys::Delete);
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

    t.backend.type("98\b");
    t.console.locate(Row, Column);
    EXPECT_THROW(screenkit::readNumberField(fundbook), screenkit::ScriptExhausted);
    EXPECT_EQ(t.text(Row, Column, 3), "?  ");
    EXPECT_EQ(colorsAt(t.console, Row, Column), Mark);
    EXPECT_FALSE(t.console.cursorVisible());
}

TEST_F(NumberField, BackspaceBlanksOnlyTheEraseWidth) {
    EXPECT_EQ(read(fundbook, "123456789012345\b\r"), 0.0f);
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
    EXPECT_EQ(read(fundbook, std::string(38, '9') + "\r"), 1e38f);
}
