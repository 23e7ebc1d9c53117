/*
 * Checks that each number prints with a leading blank or minus and one trailing blank, whether
 * float, double or integer.
 */
#include "screenkit/screens/print_number.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/scripted.h"

TEST(Pictures, PrintNumberAddsOneBlank) {
    testing_support::ScriptedConsole t;
    screenkit::printNumber(t.console, 12.5f);
    screenkit::printNumber(t.console, -3.0);
    screenkit::printNumber(t.console, std::int16_t{7});
    EXPECT_EQ(t.row(1).substr(0, 15), " 12.5 -3  7    ");
    EXPECT_EQ(t.console.cursorColumn(), 13);
}
