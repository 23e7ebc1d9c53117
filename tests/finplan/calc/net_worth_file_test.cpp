/*
 * Turns sheets into file bytes and back and compares both directions with known bytes and sheets.
 * The sheets and the slot lines come from net_worth_sheets.h, so a change to the format shows up
 * there as well. A load gets a sheet that already holds data, or an empty one, which shows both
 * what a successful read replaces and what a refused read leaves alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "finplan/calc/net_worth_file.h"
#include "net_worth_sheets.h"

using finplan::loadNetWorthFile;
using finplan::NetWorthSheet;
using finplan::saveNetWorthFile;
using net_worth_tests::emptySlotLines;
using net_worth_tests::exampleSheet;
using net_worth_tests::ExampleFile;
using net_worth_tests::fullSheet;

TEST(NetWorthFile, WritesTheExampleByteForByteAndReadsItBack) {
    EXPECT_EQ(saveNetWorthFile(exampleSheet()), ExampleFile);
    // The target starts with 30 entries in each list, so that a slot the load failed to overwrite
    // would make the comparison below fail.
    NetWorthSheet loaded = fullSheet();
    ASSERT_TRUE(loadNetWorthFile(ExampleFile, loaded));
    EXPECT_EQ(loaded, exampleSheet());
}

TEST(NetWorthFile, EmptySheetIsTwoZerosAndThirtyOneEmptySlots) {
    EXPECT_EQ(saveNetWorthFile(NetWorthSheet{}), "0,0\r\n" + emptySlotLines(31) + "\x1a");
}

TEST(NetWorthFile, AllThirtyOneSlotsRoundTrip) {
    const NetWorthSheet original = fullSheet();
    NetWorthSheet loaded;
    ASSERT_TRUE(loadNetWorthFile(saveNetWorthFile(original), loaded));
    EXPECT_EQ(loaded, original);
}

TEST(NetWorthFile, SevenSignificantDigitsCarryAValue) {
    NetWorthSheet sheet;
    sheet.assetCount = 1;
    sheet.assets[1] = {"Shares", 1234567.89f};  // held as 1234567.875
    const std::string bytes = saveNetWorthFile(sheet);
    // The 28 bytes are the 5 of the count line and the 23 of the first slot line, each with its CR
    // LF.
    EXPECT_EQ(bytes.substr(0, 28), "1,0\r\n\"Shares\",\"\",1234568,0\r\n");
    NetWorthSheet loaded;
    ASSERT_TRUE(loadNetWorthFile(bytes, loaded));
    EXPECT_EQ(loaded.assets[1].value, 1234568.0f);
}

TEST(NetWorthFile, RefusesFilesOutsideTheFormatAndChangesNothing) {
    const std::pair<const char*, std::string> cases[] = {
        {"ends early", "2,1\r\n" + emptySlotLines(30) + "\x1a"},
        {"count 31", "31,0\r\n" + emptySlotLines(31)},
        {"negative count", "-1,0\r\n" + emptySlotLines(31)},
        {"fractional count", "2.5,0\r\n" + emptySlotLines(31)},
        {"unreadable value", "1,0\r\n\"A\",\"\",abc,0\r\n" + emptySlotLines(30)},
        {"NaN", "1,0\r\n\"A\",\"\",nan,0\r\n" + emptySlotLines(30)},
        {"infinity", "1,0\r\n\"A\",\"\",1E+40,0\r\n" + emptySlotLines(30)},
        {"missing quote", "1,0\r\n\"A,\"\",1,0\r\n" + emptySlotLines(30)},
        {"too few values", "1,0\r\n\"A\",\"\",1\r\n" + emptySlotLines(30)},
        {"extra lines", "0,0\r\n" + emptySlotLines(32)},
        {"garbage", std::string("\x7f" "ELF\x02\x01\x01", 7)},
    };
    for (const auto& [what, bytes] : cases) {
        // Starting from a filled sheet lets the second check catch a load that writes some slots
        // before it finds the fault.
        NetWorthSheet sheet = exampleSheet();
        EXPECT_FALSE(loadNetWorthFile(bytes, sheet)) << what;
        EXPECT_EQ(sheet, exampleSheet()) << what;
    }
}
