// The rescue copy for the ways out that leave no room to build one: a crash (SIGSEGV and
// the like) and running out of memory. The bytes of the data file are kept ready, as they
// stood whenever the program last sat waiting for a key (after its last completed
// change), and written with calls that are safe inside a signal handler.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screenkit/console/console.h"
#include "screenkit/files/rescue_file.h"

namespace screenkit {

class CrashRescue {
public:
    // `what` names the data in the line for standard error ("the portfolio"). While this
    // lives, a crash writes its copy (one at a time: the last one made).
    CrashRescue(std::string_view programName, std::string_view what, std::string_view extension,
                const std::vector<std::filesystem::path>& folders = rescueFolders());
    ~CrashRescue();
    CrashRescue(const CrashRescue&) = delete;
    CrashRescue& operator=(const CrashRescue&) = delete;

    // The bytes a rescue copy would hold now; empty when nothing is unsaved.
    void update(std::string_view bytes);
    // Writes the copy of the last update() under the first free RESCUE name of the first
    // folder that takes it, allocating nothing; returns the line for standard error
    // (empty when nothing was unsaved), which lives in this object. `why` says how the
    // program ended ("crashed", "ran out of memory").
    std::string_view write(std::string_view why);
    const std::string& programName() const { return programName_; }

private:
    static constexpr std::size_t LineSize = 8192;

    std::string programName_;
    std::string what_;
    std::vector<std::string> folders_;  // absolute, each ending in '/'
    std::vector<std::string> names_;    // the rescue names, in the order tried
    std::vector<char> path_;            // room for the longest name tried
    std::string copies_[2];
    std::atomic<int> current_{-1};      // the copy complete now; -1 for none
    char line_[LineSize] = {};
};

// Runs `program` with the console's idle work keeping `crash` up to date through
// `unsaved` (the bytes a rescue copy would hold now, empty when nothing is unsaved).
// Stopped from outside, it writes the rescue copy through `rescue` (the copy kept ready
// when that fails) into `lastWords` and lets the stop go on; out of memory, it writes the
// copy kept ready and returns 1. Other outcomes pass through.
int runWithRescue(Console& console, CrashRescue& crash, const std::function<int()>& program,
                  const std::function<std::string()>& unsaved, const std::function<std::string()>& rescue,
                  std::string& lastWords);
// As above, with `keepReady` bringing `crash` up to date itself: a program whose data
// mostly stand still calls update only when they changed.
int runWithRescue(Console& console, CrashRescue& crash, const std::function<int()>& program,
                  const std::function<void(CrashRescue&)>& keepReady, const std::function<std::string()>& rescue,
                  std::string& lastWords);

}  // namespace screenkit
