// A terminal that stops reading while fundbook draws (a paused terminal, a slow link)
// until the program can do no more, then reads again: no frame is cut off, and the screen it ends
// with is the program's own cell array, as a scripted run of the same keys leaves it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fundbook/fundbook_state.h"
#include "program_on_pty.h"
#include "screenkit/terminal/frame_encoder.h"
#include "screenkit/terminal/scripted_backend.h"
#include "screenkit/terminal/terminal_setup.h"
#include "screenkit/text/cp437.h"

namespace {

using namespace e2e;

int ansiIndex(int sgr) { return sgr >= 90 ? sgr - 90 + 8 : sgr >= 40 ? sgr - 40 : sgr - 30; }

// "" when the emulator shows the cells, else the first difference.
std::string differenceFrom(const ProgramOnPty& program, const screenkit::Screen& screen) {
    for (int r = 1; r <= Rows; ++r) {
        std::string want;
        for (int c = 1; c <= Columns; ++c) screenkit::appendUtf8(want, screenkit::cp437ToUnicode(screen.at(r, c).ch));
        if (program.row(r) != want) return "row " + std::to_string(r) + " shows\n" + program.row(r) + "\nnot\n" + want;
        for (int c = 1; c <= Columns; ++c) {
            const screenkit::Cell& cell = screen.at(r, c);
            const Colors shown = program.colors(r, c);
            if (shown.foreground != ansiIndex(screenkit::ansiForeground(cell.fg)) ||
                shown.background != ansiIndex(screenkit::ansiBackground(cell.bg)) || shown.blink != cell.blink)
                return "row " + std::to_string(r) + " column " + std::to_string(c) + ": colours differ";
        }
    }
    return {};
}

// The screen a scripted run of the keys leaves.
screenkit::Screen scriptedScreen(const std::string& typed, const std::vector<std::string>& pressed = {}) {
    screenkit::ScriptedBackend scripted;
    scripted.type(typed);
    for (const std::string& key : pressed) scripted.press(key);
    screenkit::Console console(scripted);
    auto state = std::make_unique<fundbook::FundbookState>(console);
    EXPECT_THROW(fundbook::runFundbook(*state), screenkit::ScriptExhausted);
    return console.screen();
}

TEST(EndToEndStalledTerminal, FramesDrawnWhileTheTerminalPausedArriveWhole) {
    // The record editor and back, again and again: each frame changes most of the screen,
    // far more than the terminal holds; then pointer moves. Only changed cells are ever
    // sent, so a frame lost or cut off would stay visible to the end.
    std::string typed;
    for (int round = 0; round < 25; ++round) typed += "5\r";
    const std::string moves[] = {"\x1b[B", "\x1b[B", "\x1b[A", "\x1b[B", "\x1b[B"};

    std::vector<std::string> pressed;
    for (const std::string& move : moves) pressed.push_back(move == "\x1b[B" ? screenkit::keys::Down : screenkit::keys::Up);
    const screenkit::Screen expected = scriptedScreen("\r" + typed, pressed);

    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
    program.settle();

    // Nothing is read while the keys arrive one by one, until the program can do no more:
    // it has taken every key, or sits waiting for the terminal to take more.
    for (const char key : typed) {
        program.send(std::string(1, key));
        ::usleep(2000);
    }
    for (const std::string& move : moves) program.send(move);
    ASSERT_TRUE(program.waitUntilKeysTakenOrStalled());
    int status = 0;
    ASSERT_EQ(::waitpid(program.pid(), &status, WNOHANG), 0) << "still running while the terminal pauses";

    program.settle();
    EXPECT_EQ(differenceFrom(program, expected), "") << program.dump();
    // No sequence was left unfinished: nothing was cancelled.
    EXPECT_EQ(program.output().find('\x18'), std::string::npos);
    program.send("0");
    ASSERT_TRUE(program.waitForExit());
}

TEST(EndToEndStalledTerminal, StopWhileAFrameIsCutOffCancelsItAndRepaintsWhole) {
    if (const std::string why = ProgramOnPty::whyWaitsCannotBeSeen(); !why.empty()) GTEST_SKIP() << why;
    const screenkit::Screen expected = scriptedScreen("\r");
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
    program.settle();
    const std::size_t before = program.output().size();

    const long mark = program.written();
    program.send(std::string(40, '\x0c'));  // repaints until the terminal is full
    ASSERT_TRUE(program.waitUntilBlockedWriting(mark, 8192));
    program.pauseOutput(true);  // and from here not one byte more: a frame stays cut off
    ::usleep(100000);
    // Here nobody could continue the program, so the kernel does not stop it: it leaves
    // the screen, finds itself running and takes the screen again.
    ::kill(program.pid(), SIGTSTP);
    ::usleep(50000);
    program.pauseOutput(false);
    program.settle();

    const std::string out = program.output().substr(before);
    const std::string cancelled = cancelledLeave();
    const std::size_t left = out.find(cancelled);
    ASSERT_NE(left, std::string::npos) << "the cut frame cancelled before leaving";
    // The enter sequence may carry more set-up (mouse reports off) before the repaint.
    const std::size_t entered = out.find(screenkit::FrameEncoder::EnterSequence, left);
    ASSERT_NE(entered, std::string::npos) << "the screen taken back";
    const std::size_t back = out.find("\x1b[0m\x1b[2J", entered);
    EXPECT_NE(back, std::string::npos) << "then a full repaint";
    EXPECT_EQ(differenceFrom(program, expected), "") << program.dump();
    program.send("0");
    ASSERT_TRUE(program.waitForExit());
}

}  // namespace
