/*
 * Saves and loads net worth statements through the dialogs with scripted keys and real files, then
 * compares the bytes on disk, the sheet in memory and the remembered file name. menuChoice is set
 * before a dialog runs, 4 to save and 1 to load. The tests hold loading to one rule: a file that
 * is refused or empty leaves the sheet as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "calc/net_worth_sheets.h"
#include "finplan/net_worth_file.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

using finplan::FinplanState;
using finplan::loadNetWorthFile;
using finplan::NetWorthSheet;
using finplan::saveNetWorthFile;
using net_worth_tests::exampleSheet;
using net_worth_tests::ExampleFile;
using net_worth_tests::fullSheet;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

namespace {

// The console comes first because the state is built on it. The state is held by pointer so that a
// test can start over with a new one on the same console.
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
    // The name typed in lower case is stored in upper case, with the extension on disk and without
    // it in currentFileName.
    EXPECT_EQ(readBytes("FAMILY.BAL"), ExampleFile);
    EXPECT_EQ(state->currentFileName, "FAMILY");

    // Sheet and name are emptied, so what is compared below must have come from the load.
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
    // The second \r answers the error message, after which the dialog throws instead of returning.
    // The message repeats the name as typed, in lower case and without extension.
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
        // Both cases expect exampleSheet() afterwards, for opposite reasons: the family load
        // starts from a blank sheet and must fill it, the empty one starts from the example and
        // must leave it alone.
        state->sheet = c.empty ? exampleSheet() : NetWorthSheet{};
        state->currentFileName = "OLD";
        state->menuChoice = 1;
        t.console.clearScreen();
        // Both cases share the console and pausedMs adds up, so the difference is what counts.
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
        // The message is held by a pause, not by a key: the script has the name and its Return,
        // and the dialog comes back without asking for more.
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
    // Written directly, past the dialogs, so the state still stands for the contents it loaded.
    ASSERT_TRUE(screenkit::replaceFile("FAMILY.BAL", other));

    state->sheet.assets[1].value = 1;
    state->menuChoice = 4;
    t.console.clearScreen();
    // The y agrees to an earlier question and \r refuses the one about the changed file, so the
    // other statement stays on disk. Further down, yy agrees to both and the sheet replaces it.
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
    // Meant to take the most room in a file: 30 entries a side, names of 255 characters, and
    // values that need a sign, seven digits and an exponent. Slots count from 1.
    NetWorthSheet largest;
    largest.assetCount = 30;
    largest.liabilityCount = 30;
    for (std::size_t i = 1; i <= finplan::NetWorthSlots; ++i) {
        largest.assets[i] = {std::string(255, 'A'), -1.234568e38f};
        largest.liabilities[i] = {std::string(255, 'L'), -1.234568e-38f};
    }
    const std::size_t bound = finplan::netWorthFileKind(*state).largestFile;
    const std::string bytes = saveNetWorthFile(largest);
    // A lower bound would refuse a file that saveNetWorthFile itself can produce.
    ASSERT_LE(bytes.size(), bound);
    writeBytes("LARGEST.BAL", bytes);
    // The example padded with blanks to one byte over the bound, so the size is what sets it apart
    // from a file that loads.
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
