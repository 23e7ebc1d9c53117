// fundbook stopped from outside wherever it waits: for a spooler that never ends, for a
// FIFO printer that nobody reads, for a terminal that has stopped reading. Each time the
// terminal comes back and the unsaved portfolio is in the rescue copy. Also the other
// signals that end a program, a stop that cannot stop it, and a file size limit.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "fundbook/calc/portfolio_file.h"
#include "program_on_pty.h"
#include "screenkit/terminal/frame_encoder.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample portfolio loaded, and a fund "GROWTH A" added that was never saved; back at
// the main menu.
void unsavedPortfolio(ProgramOnPty& program) {
    fs::copy_file(SAMPLE_FLD, program.folder() / "SAMPLE.FLD");
    ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
    program.send("1");
    ASSERT_TRUE(program.waitForText(7, "SAMPLE  .FLD")) << program.dump();
    program.send("sample\r");
    ASSERT_TRUE(program.waitForText(19, "Funds =   4")) << program.dump();
    program.send("4A");
    ASSERT_TRUE(program.waitForText(23, "Type Name of New Fund")) << program.dump();
    program.send("GROWTH A\r");
    ASSERT_TRUE(program.waitForText(7, "3 ...GROWTH A")) << "kept in order of names\n" << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(19, "Funds =   5")) << program.dump();
}

// A fund's transactions report (fund 4, 12 records: one page), printed without a header.
void printFundReport(ProgramOnPty& program) {
    program.send("3");
    ASSERT_TRUE(program.waitForText(4, "Do you want a printout")) << program.dump();
    program.send("Y");
    ASSERT_TRUE(program.waitForText(12, "Type a header")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(25, "Select a Fund")) << program.dump();
    program.send("4\r");
}

void expectTerminalBackAndRescued(ProgramOnPty& program, int sig) {
    const termios mode = program.mode();
    EXPECT_NE(mode.c_lflag & ECHO, 0u) << "echo is back";
    EXPECT_NE(mode.c_lflag & ICANON, 0u) << "line editing is back";
    program.settle();
    EXPECT_EQ(program.row(1).rfind(ShellText, 0), 0u) << "the shell's screen is back\n" << program.dump();
    const fs::path rescue = program.folder() / "RESCUE.FLD";
    ASSERT_TRUE(fs::exists(rescue)) << ::strsignal(sig);
    auto portfolio = std::make_unique<fundbook::Portfolio>();
    ASSERT_TRUE(fundbook::loadPortfolio(contents(rescue), *portfolio));
    ASSERT_EQ(portfolio->funds(), 5);
    EXPECT_EQ(portfolio->fund(3).name, "GROWTH A");
    EXPECT_EQ(portfolio->recordsHeld(), 43);
}

// Sends the signal, does `meanwhile`, and waits for the end, reading the terminal or not;
// the time it took is printed for the record (the limit only keeps a failure from hanging).
std::optional<int> stopAndTime(ProgramOnPty& program, int sig, const char* what, bool reading = true,
                               const std::function<void()>& meanwhile = {}) {
    const Clock::time_point sent = Clock::now();
    ::kill(program.pid(), sig);
    if (meanwhile) meanwhile();
    const std::optional<int> status = program.waitForExit(20000, reading);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>((status ? program.endedAt() : Clock::now()) - sent).count();
    std::printf("[ stopped  ] %s: %s ended %lld ms after the signal\n", what, ::strsignal(sig),
                static_cast<long long>(ms));
    return status;
}

void expectEndedBy(const std::optional<int>& status, int sig) {
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 128 + sig);
}

TEST(EndToEndStopAnywhere, SpoolerThatNeverEnds) {
    // It reads nothing and never exits; its process id is kept so that it can be cleaned up.
    ProgramOnPty program(FUNDBOOK_BINARY, {}, [] { ::setenv("NESTEGG_PRINTER", "|echo $$ > spooler.pid; exec sleep 600", 1); });
    ASSERT_TRUE(program.started());
    unsavedPortfolio(program);
    printFundReport(program);
    ASSERT_TRUE(program.waitForText(25, "Do you want current value")) << program.dump();
    program.send("\r");  // the end of the job: the spooler is waited for
    program.settle();
    const std::optional<int> status = stopAndTime(program, SIGTERM, "spooler that never ends");
    expectEndedBy(status, SIGTERM);
    expectTerminalBackAndRescued(program, SIGTERM);
    const std::string pid = contents(program.folder() / "spooler.pid");
    if (!pid.empty()) ::kill(std::stoi(pid), SIGKILL);
}

TEST(EndToEndStopAnywhere, FifoPrinterWithoutReader) {
    ProgramOnPty program(FUNDBOOK_BINARY, {}, [] { ::setenv("NESTEGG_PRINTER", "lp", 1); });
    ASSERT_TRUE(program.started());
    ASSERT_EQ(::mkfifo((program.folder() / "lp").c_str(), 0600), 0);
    unsavedPortfolio(program);
    printFundReport(program);
    program.settle();  // the report's first line waits for the printer to open
    const std::optional<int> status = stopAndTime(program, SIGHUP, "FIFO printer without reader");
    expectEndedBy(status, SIGHUP);
    expectTerminalBackAndRescued(program, SIGHUP);
}

TEST(EndToEndStopAnywhere, TerminalThatStopsReading) {
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    unsavedPortfolio(program);
    program.settle();
    // Each Ctrl-L paints the whole screen again: far more than the terminal holds.
    const long mark = program.written();
    program.send(std::string(200, '\x0c'));
    ASSERT_TRUE(program.waitUntilBlockedWriting(mark, 8192));
    program.pauseOutput(true);  // and from here not one byte more: a frame stays cut off
    ::usleep(100000);
    const std::optional<int> status = stopAndTime(program, SIGTERM, "terminal that stopped reading", false, [&] {
        ::usleep(50000);
        program.pauseOutput(false);  // it could take bytes again, but still nobody reads
    });
    expectEndedBy(status, SIGTERM);
    program.settle();
    // The cut frame was cancelled before the leave sequence, which came last.
    const std::string& out = program.output();
    const std::string leave = std::string(screenkit::FrameEncoder::CancelSequence) + std::string(screenkit::FrameEncoder::LeaveSequence);
    ASSERT_GE(out.size(), leave.size());
    EXPECT_NE(out.find(leave, out.size() > 200 ? out.size() - 200 : 0), std::string::npos)
        << ::testing::PrintToString(out.substr(out.size() > 300 ? out.size() - 300 : 0));
    EXPECT_LT(out.size(), 200u * 2000u) << "the frames the terminal never took were dropped";
    expectTerminalBackAndRescued(program, SIGTERM);
}

TEST(EndToEndStopAnywhere, EverySignalThatEndsAProgramLeavesARescueCopy) {
    const int signals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR, SIGINT};
    for (const int sig : signals) {
        SCOPED_TRACE(::strsignal(sig));
        ProgramOnPty program(FUNDBOOK_BINARY);
        ASSERT_TRUE(program.started());
        unsavedPortfolio(program);
        const std::optional<int> status = stopAndTime(program, sig, "main menu");
        expectEndedBy(status, sig);
        expectTerminalBackAndRescued(program, sig);
    }
    // QUIT asks for a core file: the program still dies of it, after the rescue copy.
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    unsavedPortfolio(program);
    const std::optional<int> status = stopAndTime(program, SIGQUIT, "main menu");
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGQUIT);
    expectTerminalBackAndRescued(program, SIGQUIT);
    EXPECT_NE(program.output().find("a rescue copy is in"), std::string::npos);
}

TEST(EndToEndStopAnywhere, StopThatCannotStopRepaints) {
    // The program leads its own session here, as under "ssh host fundbook": the kernel
    // does not stop it, and nobody would ever continue it.
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
    program.settle();
    ::kill(program.pid(), SIGTSTP);
    program.settle();
    EXPECT_NE(program.row(3).find("FUND MANAGEMENT"), std::string::npos) << program.dump();
    EXPECT_EQ(program.mode().c_lflag & (ECHO | ICANON), 0u) << "raw mode again";
    int status = 0;
    EXPECT_EQ(::waitpid(program.pid(), &status, WNOHANG | WUNTRACED), 0) << "neither stopped nor ended";
    program.send("\x1b[B");
    ASSERT_TRUE(program.waitUntil([&] { return program.rowBlinks(10) && !program.rowBlinks(7); })) << program.dump();
}

TEST(EndToEndStopAnywhere, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
    ProgramOnPty program(FUNDBOOK_BINARY, {}, [] {
        const rlimit tiny{64, 64};  // bytes: less than the portfolio's file
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    });
    ASSERT_TRUE(program.started());
    unsavedPortfolio(program);
    program.send("6");
    ASSERT_TRUE(program.waitForText(15, "SAMPLE")) << program.dump();
    program.send("Y");  // saved over SAMPLE.FLD
    program.settle();
    int status = 0;
    ASSERT_EQ(::waitpid(program.pid(), &status, WNOHANG), 0) << "the program goes on";
    program.send("\r");  // the message that the save failed
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    // The old file as it was, and nothing else left behind.
    EXPECT_EQ(contents(program.folder() / "SAMPLE.FLD"), contents(SAMPLE_FLD));
    for (const auto& entry : fs::directory_iterator(program.folder()))
        EXPECT_EQ(entry.path().filename(), "SAMPLE.FLD");
    const std::optional<int> ended = stopAndTime(program, SIGTERM, "after a failed save");
    expectEndedBy(ended, SIGTERM);
}

}  // namespace
