// The rescue copy for a crash and for running out of memory: kept ready, written
// without building anything, and the stop it comes with never lost.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <new>
#include <string>

#include "screenkit/terminal/crash_rescue.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

namespace {

class CrashRescue : public testing_support::InTempFolder {};

// The copy a crash writes is the one kept at the last update, written without building
// anything: into the first folder with a free name, private, and said in one line.
TEST_F(CrashRescue, WritesTheLastUpdateUnderTheFirstFreeNameAndSaysWhere) {
    std::filesystem::create_directories("work");
    writeBytes("work/RESCUE.FLD", "older");
    screenkit::CrashRescue crash("fundbook", "the portfolio", ".FLD", {folder() / "gone", "work"});
    EXPECT_EQ(crash.write("crashed"), "") << "nothing unsaved, nothing written";
    crash.update("first");
    crash.update("second");
    EXPECT_EQ(crash.write("crashed"), "fundbook: crashed with the portfolio not saved; a rescue copy is in " +
                                          (folder() / "work" / "RESCUE1.FLD").string() + "\n");
    EXPECT_EQ(readBytes("work/RESCUE1.FLD"), "second");
    EXPECT_EQ(readBytes("work/RESCUE.FLD"), "older");
    EXPECT_EQ(std::filesystem::status("work/RESCUE1.FLD").permissions() & std::filesystem::perms::mask,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    crash.update("");
    EXPECT_EQ(crash.write("crashed"), "") << "saved since: nothing to rescue";
}

TEST_F(CrashRescue, AStopOrRunningOutOfMemoryStillEndsWithACopy) {
    testing_support::ScriptedConsole t;
    screenkit::CrashRescue crash("fundbook", "the portfolio", ".FLD", {folder()});
    crash.update("kept ready");
    const auto unsaved = [] { return std::string("kept ready"); };
    std::string lastWords;
    // A rescue that fails itself leaves the stop as it was, with the copy kept ready.
    const auto failingRescue = []() -> std::string { throw std::bad_alloc(); };
    try {
        screenkit::runWithRescue(
            t.console, crash, []() -> int { throw screenkit::TerminateRequested{SIGQUIT}; }, unsaved, failingRescue,
            lastWords);
        ADD_FAILURE() << "the stop went missing";
    } catch (const screenkit::TerminateRequested& stop) {
        EXPECT_EQ(stop.signal, SIGQUIT);
    }
    EXPECT_EQ(lastWords, "fundbook: stopped with the portfolio not saved; a rescue copy is in " +
                             (folder() / "RESCUE.FLD").string() + "\n");

    const int status = screenkit::runWithRescue(
        t.console, crash, []() -> int { throw std::bad_alloc(); }, unsaved, failingRescue, lastWords);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lastWords, "fundbook: ran out of memory with the portfolio not saved; a rescue copy is in " +
                             (folder() / "RESCUE1.FLD").string() + "\n");
    EXPECT_EQ(readBytes("RESCUE1.FLD"), "kept ready");
}

}  // namespace
