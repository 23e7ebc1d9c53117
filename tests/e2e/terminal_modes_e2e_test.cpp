// The programs on terminals of other kinds: one without UTF-8 (LANG=C), one that sends keys
// in pieces, 8-bit controls and mouse reports, one an earlier program left reporting the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "line_drawing.h"
#include "program_on_pty.h"
#include "screenkit/terminal/frame_encoder.h"
#include "screenkit/terminal/terminal_setup.h"
#include "terminal_model.h"

namespace {

using namespace e2e;

struct Step {
    std::string keys;
    int row;
    std::string text;  // shown on that row once the keys have done their work
};

// The code page 437 code that shows as `ch` in UTF-8.
std::optional<unsigned char> codeOf(char32_t ch) {
    for (int code = 0; code < 256; ++code)
        if (screenkit::cp437ToUnicode(static_cast<unsigned char>(code)) == ch) return static_cast<unsigned char>(code);
    return std::nullopt;
}

// "" when `shown` shows what the UTF-8 xterm does: the same colours, and the same
// characters, or without UTF-8 the same where ASCII or the line-drawing set holds them,
// else the stand-ins.
std::string differenceFromXterm(const ProgramOnPty& utf8, const ProgramOnPty& shown, bool shownInUtf8) {
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Columns; ++c) {
            const std::optional<unsigned char> code = codeOf(utf8.glyph(r, c));
            const char32_t wanted = shownInUtf8 ? utf8.glyph(r, c) : code ? shownWithoutUtf8(*code) : U'?';
            const char32_t glyph = shown.glyph(r, c);
            const Colors a = utf8.colors(r, c);
            const Colors b = shown.colors(r, c);
            if (glyph != wanted || a.foreground != b.foreground || a.background != b.background || a.blink != b.blink)
                return "row " + std::to_string(r) + " column " + std::to_string(c) + ": wanted U+" +
                       std::to_string(static_cast<unsigned>(wanted)) + " in " + std::to_string(a.foreground) + " on " +
                       std::to_string(a.background) + ", shown U+" + std::to_string(static_cast<unsigned>(glyph)) +
                       " in " + std::to_string(b.foreground) + " on " + std::to_string(b.background);
        }
    }
    return {};
}

// Each terminal reads the program's bytes as that terminal would: its own line-drawing set,
// and erases in its own colours where its entry has no background-colour erase.
TEST(EndToEndTerminalKinds, EveryTerminalShowsTheScreensOfTheUtf8Xterm) {
    const struct {
        TerminalModel model;
        const char* locale;
    } terminals[] = {
        {{"xterm", true, LineDrawingMap::Xterm}, "C"},
        {{"screen", false, LineDrawingMap::LinuxConsole}, "C"},
        {{"screen", false, LineDrawingMap::LinuxConsole}, "C.UTF-8"},
        {{"st", true, LineDrawingMap::St}, "C"},
        {{"rxvt-unicode", true, LineDrawingMap::St}, "C"},
        {{"tmux", false, LineDrawingMap::LinuxConsole}, "C"},
    };
    const struct {
        const char* binary;
        std::vector<Step> steps;
    } programs[] = {
        {FUNDBOOK_BINARY,
         {{"", 3, "NEST EGG FINANCIAL SUITE"},
          {"\r", 3, "FUND MANAGEMENT"},
          {"8", 15, "Simple Paths"},
          {"\r", 3, "FUND MANAGEMENT"}}},
        {FINPLAN_BINARY,
         {{"", 3, "NEST EGG FINANCIAL SUITE"},
          {"\r", 3, "FINANCIAL CALCULATIONS"},
          {"6", 6, "Canadian"},
          {"\r", 3, "FINANCIAL CALCULATIONS"},
          {"5", 3, "NET WORTH"},
          {"0", 3, "FINANCIAL CALCULATIONS"}}},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.binary);
        ProgramOnPty utf8(program.binary);
        std::vector<std::unique_ptr<ProgramOnPty>> others;
        for (const auto& terminal : terminals) {
            const std::string term = terminal.model.term;
            others.push_back(std::make_unique<ProgramOnPty>(program.binary, std::filesystem::path(), terminal.locale,
                                                            [term] { ::setenv("TERM", term.c_str(), 1); }));
            others.back()->setFilter(TerminalFilter(terminal.model));
        }
        ASSERT_TRUE(utf8.started());
        for (const Step& step : program.steps) {
            SCOPED_TRACE(step.text);
            if (!step.keys.empty()) {
                utf8.send(step.keys);
                for (auto& other : others) other->send(step.keys);
            }
            ASSERT_TRUE(utf8.waitForText(step.row, step.text)) << utf8.dump();
            utf8.settle();
            for (std::size_t i = 0; i < others.size(); ++i) {
                SCOPED_TRACE(std::string(terminals[i].model.term) + " " + terminals[i].locale);
                ProgramOnPty& other = *others[i];
                ASSERT_TRUE(other.started());
                ASSERT_TRUE(other.waitForText(step.row, step.text)) << other.dump();
                other.settle();
                const bool inUtf8 = std::string_view(terminals[i].locale) != "C";
                EXPECT_EQ(differenceFromXterm(utf8, other, inUtf8), "") << utf8.dump() << other.dump();
            }
        }
        for (std::size_t i = 0; i < others.size(); ++i) {
            if (std::string_view(terminals[i].locale) != "C") continue;
            SCOPED_TRACE(std::string(terminals[i].model.term) + " " + terminals[i].locale);
            ProgramOnPty& sevenBit = *others[i];
            EXPECT_NE(sevenBit.row(3).find("\u2502"), std::string::npos) << "box lines drawn as lines\n"
                                                                          << sevenBit.dump();
            sevenBit.send("0");
            ASSERT_TRUE(sevenBit.waitForExit());
            for (unsigned char ch : sevenBit.output()) ASSERT_LT(ch, 128) << "byte " << int(ch);
            // The terminal is left writing ASCII: a "q" after the program is a "q", not a line.
            sevenBit.scribble("q");
            EXPECT_EQ(sevenBit.row(1).rfind(std::string(ShellText) + "q", 0), 0u) << sevenBit.dump();
        }
    }
}

TEST(EndToEndTerminalKinds, ATerminalThatCannotPlaceTheCursorGetsOneLineAndStatusOne) {
    const struct {
        const char* binary;
        const char* term;  // nullptr: unset
        const char* says;
    } cases[] = {
        {FUNDBOOK_BINARY, "dumb", "fundbook: the terminal type \"dumb\" cannot place the cursor\r\n"},
        {FINPLAN_BINARY, nullptr, "finplan: TERM is not set; set it to the type of this terminal (for example xterm)\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "unset");
        const char* term = c.term;
        ProgramOnPty program(c.binary, std::filesystem::path(), "C.UTF-8", [term] {
            if (term) ::setenv("TERM", term, 1);
            else ::unsetenv("TERM");
        });
        ASSERT_TRUE(program.started());
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
        EXPECT_EQ(program.output(), c.says);
    }
}

TEST(EndToEndTerminalKinds, AnUnknownTerminalTypeRunsWithoutEraseCommands) {
    ProgramOnPty program(FINPLAN_BINARY, std::filesystem::path(), "C.UTF-8",
                         [] { ::setenv("TERM", "nestegg-no-such-terminal", 1); });
    ASSERT_TRUE(program.pastTitle("FINANCIAL CALCULATIONS")) << program.dump();
    program.send("6");
    ASSERT_TRUE(program.waitForText(6, "Canadian")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FINANCIAL CALCULATIONS")) << program.dump();
    program.send("0");
    ASSERT_TRUE(program.waitForExit());
    const std::string& bytes = program.output();
    EXPECT_EQ(bytes.rfind(screenkit::FrameEncoder::EnterSequence, 0), 0u) << "nothing said first";
    // Erases of a row or part of one, or to the screen's end; the clear before a repaint
    // (ESC [ 2 J, after the colours are reset) is not one of them.
    EXPECT_FALSE(sendsCsi(bytes, 'K', "0123456789;") || sendsCsi(bytes, 'X', "0123456789;") ||
                 sendsCsi(bytes, 'J', "01"));
}

TEST(EndToEndTerminalKinds, MouseReportsAnEarlierProgramLeftOnAreSwitchedOff) {
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForText(3, "NEST EGG FINANCIAL SUITE")) << program.dump();
    const std::string start = std::string(screenkit::FrameEncoder::EnterSequence) +
                              std::string(screenkit::MouseReportsOffSequence);
    EXPECT_EQ(program.output().rfind(start, 0), 0u);
}

TEST(EndToEndTerminalKinds, WithTheMouseLeftToTheTerminalOnlyPastesAreMarked) {
    ProgramOnPty program(FUNDBOOK_BINARY, std::filesystem::path(), "C.UTF-8", [] { ::setenv("NESTEGG_MOUSE", "off", 1); });
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForText(3, "NEST EGG FINANCIAL SUITE")) << program.dump();
    const std::string start = std::string(screenkit::FrameEncoder::EnterSequence) +
                              std::string(screenkit::MouseReportsOffSequence) +
                              std::string(screenkit::PasteMarksOnSequence) + "\x1b[0m\x1b[2J";
    EXPECT_EQ(program.output().rfind(start, 0), 0u) << ::testing::PrintToString(program.output().substr(0, 80));
}

TEST(EndToEndTerminalKinds, KeySequencesInPiecesEightBitOrFromTheMouseTypeNothing) {
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForText(3, "NEST EGG FINANCIAL SUITE")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    program.send("4");
    ASSERT_TRUE(program.waitUntil([&] { return program.dump().find("A)dd, C)hange") != std::string::npos; }))
        << program.dump();
    program.send("A");  // a fund name, typed as a line of text
    const std::string prompt = "Type Name of New Fund or <ENTER>: ";
    ASSERT_TRUE(program.waitForText(23, prompt)) << program.dump();
    program.send("X");

    program.send("\x1b[1");  // cut off by the time-out; its rest comes late
    ASSERT_TRUE(program.settle()) << "the time-out decided it: the program waits for keys again";
    program.send("5~");
    program.send("\x9b" "A" "\xc2\x9b" "B" "\x8f" "P");         // 8-bit CSI and SS3, raw and as UTF-8
    program.send("\x1b[M !!" "\x1b[<0;12;5M" "\x1b[32;12;5M");  // X10, SGR and urxvt mouse reports
    program.send("\x1b\x7f");                                   // Alt+Backspace takes nothing back
    program.send("Y");
    ASSERT_TRUE(program.waitForText(23, prompt + "XY")) << program.dump();
    EXPECT_EQ(program.row(23), std::string(14, ' ') + prompt + "XY" + std::string(80 - 14 - prompt.size() - 2, ' '));
}

}  // namespace
