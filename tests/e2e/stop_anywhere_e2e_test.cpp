// fundbook stopped from outside wherever it waits: for a spooler that never ends, for a
// FIFO printer that nobody reads, for a terminal that has stopped reading. Each time the
// terminal comes back and the unsaved portfolio is in the rescue copy. Also the other
// signals that end a program, a stop that cannot stop it, and a file size limit.
#include <fcntl.h>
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
#include "screenkit/terminal/terminal_setup.h"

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
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 128 + sig);
}

// A terminal that takes nothing from the moment the program starts (a frozen ssh or tmux
// pane, XOFF): its output queue is full before the program runs, so setting the screen up
// waits for it. Run in the program's process just before it starts; the terminal is
// opened again so that the program's own descriptors keep blocking as usual. The kernel
// makes room once more as it moves the first bytes on, and again when output processing
// is switched off (as raw mode does): full is raw, and when no room comes back.
void fillTheTerminal() {
    termios shells{};
    ::tcgetattr(STDOUT_FILENO, &shells);
    termios raw = shells;
    ::cfmakeraw(&raw);
    ::tcsetattr(STDOUT_FILENO, TCSANOW, &raw);
    const int fd = ::open(::ttyname(STDOUT_FILENO), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    const std::string block(4096, 'x');
    pollfd out{fd, POLLOUT, 0};
    do {
        // Blocks while they fit, then bytes to take the last of the room.
        for (std::size_t size = block.size(); size > 0; size = size > 1 ? size / 16 : 0)
            while (::write(fd, block.data(), size) > 0) {
            }
    } while (::poll(&out, 1, 300) > 0);
    ::close(fd);
    ::tcsetattr(STDOUT_FILENO, TCSANOW, &shells);
}

struct Program {
    const char* name;
    const char* binary;
};
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class EndToEndStopDuringStartUp : public ::testing::TestWithParam<Program> {};

TEST_P(EndToEndStopDuringStartUp, EndsByTheSignalWithTheTerminalGivenBack) {
    if (const std::string why = ProgramOnPty::whyWaitsCannotBeSeen(); !why.empty()) GTEST_SKIP() << why;
    ProgramOnPty program(GetParam().binary, {}, fillTheTerminal);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForRawMode());
    ASSERT_TRUE(program.waitUntilBlockedWriting(0, 0)) << "waiting for the terminal to take the screen's set-up";
    const std::optional<int> status = stopAndTime(program, SIGTERM, "terminal full from the start", false);
    expectEndedBy(status, SIGTERM);
    const termios mode = program.mode();
    EXPECT_NE(mode.c_lflag & ECHO, 0u) << "echo is back";
    EXPECT_NE(mode.c_lflag & ICANON, 0u) << "line editing is back";
    program.settle();
    // The set-up the terminal never took was dropped and cancelled; the leave sequence came last.
    EXPECT_EQ(program.output().find(screenkit::FrameEncoder::EnterSequence), std::string::npos) << "stopped in the set-up";
    const std::string leave = cancelledLeave();
    EXPECT_TRUE(program.output().ends_with(leave))
        << ::testing::PrintToString(program.output().substr(program.output().size() > 100 ? program.output().size() - 100 : 0));
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, EndToEndStopDuringStartUp,
                         ::testing::Values(Program{"fundbook", FUNDBOOK_BINARY}, Program{"finplan", FINPLAN_BINARY}),
                         [](const ::testing::TestParamInfo<Program>& run) { return std::string(run.param.name); });

TEST(EndToEndStopAnywhere, SpoolerThatNeverEnds) {
    // It reads nothing and never exits; its process id is kept so that it can be cleaned up.
    ProgramOnPty program(FUNDBOOK_BINARY, {}, [] { ::setenv("NESTEGG_PRINTER", "|echo $$ > spooler.pid; exec sleep 600", 1); });
    ASSERT_TRUE(program.started());
    unsavedPortfolio(program);
    printFundReport(program);
    ASSERT_TRUE(program.waitForText(25, "Do you want current value")) << program.dump();
    program.send("\r");  // the end of the job: the spooler is waited for
    ASSERT_TRUE(program.waitForText(25, "Waiting for the printer")) << program.dump();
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
    // The report's first line waits for the printer to open.
    ASSERT_TRUE(program.waitForText(25, "Waiting for the printer")) << program.dump();
    const std::optional<int> status = stopAndTime(program, SIGHUP, "FIFO printer without reader");
    expectEndedBy(status, SIGHUP);
    expectTerminalBackAndRescued(program, SIGHUP);
}

TEST(EndToEndStopAnywhere, TerminalThatStopsReading) {
    if (const std::string why = ProgramOnPty::whyWaitsCannotBeSeen(); !why.empty()) GTEST_SKIP() << why;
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
    const std::string leave = cancelledLeave();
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
    // Written over, so that only a repaint brings the menu back.
    program.scribble("\x1b[H\x1b[2Jline noise");
    ASSERT_EQ(program.row(3).find("FUND MANAGEMENT"), std::string::npos);
    ::kill(program.pid(), SIGTSTP);
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    program.settle();
    EXPECT_EQ(program.row(1).find("line noise"), std::string::npos) << program.dump();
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
    // The write past the limit fails the save, which says so.
    ASSERT_TRUE(program.waitUntil([&] { return program.dump().find("Not a valid file name. <ENTER> ?") != std::string::npos; }))
        << program.dump();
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
