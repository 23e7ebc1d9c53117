// The rescue copy on stopping: written only for a portfolio that differs from what was
// last loaded or saved, and readable by the load dialog.
#include <gtest/gtest.h>

#include <memory>

#include "fundbook/portfolio_file.h"
#include "fundbook/rescue_copy.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

namespace {

using fundbook::FundbookState;
using fundbook::Portfolio;

class FundbookRescueCopy : public testing_support::InTempFolder {
protected:
    testing_support::ScriptedConsole sc;
    std::unique_ptr<FundbookState> state = std::make_unique<FundbookState>(sc.console);

    void addFund(const std::string& name) {
        Portfolio& p = state->portfolio;
        p.fundCount += 1;
        p.fund(p.funds()) = {name, " " + std::to_string(p.funds())};
    }
};

TEST_F(FundbookRescueCopy, UnchangedPortfolioWritesNothing) {
    EXPECT_EQ(fundbook::writeRescueCopy(*state), "");
    // Only what the file holds counts: figures worked out for a report do not.
    state->portfolio.totals.currentValue[1] = 99;
    state->portfolio.currentFund = 2;
    EXPECT_EQ(fundbook::writeRescueCopy(*state), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(FundbookRescueCopy, ChangedPortfolioGoesToAFileThatLoads) {
    writeBytes("RESCUE.FLD", "someone else's");
    addFund("GROWTH A");
    const std::string message = fundbook::writeRescueCopy(*state);
    EXPECT_NE(message.find((folder() / "RESCUE1.FLD").string()), std::string::npos) << message;
    EXPECT_EQ(readBytes("RESCUE.FLD"), "someone else's");

    auto loaded = std::make_unique<Portfolio>();
    ASSERT_TRUE(fundbook::loadPortfolio(readBytes("RESCUE1.FLD"), *loaded));
    EXPECT_EQ(loaded->funds(), 1);
    EXPECT_EQ(loaded->fund(1).name, "GROWTH A");
}

TEST_F(FundbookRescueCopy, LoadAndSaveThroughTheDialogsCountAsStored) {
    addFund("BOND INCOME");
    writeBytes("HELD.FLD", fundbook::savePortfolio(state->portfolio));
    state->portfolio = Portfolio{};

    // Main menu item 1: load HELD; nothing to rescue afterwards.
    state->menuChoice = 1;
    sc.backend.type("HELD\r");
    fundbook::loadPortfolioFile(*state);
    ASSERT_EQ(state->portfolio.funds(), 1);
    EXPECT_EQ(fundbook::writeRescueCopy(*state), "");

    // A change, then item 6 saves it under the current name: again nothing to rescue.
    addFund("CASH");
    state->menuChoice = 6;
    sc.backend.type("Y");
    fundbook::savePortfolioFile(*state);
    EXPECT_EQ(fundbook::writeRescueCopy(*state), "");
    EXPECT_FALSE(std::filesystem::exists("RESCUE.FLD"));

    addFund("DELTA");
    EXPECT_NE(fundbook::writeRescueCopy(*state), "");
    EXPECT_TRUE(std::filesystem::exists("RESCUE.FLD"));
}

// The copy kept for a crash is unsavedBytes at every look, and a look that finds neither
// portfolio changed hands nothing back to copy.
TEST_F(FundbookRescueCopy, TheCopyKeptForACrashFollowsEveryChangeAndStore) {
    fundbook::UnsavedBytesKept kept(*state);
    std::string copy = "never updated";
    const auto look = [&] {
        const auto bytes = kept.changed();
        if (bytes) copy = std::string(*bytes);
        return bytes.has_value();
    };
    EXPECT_TRUE(look());
    EXPECT_EQ(copy, "") << "nothing unsaved at the start";
    state->portfolio.totals.currentValue[1] = 99;
    state->portfolio.currentFund = 2;
    EXPECT_FALSE(look()) << "only what the file holds counts";

    addFund("A FUND WITH A NAME TOO LONG TO STAY SHORT");
    EXPECT_TRUE(look());
    EXPECT_EQ(copy, fundbook::unsavedBytes(*state));
    EXPECT_FALSE(look());
    state->portfolio.fund(1).name[0] = 'B';
    EXPECT_TRUE(look());
    EXPECT_EQ(copy, fundbook::unsavedBytes(*state));

    // Saved through the dialog: the stored one changed, the portfolio not.
    state->menuChoice = 6;
    sc.backend.type("HELD\r");
    fundbook::savePortfolioFile(*state);
    ASSERT_TRUE(std::filesystem::exists("HELD.FLD"));
    EXPECT_TRUE(look());
    EXPECT_EQ(copy, "");

    state->portfolio.recordCount = 1;
    state->portfolio.record(1) = {1, 10, 100, 0, 0, 1000, "B", "92 02 02"};
    EXPECT_TRUE(look());
    EXPECT_EQ(copy, fundbook::unsavedBytes(*state));
    EXPECT_NE(copy, "");
    // Changed back to what is stored: nothing to rescue again.
    state->portfolio.recordCount = 0;
    EXPECT_TRUE(look());
    EXPECT_EQ(copy, "");
}

}  // namespace
