// A console backend that types a long, seeded stream of random keys into a program and
// checks, on every key, that the program is still sound: the screen holds only valid
// colours, the program's data obey their invariants, and every key is handled in
// bounded work (frames drawn without a key being read count as a hang).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screenkit/console/console.h"

namespace testing_support {

// A broken invariant, a hang or an invalid cell, with what led to it.
struct StormFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown out of a key wait once the whole stream has been typed.
struct StormKeysUsedUp {};

class StormBackend : public screenkit::ConsoleBackend {
public:
    // menuMarkers: for each menu, a text only that menu shows, to tell which of its items
    // the keys reached.
    StormBackend(std::uint64_t seed, long keyCount, std::vector<std::string> menuMarkers);

    // Called before each key is handed out; returns a description of what is wrong, or "".
    std::function<std::string()> check;

    std::string readKey(int timeoutMs) override;
    void present(const screenkit::Screen& screen, int cursorRow, int cursorColumn, bool cursorVisible) override;
    void bell() override {}
    void printerWrite(std::string_view bytes) override;
    void pause(int milliseconds) override;

    long keysTyped() const { return keysTyped_; }
    long printerFailures() const { return printerFailures_; }
    // The digits typed while menu `menu` (an index into menuMarkers) was on the screen.
    const std::set<char>& digitsTypedAt(std::size_t menu) const { return menuDigits_[menu]; }
    // The last keys typed, readable, for a failure message.
    std::string recentKeys() const;
    // The last frame drawn, as Unicode text.
    std::string lastFrame() const;

    // Frames (or pauses) allowed between two key reads before the program counts as hung.
    static constexpr long MaxFramesPerKey = 20000;

private:
    std::string nextKey();
    std::string singleKey();
    [[noreturn]] void fail(const std::string& what) const;

    std::mt19937_64 random_;
    long keysLeft_;
    long keysTyped_ = 0;
    std::vector<std::string> markers_;
    screenkit::Screen latest_;
    long framesSinceKey_ = 0;
    int emptyReadsInRow_ = 0;
    long printerFailures_ = 0;
    std::vector<std::set<char>> menuDigits_;
    std::vector<std::string> recent_;
    std::deque<std::string> phrase_;  // the rest of a name or number being typed
};

// The seeds a storm test runs, and the keys for each: NESTEGG_STORM_SEED replays one seed
// with every key (NESTEGG_STORM_KEYS, default totalKeys).
struct StormPlan {
    std::vector<std::uint64_t> seeds;
    long keysPerSeed;
};
StormPlan stormPlan(std::vector<std::uint64_t> defaultSeeds, long totalKeys);

}  // namespace testing_support
