// The programs on terminals of other kinds: one without UTF-8 (LANG=C), one that sends keys
// in pieces, 8-bit controls and mouse reports, one an earlier program left reporting the mouse.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "line_drawing.h"
#include "program_on_pty.h"
#include "screenkit/terminal/frame_encoder.h"
#include "screenkit/terminal/terminal_setup.h"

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

// "" when the screen without UTF-8 shows what the UTF-8 one does: the same colours, the
// same characters where ASCII or the line-drawing set holds them, else the stand-ins.
std::string differenceWithoutUtf8(const ProgramOnPty& utf8, const ProgramOnPty& sevenBit) {
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Columns; ++c) {
            const std::optional<unsigned char> code = codeOf(utf8.glyph(r, c));
            const char32_t wanted = code ? shownWithoutUtf8(*code) : U'?';
            const char32_t shown = sevenBit.glyph(r, c);
            const Colors a = utf8.colors(r, c);
            const Colors b = sevenBit.colors(r, c);
            if (shown != wanted || a.foreground != b.foreground || a.background != b.background || a.blink != b.blink)
                return "row " + std::to_string(r) + " column " + std::to_string(c) + ": wanted U+" +
                       std::to_string(static_cast<unsigned>(wanted)) + ", shown U+" +
                       std::to_string(static_cast<unsigned>(shown));
        }
    }
    return {};
}

TEST(EndToEndTerminalKinds, WithoutUtf8TheScreensAreTheSameInSevenBitBytes) {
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
          {"\r", 3, "FINANCIAL CALCULATIONS"}}},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.binary);
        ProgramOnPty utf8(program.binary);
        ProgramOnPty sevenBit(program.binary, {}, "C");
        ASSERT_TRUE(utf8.started() && sevenBit.started());
        for (const Step& step : program.steps) {
            SCOPED_TRACE(step.text);
            if (!step.keys.empty()) {
                utf8.send(step.keys);
                sevenBit.send(step.keys);
            }
            ASSERT_TRUE(utf8.waitForText(step.row, step.text)) << utf8.dump();
            ASSERT_TRUE(sevenBit.waitForText(step.row, step.text)) << sevenBit.dump();
            utf8.settle();
            sevenBit.settle();
            EXPECT_EQ(differenceWithoutUtf8(utf8, sevenBit), "") << utf8.dump() << sevenBit.dump();
        }
        EXPECT_NE(sevenBit.row(3).find("\u2502"), std::string::npos) << "box lines drawn as lines\n" << sevenBit.dump();
        sevenBit.send("0");
        ASSERT_TRUE(sevenBit.waitForExit());
        for (unsigned char ch : sevenBit.output()) ASSERT_LT(ch, 128) << "byte " << int(ch);
        // The terminal is left writing ASCII: a "q" after the program is a "q", not a line.
        sevenBit.scribble("q");
        EXPECT_EQ(sevenBit.row(1).rfind(std::string(ShellText) + "q", 0), 0u) << sevenBit.dump();
    }
}

TEST(EndToEndTerminalKinds, MouseReportsAnEarlierProgramLeftOnAreSwitchedOff) {
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForText(3, "NEST EGG FINANCIAL SUITE")) << program.dump();
    const std::string start = std::string(screenkit::FrameEncoder::EnterSequence) +
                              std::string(screenkit::MouseReportsOffSequence);
    EXPECT_EQ(program.output().rfind(start, 0), 0u);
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
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    program.send("5~");
    program.send("\x9b" "A" "\xc2\x9b" "B" "\x8f" "P");         // 8-bit CSI and SS3, raw and as UTF-8
    program.send("\x1b[M !!" "\x1b[<0;12;5M" "\x1b[32;12;5M");  // X10, SGR and urxvt mouse reports
    program.send("\x1b\x7f");                                   // Alt+Backspace takes nothing back
    program.send("Y");
    ASSERT_TRUE(program.waitForText(23, prompt + "XY")) << program.dump();
    EXPECT_EQ(program.row(23), std::string(14, ' ') + prompt + "XY" + std::string(80 - 14 - prompt.size() - 2, ' '));
}

}  // namespace
