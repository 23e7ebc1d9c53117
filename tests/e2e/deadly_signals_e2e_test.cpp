// Every signal that would end fundbook, sent from outside or raised by a crash, leaves
// the terminal as the shell had it and the unsaved portfolio in RESCUE.FLD.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/portfolio_file.h"
#include "fundbook_steps.h"

namespace {

using namespace e2e;

bool isCrash(int sig) {
    for (const int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP})
        if (sig == crash) return true;
    return false;
}

// What `kill -l` lists whose default action ends the process (KILL aside, which nothing
// can catch).
std::vector<int> deadlySignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP,   SIGABRT, SIGBUS, SIGFPE,
                                SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
                                SIGVTALRM, SIGPROF, SIGIO, SIGSYS};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
    return signals;
}

TEST(EndToEndDeadlySignals, EverySignalThatEndsTheProgramLeavesTheTerminalAndARescueCopy) {
    const std::vector<int> signals = deadlySignals();
    // All started at once: each then waits for its keys without costing anything.
    std::vector<std::unique_ptr<ProgramOnPty>> programs;
    for (std::size_t i = 0; i < signals.size(); ++i) programs.push_back(std::make_unique<ProgramOnPty>(FUNDBOOK_BINARY));
    for (std::size_t i = 0; i < signals.size(); ++i) {
        const int sig = signals[i];
        ProgramOnPty& program = *programs[i];
        SCOPED_TRACE(std::string("signal ") + std::to_string(sig) + " " + ::strsignal(sig));
        ASSERT_TRUE(program.started());
        addFund(program, "GROWTH A");

        ::kill(program.pid(), sig);
        if (sig == SIGPIPE || sig == SIGXFSZ) {
            // A spooler that quit and a file grown past its limit are failed writes the
            // program reports: it goes on, and still rescues its data when stopped.
            program.send("\r");
            ASSERT_TRUE(program.waitForText(19, "Funds =   1")) << program.dump();
            ::kill(program.pid(), SIGTERM);
        }
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status) << program.dump();
        if (isCrash(sig) || sig == SIGQUIT) {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << "ends by its signal: " << *status;
        } else {
            const int expected = sig == SIGPIPE || sig == SIGXFSZ ? SIGTERM : sig;
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + expected) << *status;
        }
        const termios mode = program.mode();
        EXPECT_NE(mode.c_lflag & ECHO, 0u) << "echo is back";
        EXPECT_NE(mode.c_lflag & ICANON, 0u) << "line editing is back";
        EXPECT_NE(program.output().rfind("\x1b[?1049l"), std::string::npos) << "the alternate screen is left";

        auto portfolio = std::make_unique<fundbook::Portfolio>();
        ASSERT_TRUE(fundbook::loadPortfolio(readBytes(program.folder() / "RESCUE.FLD"), *portfolio));
        ASSERT_EQ(portfolio->funds(), 1);
        EXPECT_EQ(portfolio->fund(1).name, "GROWTH A");
        EXPECT_NE(program.output().find("a rescue copy is in " + (program.folder() / "RESCUE.FLD").string()),
                  std::string::npos);
        programs[i].reset();
    }
}

// finplan keeps its statement ready the same way: a crash in the net worth editor leaves it
// in RESCUE.BAL.
TEST(EndToEndDeadlySignals, FinplanCrashedInTheEditorLeavesItsStatement) {
    ProgramOnPty program(FINPLAN_BINARY);
    ASSERT_TRUE(program.started());
    startNetWorthWithCategory(program, "House");
    if (testing::Test::HasFatalFailure()) return;

    ::kill(program.pid(), SIGSEGV);
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status) << program.dump();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGSEGV) << *status;
    EXPECT_NE(program.mode().c_lflag & ECHO, 0u) << "echo is back";
    const std::string rescue = readBytes(program.folder() / "RESCUE.BAL");
    EXPECT_NE(rescue.find("\"House\""), std::string::npos) << rescue;
    EXPECT_EQ(rescue.back(), '\x1a') << "a whole file";
}

// A crash while the program is still setting the terminal up, waiting for a terminal
// that takes nothing: the mode is already raw, the screen not yet ours. The mode is
// given back all the same.
TEST(EndToEndDeadlySignals, ACrashBeforeTheScreenIsTakenStillGivesTheModeBack) {
    // The terminal paused from its side before the program starts, as with Scroll Lock:
    // it takes not one byte of the set-up.
    ProgramOnPty program(FUNDBOOK_BINARY, {}, [] { ::tcflow(STDOUT_FILENO, TCOOFF); });
    ASSERT_TRUE(program.started());
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while ((program.mode().c_lflag & ICANON) != 0 && Clock::now() < deadline) ::usleep(10000);
    ASSERT_EQ(program.mode().c_lflag & ICANON, 0u) << "the program set its mode";

    ::kill(program.pid(), SIGSEGV);
    const std::optional<int> status = program.waitForExit(10000, false);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGSEGV) << *status;
    const termios mode = program.mode();
    EXPECT_NE(mode.c_lflag & ECHO, 0u) << "echo is back";
    EXPECT_NE(mode.c_lflag & ICANON, 0u) << "line editing is back";
}

// The copy a crash writes follows a change of one record among a thousand, made a moment
// before: whole, loadable, the change in it and every other record as it was.
TEST(EndToEndDeadlySignals, ACrashRightAfterOneRecordOfAThousandChangedLeavesThatChange) {
    Folder folder;
    std::ofstream(folder.path / "BIG.FLD", std::ios::binary) << portfolioFile(1000, "GROWTH A");
    ProgramOnPty program(FUNDBOOK_BINARY, folder.path);
    ASSERT_TRUE(program.started());
    passTitle(program, "FUND MANAGEMENT");
    loadFromMainMenu(program, "big");
    program.send("5");
    ASSERT_TRUE(program.waitForText(25, "Select the letter")) << program.dump();
    program.send("C");  // C)orrect: the entry samples first, then the pointer on the type
    ASSERT_TRUE(program.waitForText(25, "Next sample screen")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(25, "C)hange")) << program.dump();
    program.send("C");
    ASSERT_TRUE(program.waitForText(25, "Enter the correct data")) << program.dump();
    program.send("D");  // record 1 becomes a dividend in shares, stored once the flash is over
    ASSERT_TRUE(program.waitForText(25, "Instruction carried out")) << program.dump();
    ASSERT_TRUE(program.waitForText(25, "Select the letter")) << program.dump();

    ::kill(program.pid(), SIGSEGV);
    const std::optional<int> status = program.waitForExit();
    ASSERT_TRUE(status) << program.dump();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGSEGV) << *status;
    auto rescued = std::make_unique<fundbook::Portfolio>();
    ASSERT_TRUE(fundbook::loadPortfolio(readBytes(folder.path / "RESCUE.FLD"), *rescued));
    auto expected = std::make_unique<fundbook::Portfolio>();
    ASSERT_TRUE(fundbook::loadPortfolio(portfolioFile(1000, "GROWTH A"), *expected));
    ASSERT_EQ(rescued->recordsHeld(), 1000);
    EXPECT_EQ(rescued->record(1).typeCode, "D");
    int asTheyWere = 0;
    for (int r = 2; r <= 1000; ++r) asTheyWere += rescued->record(r) == expected->record(r) ? 1 : 0;
    EXPECT_EQ(asTheyWere, 999);
}

}  // namespace
