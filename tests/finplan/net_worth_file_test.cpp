#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "finplan/calc/net_worth_file.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

using finplan::FinplanState;
using finplan::loadNetWorthFile;
using finplan::NetWorthSheet;
using finplan::saveNetWorthFile;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

namespace {

std::string emptySlotLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "\"\",\"\",0,0\r\n";
    return lines;
}

NetWorthSheet exampleSheet() {
    NetWorthSheet sheet;
    sheet.assetCount = 2;
    sheet.liabilityCount = 1;
    sheet.assets[1] = {"House", 150000};
    sheet.assets[2] = {"Car", 12000};
    sheet.liabilities[1] = {"Mortgage", 95000.5f};
    return sheet;
}

const std::string ExampleFile =
    "2,1\r\n\"House\",\"Mortgage\",150000,95000.5\r\n\"Car\",\"\",12000,0\r\n" + emptySlotLines(29) + "\x1a";

// Every slot of both lists in use, with the forms the values can take.
NetWorthSheet fullSheet() {
    NetWorthSheet sheet;
    sheet.assetCount = 30;
    sheet.liabilityCount = 30;
    for (std::size_t i = 1; i <= finplan::NetWorthSlots; ++i) {
        sheet.assets[i] = {"Asset " + std::to_string(i) + ", held", static_cast<float>(i) * 1000.25f};
        sheet.liabilities[i] = {"Debt " + std::to_string(i), -static_cast<float>(i) / 4};
    }
    sheet.assets[31].name = "slot 31 beyond the count";
    sheet.liabilities[5] = {"SUB TOTAL", 0};
    return sheet;
}

}  // namespace

TEST(NetWorthFile, WritesTheExampleByteForByteAndReadsItBack) {
    EXPECT_EQ(saveNetWorthFile(exampleSheet()), ExampleFile);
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
        NetWorthSheet sheet = exampleSheet();
        EXPECT_FALSE(loadNetWorthFile(bytes, sheet)) << what;
        EXPECT_EQ(sheet, exampleSheet()) << what;
    }
}

namespace {

class NetWorthDialogs : public testing_support::InTempFolder {
protected:
    ScriptedConsole t;
    std::unique_ptr<FinplanState> state = std::make_unique<FinplanState>(t.console);
};

}  // namespace

TEST_F(NetWorthDialogs, SaveThenLoadThroughTheDialogs) {
    state->sheet = exampleSheet();
    state->menuChoice = 4;
    t.backend.type("family\r");
    finplan::saveNetWorthDialog(*state);
    EXPECT_EQ(trimRight(t.row(4)), std::string(19, ' ') + " Enter File Name with no extension (.BAL).");
    // finplan indents the name request by seven blanks.
    bool requestShown = false;
    for (int r = 1; r <= 25; ++r)
        requestShown = requestShown || trimRight(t.row(r)) ==
                                           "       Type a new or existing name for data file (max. 8 letters).";
    EXPECT_TRUE(requestShown) << t.dump();
    EXPECT_EQ(readBytes("FAMILY.BAL"), ExampleFile);
    EXPECT_EQ(state->currentFileName, "FAMILY");

    state->sheet = NetWorthSheet{};
    state->currentFileName.clear();
    state->menuChoice = 1;
    t.backend.type("Family\r");
    finplan::loadNetWorthDialog(*state);
    EXPECT_EQ(state->sheet, exampleSheet());
    EXPECT_EQ(state->currentFileName, "FAMILY");
}

TEST_F(NetWorthDialogs, TruncatedFileTakesTheLoadErrorPathAndKeepsTheSheet) {
    state->sheet = exampleSheet();
    state->menuChoice = 1;
    writeBytes("CUT.BAL", "3,0\r\n\"A\",\"\",1,0\r\n");
    t.backend.type("cut\r\r");
    EXPECT_THROW(finplan::loadNetWorthDialog(*state), screenkit::ReturnToMainMenu);
    EXPECT_EQ(state->sheet, exampleSheet());
    bool messageShown = false;
    for (int r = 1; r <= 25; ++r)
        messageShown = messageShown || t.row(r).find("This data file is not in current directory:  cut") != std::string::npos;
    EXPECT_TRUE(messageShown) << t.dump();
}

// An empty file changes nothing: not the sheet, not the name it was loaded from, which
// a file with data does change.
TEST_F(NetWorthDialogs, AnEmptyFileSaysNothingWasLoadedAndChangesNothing) {
    writeBytes("EMPTY.BAL", "");
    writeBytes("FAMILY.BAL", ExampleFile);
    struct Case {
        const char* typed;
        bool empty;
    };
    const Case cases[] = {{"family\r", false}, {"empty\r", true}};
    const std::string emptyMessage = std::string(17, ' ') + " The data file is empty: nothing was loaded.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        state = std::make_unique<FinplanState>(t.console);
        state->sheet = c.empty ? exampleSheet() : NetWorthSheet{};
        state->currentFileName = "OLD";
        state->menuChoice = 1;
        t.console.clearScreen();
        const long pausedBefore = t.backend.pausedMs;
        t.backend.type(c.typed);
        ASSERT_NO_THROW(finplan::loadNetWorthDialog(*state));
        EXPECT_EQ(state->sheet, exampleSheet());
        if (!c.empty) {
            EXPECT_EQ(state->currentFileName, "FAMILY");
            EXPECT_NE(trimRight(t.row(25)), emptyMessage);
            continue;
        }
        EXPECT_EQ(trimRight(t.row(25)), emptyMessage) << t.dump();
        EXPECT_EQ(testing_support::colorsAt(t.console, 25, 19), (testing_support::Colors{3, 4}));
        EXPECT_GE(t.backend.pausedMs - pausedBefore, 1000);
        EXPECT_EQ(state->currentFileName, "OLD");
    }
}

TEST_F(NetWorthDialogs, SavingOverAStatementChangedOnDiskAsksFirst) {
    writeBytes("FAMILY.BAL", ExampleFile);
    state->menuChoice = 1;
    t.backend.type("family\r");
    finplan::loadNetWorthDialog(*state);
    ASSERT_EQ(state->sheet, exampleSheet());
    const std::string other = saveNetWorthFile(fullSheet());
    ASSERT_TRUE(screenkit::replaceFile("FAMILY.BAL", other));

    state->sheet.assets[1].value = 1;
    state->menuChoice = 4;
    t.console.clearScreen();
    t.backend.type("y\r");
    ASSERT_NO_THROW(finplan::saveNetWorthDialog(*state));
    EXPECT_EQ(trimRight(t.row(17)),
              "  File changed on disk since loaded or saved. Replace it Y)es or <ENTER> :  No") << t.dump();
    EXPECT_EQ(readBytes("FAMILY.BAL"), other);

    t.console.clearScreen();
    t.backend.type("yy");
    finplan::saveNetWorthDialog(*state);
    NetWorthSheet saved;
    ASSERT_TRUE(loadNetWorthFile(readBytes("FAMILY.BAL"), saved));
    EXPECT_EQ(saved, state->sheet);
}

TEST_F(NetWorthDialogs, AFileLargerThanTheLargestStatementIsRefusedUnread) {
    NetWorthSheet largest;
    largest.assetCount = 30;
    largest.liabilityCount = 30;
    for (std::size_t i = 1; i <= finplan::NetWorthSlots; ++i) {
        largest.assets[i] = {std::string(255, 'A'), -1.234568e38f};
        largest.liabilities[i] = {std::string(255, 'L'), -1.234568e-38f};
    }
    const std::size_t bound = finplan::netWorthFileKind(*state).largestFile;
    const std::string bytes = saveNetWorthFile(largest);
    ASSERT_LE(bytes.size(), bound);
    writeBytes("LARGEST.BAL", bytes);
    writeBytes("OVER.BAL", ExampleFile + std::string(bound + 1 - ExampleFile.size(), ' '));

    state->sheet = exampleSheet();
    state->menuChoice = 1;
    t.backend.type("over\r\r");
    EXPECT_THROW(finplan::loadNetWorthDialog(*state), screenkit::ReturnToMainMenu);
    EXPECT_EQ(state->sheet, exampleSheet());
    EXPECT_EQ(state->currentFileName, "");

    t.backend.type("largest\r");
    finplan::loadNetWorthDialog(*state);
    EXPECT_EQ(state->sheet, largest);
    EXPECT_EQ(state->currentFileName, "LARGEST");
}
