// The sample net worth file that ships in data/samples: a file the program itself
// would write, loadable through the dialog, and giving the totals the investing
// guide quotes from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "finplan/net_worth_file.h"
#include "finplan/net_worth_statement.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

using finplan::FinplanState;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

namespace {

// The folder comes from a macro that the build must define.
const std::filesystem::path DataFolder = NESTEGG_SOURCE_DATADIR;
const std::filesystem::path SampleSheet = DataFolder / "samples" / "SAMPLE.BAL";

// Binary mode keeps the line ends as they are stored. Text mode could translate them on some
// platforms and upset the byte comparison.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SampleSession {
    // The console must stay declared before the state, since members are built in that order and
    // the state is given the console.
    ScriptedConsole t;
    FinplanState state{t.console};
    SampleSession() {
        t.console.setPrintWindow(1, 25);
        state.useTextColors();
    }
    // Only the sheet is filled, without the dialog, so currentFileName is not set by this route.
    bool load() { return finplan::loadNetWorthFile(readBytes(SampleSheet), state.sheet); }
};

// The amount at the end of a statement line, "$468,216.00" of "Total ... $468,216.00".
std::string amountOf(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

}  // namespace

TEST(SampleNetWorth, LoadsAndSavesBackByteForByte) {
    // Checked for bytes before loading, so that a missing file is reported with its path and not
    // as a failed load.
    const std::string bytes = readBytes(SampleSheet);
    ASSERT_FALSE(bytes.empty()) << SampleSheet;
    SampleSession run;
    ASSERT_TRUE(run.load());
    EXPECT_EQ(run.state.sheet.assetCount, 15);
    EXPECT_EQ(run.state.sheet.liabilityCount, 6);
    // Saving must reproduce the file exactly, so a change to the written format, even to spacing
    // or line ends, also needs a new sample.
    EXPECT_EQ(finplan::saveNetWorthFile(run.state.sheet), bytes);
}

TEST(SampleNetWorth, HoldsHeadingsAndSubTotalsInBothLists) {
    SampleSession run;
    ASSERT_TRUE(run.load());
    const auto& sheet = run.state.sheet;
    int subTotals = 0;
    int headings = 0;
    // Entries are numbered from 1, so the loops include the count itself and leave slot 0 out.
    for (int k = 1; k <= 15; ++k) {
        const auto& entry = sheet.assets[static_cast<std::size_t>(k)];
        EXPECT_FALSE(entry.name.empty()) << k;
        // The name is tested before the value, so a sub total stored with 0 is not also counted as
        // a heading.
        if (entry.name == "SUB TOTAL") ++subTotals;
        else if (entry.value == 0) ++headings;
    }
    for (int k = 1; k <= 6; ++k)
        if (sheet.liabilities[static_cast<std::size_t>(k)].name == "SUB TOTAL") ++subTotals;
    EXPECT_EQ(subTotals, 5);
    EXPECT_EQ(headings, 3);
    // Slots past the two counts must equal a default entry, which shows that loading leaves
    // nothing behind in them.
    for (std::size_t k = 16; k <= finplan::NetWorthSlots; ++k) EXPECT_EQ(sheet.assets[k], finplan::NetWorthEntry{}) << k;
    for (std::size_t k = 7; k <= finplan::NetWorthSlots; ++k)
        EXPECT_EQ(sheet.liabilities[k], finplan::NetWorthEntry{}) << k;
}

class SampleNetWorthDialog : public testing_support::InTempFolder {};

TEST_F(SampleNetWorthDialog, LoadsUnderItsNameInAnyLetterCase) {
    std::filesystem::copy_file(SampleSheet, folder() / "SAMPLE.BAL");
    SampleSession run;
    run.state.menuChoice = 1;
    // The name is typed in mixed case and without its extension. The file in the folder is
    // SAMPLE.BAL, and the state must end up with the name in capitals.
    run.t.backend.type("Sample\r");
    finplan::loadNetWorthDialog(run.state);
    EXPECT_EQ(run.state.currentFileName, "SAMPLE");
    EXPECT_EQ(run.state.sheet.assetCount, 15);
}

// The guide quotes the statement's two totals and the net worth.
TEST(SampleNetWorth, GuideQuotesTheStatementsTotals) {
    SampleSession run;
    ASSERT_TRUE(run.load());
    // With the printout on, the totals can be read from the printed lines, whichever page the
    // screen shows at the end.
    run.state.printoutOn = 1;
    run.t.backend.type(std::string(8, '\r'));  // a key at each page's pause, with some to spare
    finplan::showNetWorthStatement(run.state);

    std::vector<std::string> totals;
    // The search is case-sensitive, so "SUB TOTAL" lines do not match "Total". The equals sign in
    // the other pattern keeps out lines that merely mention the net worth.
    for (const std::string& line : run.t.backend.printerLines())
        if (line.find("Total") != std::string::npos || line.find("NET WORTH   =") != std::string::npos)
            totals.push_back(amountOf(line));
    // Assets, liabilities and net worth, in the order they were printed. The count is asserted
    // because the indexes below rely on it.
    ASSERT_EQ(totals.size(), 3u);

    std::ifstream in(DataFolder / "FORTUNE.TXD", std::ios::binary);
    const std::string guide{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The spaces between label and amount are part of the text searched for, so realigning the
    // guide's figures breaks this test as surely as changing them.
    EXPECT_NE(guide.find("Total assets          " + totals[0]), std::string::npos) << totals[0];
    EXPECT_NE(guide.find("Total liabilities     " + totals[1]), std::string::npos) << totals[1];
    EXPECT_NE(guide.find("NET WORTH             " + totals[2]), std::string::npos) << totals[2];
}
