// fundbook driven by long random key streams: it never crashes or hangs, the screen keeps
// valid colours, and the portfolio keeps its shape after every key. A failure names its
// seed; NESTEGG_STORM_SEED=<seed> replays it alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "fundbook/fundbook_state.h"
#include "fundbook/calc/portfolio_file.h"
#include "screenkit/text/pictures.h"
#include "support/key_storm.h"
#include "support/temp_folder.h"

namespace {

using fundbook::Portfolio;

bool isWhole(float value) { return std::floor(value) == value; }

// What must hold of the portfolio whenever the program waits for a key.
std::string portfolioFault(const Portfolio& p) {
    std::ostringstream out;
    if (!isWhole(p.fundCount) || p.fundCount < 0 || p.fundCount > fundbook::MaxFunds)
        out << "fund count " << p.fundCount;
    else if (!isWhole(p.recordCount) || p.recordCount < 0 || p.recordCount > fundbook::MaxRecords)
        out << "record count " << p.recordCount;
    if (!out.str().empty()) return out.str();
    for (int f = 1; f <= p.funds(); ++f) {
        if (p.fund(f).numberText != screenkit::numberToText(static_cast<float>(f)))
            out << "fund " << f << " is numbered \"" << p.fund(f).numberText << "\"";
        else if (f > 1 && p.fund(f - 1).name > p.fund(f).name)
            out << "fund " << f - 1 << " \"" << p.fund(f - 1).name << "\" before \"" << p.fund(f).name << "\"";
        if (!out.str().empty()) return out.str();
    }
    for (int r = 1; r <= p.recordsHeld(); ++r) {
        const float fund = p.record(r).fundNumber;
        if (!isWhole(fund) || fund < 1 || fund > p.fundCount) {
            out << "record " << r << " belongs to fund " << fund << " of " << p.fundCount;
            return out.str();
        }
    }
    return {};
}

// A portfolio to start from, so that reports, the record editor and the sort have data
// from the first key on.
void fillPortfolio(Portfolio& p) {
    static const char* const names[] = {"ASIA FUND", "BOND INCOME", "GROWTH A", "Money Market", "value & co"};
    p.fundCount = 5;
    for (int f = 1; f <= 5; ++f) p.fund(f) = {names[f - 1], screenkit::numberToText(static_cast<float>(f))};
    p.recordCount = 40;
    for (int r = 1; r <= 40; ++r) {
        fundbook::TransactionRecord& record = p.record(r);
        record.fundNumber = static_cast<float>(1 + r % 5);
        record.typeCode = std::string(1, "BBSDF"[r % 5]);
        record.pricePerShare = 10.0f + static_cast<float>(r) * 0.25f;
        record.shares = record.typeCode == "S" ? -5.0f : 20.0f;
        record.fees = record.typeCode == "D" ? 0.0f : 1.5f;
        record.cashDividends = record.typeCode == "D" ? 12.0f : 0.0f;
        record.bookCost = record.pricePerShare * record.shares + record.fees;
        record.dateText = "9" + std::to_string(r % 4) + " 0" + std::to_string(1 + r % 9) + " 1" + std::to_string(r % 10);
    }
}

class FundbookKeyStorm : public testing_support::InTempFolder {};

TEST_F(FundbookKeyStorm, RandomKeysLeaveTheProgramAndPortfolioSound) {
    const auto plan = testing_support::stormPlan({1989, 20261220, 424242, 7}, 200000);
    long keys = 0;
    // Each menu, by a text only it shows, and the digits that choose its items.
    const std::vector<std::string> markers = {"0 .. End Program", "3 .. Change background"};
    const std::vector<std::string> items = {"0123456789", "123"};
    std::vector<std::set<char>> reached(markers.size());
    for (const std::uint64_t seed : plan.seeds) {
        // Said first, so that a run stopped by the test's time limit (a loop that reads no
        // keys) still names the seed to replay.
        std::printf("seed %llu: starting\n", static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        testing_support::StormBackend backend(seed, plan.keysPerSeed, markers);
        int runs = 0;
        struct {
            int funds = 0;
            int records = 0;
        } most;
        try {
            // Typing 0 at the main menu ends the program; it is run again, on the data it
            // held, until the keys are used up.
            screenkit::Console console(backend);
            auto state = std::make_unique<fundbook::FundbookState>(console);
            state->helpFolders = {NESTEGG_TEST_DATA "/help_documents"};
            fillPortfolio(state->portfolio);
            writeBytes("START.FLD", fundbook::savePortfolio(state->portfolio));
            for (;; ++runs) {
                backend.check = [&state, &most] {
                    most.funds = std::max(most.funds, state->portfolio.funds());
                    most.records = std::max(most.records, state->portfolio.recordsHeld());
                    return portfolioFault(state->portfolio);
                };
                EXPECT_EQ(fundbook::runFundbook(*state), 0);
                backend.check = nullptr;
            }
        } catch (const testing_support::StormKeysUsedUp&) {
            if (plan.seeds.size() == 1)  // a replay shows where the keys left the program
                std::printf("the last keys: %s\nthe last frame:\n%s", backend.recentKeys().c_str(),
                            backend.lastFrame().c_str());
        } catch (const testing_support::StormFailure& failure) {
            ADD_FAILURE() << "seed " << seed << ": " << failure.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "seed " << seed << ": " << e.what() << " after key " << backend.keysTyped()
                          << "; the last keys: " << backend.recentKeys();
        }
        keys += backend.keysTyped();
        for (std::size_t m = 0; m < markers.size(); ++m)
            reached[m].insert(backend.digitsTypedAt(m).begin(), backend.digitsTypedAt(m).end());
        std::printf("seed %llu: %ld keys, %d restarts, %ld printer failures, at most %d funds and %d records\n",
                    static_cast<unsigned long long>(seed), backend.keysTyped(), runs, backend.printerFailures(),
                    most.funds, most.records);
    }
    EXPECT_GE(keys, 100000L);
    // Every item of every menu was chosen (over the usual seeds; one replayed may miss some).
    if (plan.seeds.size() == 1) return;
    for (std::size_t m = 0; m < markers.size(); ++m)
        for (const char item : items[m])
            EXPECT_EQ(reached[m].count(item), 1u) << "\"" << markers[m] << "\": item " << item << " never chosen";
}

}  // namespace
