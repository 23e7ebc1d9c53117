// The rescue copy of the net worth statement on stopping.
#include <gtest/gtest.h>

#include <memory>

#include "finplan/calc/net_worth_file.h"
#include "finplan/rescue_copy.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

namespace {

class FinplanRescueCopy : public testing_support::InTempFolder {};

TEST_F(FinplanRescueCopy, OnlyAChangedStatementIsWrittenAndItLoads) {
    testing_support::ScriptedConsole sc;
    auto state = std::make_unique<finplan::FinplanState>(sc.console);
    EXPECT_EQ(finplan::writeRescueCopy(*state), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder()));

    state->sheet.assetCount = 1;
    state->sheet.assets[1] = {"House", 150000};
    EXPECT_NE(finplan::writeRescueCopy(*state).find("RESCUE.BAL"), std::string::npos);
    finplan::NetWorthSheet loaded;
    ASSERT_TRUE(finplan::loadNetWorthFile(readBytes("RESCUE.BAL"), loaded));
    EXPECT_EQ(loaded, state->sheet);

    // Once saved it is stored: nothing more to rescue.
    state->storedSheet = state->sheet;
    EXPECT_EQ(finplan::writeRescueCopy(*state), "");
}

// The copy kept for a crash is unsavedBytes at every look, and a look that finds neither
// statement changed hands nothing back to copy.
TEST_F(FinplanRescueCopy, TheCopyKeptForACrashFollowsEveryChangeAndStore) {
    testing_support::ScriptedConsole sc;
    auto state = std::make_unique<finplan::FinplanState>(sc.console);
    finplan::UnsavedBytesKept kept(*state);
    std::string copy = "never updated";
    const auto look = [&] {
        const auto bytes = kept.changed();
        if (bytes) copy = std::string(*bytes);
        return bytes.has_value();
    };
    EXPECT_TRUE(look());
    EXPECT_EQ(copy, "");
    EXPECT_FALSE(look());
    state->sheet.assetCount = 1;
    state->sheet.assets[1] = {"House", 150000};
    EXPECT_TRUE(look());
    EXPECT_EQ(copy, finplan::unsavedBytes(*state));
    EXPECT_NE(copy, "");
    EXPECT_FALSE(look());
    state->storedSheet = state->sheet;
    EXPECT_TRUE(look());
    EXPECT_EQ(copy, "");
}

}  // namespace
