// Stopping fundbook from outside with a portfolio never saved: the terminal comes back,
// the portfolio is in RESCUE.FLD, and standard error says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "fundbook/calc/portfolio_file.h"
#include "fundbook_steps.h"

namespace {

using namespace e2e;

// Each signal gets its own program and the same steps: add a fund, send the signal, wait for the
// exit, then check the status, the terminal mode, the file and the message. Only the SIGHUP round
// finds the name RESCUE.FLD taken. An ASSERT that fails ends the whole test, so the second signal
// is then not tried.
TEST(EndToEndRescue, StoppedWithAnUnsavedFundWritesRescueFld) {
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sig));
        ProgramOnPty program(FUNDBOOK_BINARY);
        ASSERT_TRUE(program.started());
        // A file of that name is someone else's: the copy goes beside it.
        if (sig == SIGHUP) std::ofstream(program.folder() / "RESCUE.FLD") << "kept";
        addFund(program, "GROWTH A");

        ::kill(program.pid(), sig);
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status) << program.dump();
        // Had the signal's default action ended the program, WIFEXITED would be false and
        // WEXITSTATUS would mean nothing. This shows that the program handled the signal and
        // exited by itself.
        ASSERT_TRUE(WIFEXITED(*status));
        // The shell's convention for an end by signal: 143 for SIGTERM (15), 129 for SIGHUP (1).
        EXPECT_EQ(WEXITSTATUS(*status), 128 + sig);

        const termios mode = program.mode();
        EXPECT_NE(mode.c_lflag & ECHO, 0u) << "echo is back";
        EXPECT_NE(mode.c_lflag & ICANON, 0u) << "line editing is back";

        const std::string name = sig == SIGHUP ? "RESCUE1.FLD" : "RESCUE.FLD";
        const std::filesystem::path rescue = program.folder() / name;
        ASSERT_TRUE(std::filesystem::exists(rescue));
        // Loading the copy back shows that it is a whole portfolio and not just a file of the
        // right name.
        auto portfolio = std::make_unique<fundbook::Portfolio>();
        ASSERT_TRUE(fundbook::loadPortfolio(readBytes(rescue), *portfolio));
        ASSERT_EQ(portfolio->funds(), 1);
        EXPECT_EQ(portfolio->fund(1).name, "GROWTH A");
        if (sig == SIGHUP) {
            EXPECT_EQ(readBytes(program.folder() / "RESCUE.FLD"), "kept");
        }

        // Said after the terminal was given back: past the last leaving of the alternate screen.
        const std::string& out = program.output();
        // The last leaving of the alternate screen, against the first mention of the copy below.
        // If it never occurs, rfind gives npos, the largest size_t, which no position exceeds;
        // hence the separate test for npos at the end.
        const std::size_t left = out.rfind("\x1b[?1049l");
        const std::size_t said = out.find("a rescue copy is in " + rescue.string());
        ASSERT_NE(said, std::string::npos) << out.substr(out.size() > 400 ? out.size() - 400 : 0);
        EXPECT_TRUE(left == std::string::npos || said > left);
    }
}

TEST(EndToEndRescue, NothingChangedNothingWritten) {
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForText(3, "NEST EGG FINANCIAL SUITE")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    ::kill(program.pid(), SIGTERM);
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM);
    // An empty folder rules out a leftover temporary file as well as a rescue copy.
    EXPECT_TRUE(std::filesystem::is_empty(program.folder()));
    EXPECT_EQ(program.output().find("rescue"), std::string::npos);
}

// Copies the value, as a later setenv may invalidate the pointer from getenv. An unset variable
// gives nullopt, one set to nothing gives an empty string, and restore() keeps the two apart.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

// With the current folder gone, the copy goes to $HOME; with no $HOME to take it either,
// to $TMPDIR; standard error says where.
TEST(EndToEndRescue, ACopyTheFolderCannotTakeGoesHomeThenToTheTemporaryFolder) {
    const std::filesystem::path base = ProgramOnPty::freshFolder();
    struct Case {
        const char* what;
        std::filesystem::path home;
        std::filesystem::path expectedFolder;
    };
    // The second home is never created, so HOME is set but cannot take the file.
    const Case cases[] = {
        {"home", base / "home", base / "home"},
        {"temporary folder", base / "no such home", base / "tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(base / "work");
        std::filesystem::create_directories(base / "home");
        std::filesystem::create_directories(base / "tmp");
        // The program takes the environment at its start; this process keeps its own.
        const std::optional<std::string> oldHome = variable("HOME");
        const std::optional<std::string> oldTemporary = variable("TMPDIR");
        ::setenv("HOME", c.home.c_str(), 1);
        ::setenv("TMPDIR", (base / "tmp").c_str(), 1);
        ProgramOnPty program(FUNDBOOK_BINARY, base / "work");
        // Put back before the first ASSERT, whose early return would otherwise leave the changed
        // environment to later tests.
        restore("HOME", oldHome);
        restore("TMPDIR", oldTemporary);
        ASSERT_TRUE(program.started());
        addFund(program, "GROWTH A");
        // Removed only now, as the program had to start in it. A running process may lose its
        // current folder, but can create no file there afterwards.
        std::filesystem::remove_all(base / "work");

        ::kill(program.pid(), SIGTERM);
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status) << program.dump();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM);

        const std::filesystem::path rescue = c.expectedFolder / "RESCUE.FLD";
        auto portfolio = std::make_unique<fundbook::Portfolio>();
        ASSERT_TRUE(fundbook::loadPortfolio(readBytes(rescue), *portfolio));
        EXPECT_EQ(portfolio->fund(1).name, "GROWTH A");
        EXPECT_NE(program.output().find("a rescue copy is in " + rescue.string() +
                                        ", as the current folder could not take it"),
                  std::string::npos)
            << program.output().substr(program.output().size() > 400 ? program.output().size() - 400 : 0);
        // Clears the first round's copy too; the next round makes the folders anew.
        std::filesystem::remove_all(base);
    }
}

}  // namespace
