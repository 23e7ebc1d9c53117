// scripts/run.sh started from the clone, twice, as a newcomer starts it: the first run
// makes the data folder with copies of the samples, the work saved there is found by the
// second run, and each run names the folder outside the full screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fundbook_steps.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// run.sh from the top of the clone with a data home of the test's own, starting the
// program already built (the test builds nothing while others run).
std::function<void()> runScriptIn(const fs::path& dataHome) {
    return [dataHome] {
        if (::chdir(NESTEGG_SOURCE_DIR) != 0) ::_exit(126);
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        ::setenv("RUN_BINARY", FUNDBOOK_BINARY, 1);
        ::execl("/bin/sh", "sh", "scripts/run.sh", "fundbook", static_cast<char*>(nullptr));
        ::_exit(127);
    };
}

void endProgram(ProgramOnPty& program) {
    program.send("0");
    ASSERT_TRUE(program.waitForText(14, "Have you saved your File: SAMPLE")) << program.dump();
    program.send("y");
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status) << program.dump();
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// The line before the screen opens and the line after it is given back, in that order
// around the screen's own sequences.
void expectFolderNamedAround(const std::string& out, const std::string& before, const std::string& after) {
    const std::size_t opened = out.find(screenkit::FrameEncoder::EnterSequence);
    const std::size_t closed = out.rfind(screenkit::FrameEncoder::LeaveSequence);
    ASSERT_NE(opened, std::string::npos);
    ASSERT_NE(closed, std::string::npos);
    const std::size_t named = out.find(before);
    EXPECT_LT(named, opened) << out.substr(0, opened);
    EXPECT_NE(out.find(after, closed), std::string::npos) << out.substr(closed);
}

TEST(EndToEndRunScript, TheDataFolderStaysFromOneRunToTheNext) {
    Folder scratch;
    const fs::path data = scratch.path / "share" / "nestegg";
    const std::string starting = "Starting fundbook in " + data.string();
    const std::string ended = "fundbook ended; its data folder is " + data.string();
    {
        ProgramOnPty program(FUNDBOOK_BINARY, scratch.path, runScriptIn(scratch.path / "share"));
        ASSERT_TRUE(program.started());
        passTitle(program, "FUND MANAGEMENT");
        loadFromMainMenu(program, "sample");
        ASSERT_TRUE(program.waitForText(19, "Funds =   4")) << program.dump();
        addFundFromMainMenu(program, "Kept Fund");
        program.send("\r");
        ASSERT_TRUE(program.waitForText(19, "Funds =   5")) << program.dump();
        answerYesToTheCurrentName(program, "SAMPLE");
        ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
        endProgram(program);
        expectFolderNamedAround(program.output(), starting + " (new, with copies of the samples)", ended);
    }
    EXPECT_EQ(namesIn(data), (std::set<std::string>{"SAMPLE.FLD", "SAMPLE.BAL"}));
    const std::vector<std::string> funds = fundNamesIn(data / "SAMPLE.FLD");
    EXPECT_EQ(std::count(funds.begin(), funds.end(), "Kept Fund"), 1) << funds.size() << " funds";
    // A sample the user removed is not brought back.
    fs::remove(data / "SAMPLE.BAL");
    {
        ProgramOnPty program(FUNDBOOK_BINARY, scratch.path, runScriptIn(scratch.path / "share"));
        ASSERT_TRUE(program.started());
        passTitle(program, "FUND MANAGEMENT");
        loadFromMainMenu(program, "sample");
        ASSERT_TRUE(program.waitForText(19, "Funds =   5")) << program.dump();
        endProgram(program);
        expectFolderNamedAround(program.output(), starting + "\r\n", ended);
    }
    EXPECT_EQ(namesIn(data), std::set<std::string>{"SAMPLE.FLD"});
    EXPECT_EQ(fundNamesIn(data / "SAMPLE.FLD"), funds) << "as the first run saved it";
}

}  // namespace
