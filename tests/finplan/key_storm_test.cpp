// finplan driven by long random key streams: it never crashes or hangs, the screen keeps
// valid colours, and the net worth statement keeps its shape after every key. A failure
// names its seed; NESTEGG_STORM_SEED=<seed> replays it alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "finplan/finplan_state.h"
#include "finplan/calc/net_worth_file.h"
#include "support/key_storm.h"
#include "support/temp_folder.h"

namespace {

using finplan::NetWorthSheet;

bool isWhole(float value) { return std::floor(value) == value; }

std::string listFault(const char* list, float count, const std::array<finplan::NetWorthEntry, 32>& slots) {
    std::ostringstream out;
    if (!isWhole(count) || count < 0 || count > finplan::MaxNetWorthEntries) {
        out << list << " count " << count;
        return out.str();
    }
    for (std::size_t i = 1; i < slots.size(); ++i)
        if (!std::isfinite(slots[i].value)) {
            out << list << " " << i << " holds " << slots[i].value;
            return out.str();
        }
    return {};
}

// What must hold of the statement whenever the program waits for a key.
std::string sheetFault(const NetWorthSheet& sheet) {
    std::string fault = listFault("asset", sheet.assetCount, sheet.assets);
    return fault.empty() ? listFault("liability", sheet.liabilityCount, sheet.liabilities) : fault;
}

class FinplanKeyStorm : public testing_support::InTempFolder {};

TEST_F(FinplanKeyStorm, RandomKeysLeaveTheProgramAndStatementSound) {
    const auto plan = testing_support::stormPlan({1989, 20261220, 424242, 7}, 200000);
    long keys = 0;
    // Each menu, by a text only it shows, and the digits that choose its items.
    const std::vector<std::string> markers = {"0 .. End Program", "0 .. Return to Main Menu", "3...American Mortgage detailed.", "3 .. Change background"};
    const std::vector<std::string> items = {"0123456789", "012345", "123", "123"};
    std::vector<std::set<char>> reached(markers.size());
    for (const std::uint64_t seed : plan.seeds) {
        // Said first, so that a run stopped by the test's time limit (a loop that reads no
        // keys) still names the seed to replay.
        std::printf("seed %llu: starting\n", static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        testing_support::StormBackend backend(seed, plan.keysPerSeed, markers);
        int runs = 0;
        try {
            // 0 at the main menu ends the program; it is run again, on the data it held,
            // until the keys are used up.
            screenkit::Console console(backend);
            auto state = std::make_unique<finplan::FinplanState>(console);
            state->helpFolders = {NESTEGG_TEST_DATA "/help_documents"};
            // A statement to start from, also on disk for the load dialog.
            state->sheet.assetCount = 2;
            state->sheet.assets[1] = {"House", 150000};
            state->sheet.assets[2] = {"Savings", 2500.5f};
            state->sheet.liabilityCount = 1;
            state->sheet.liabilities[1] = {"Mortgage", 90000};
            writeBytes("START.BAL", finplan::saveNetWorthFile(state->sheet));
            for (;; ++runs) {
                backend.check = [&state] { return sheetFault(state->sheet); };
                EXPECT_EQ(finplan::runFinplan(*state), 0);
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
        std::printf("seed %llu: %ld keys, %d restarts, %ld printer failures\n", static_cast<unsigned long long>(seed),
                    backend.keysTyped(), runs, backend.printerFailures());
    }
    EXPECT_GE(keys, 100000L);
    // Every item of every menu was chosen (over the usual seeds; one replayed may miss some).
    if (plan.seeds.size() == 1) return;
    for (std::size_t m = 0; m < markers.size(); ++m)
        for (const char item : items[m])
            EXPECT_EQ(reached[m].count(item), 1u) << "\"" << markers[m] << "\": item " << item << " never chosen";
}

}  // namespace
