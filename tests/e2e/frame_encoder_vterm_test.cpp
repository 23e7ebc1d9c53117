// Frames from the encoder, read back by an independent terminal emulator, must show
// exactly the console's cells: characters, colours and blinking.
#include <vterm.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "screenkit/cp437.h"
#include "screenkit/frame_encoder.h"

namespace {

using screenkit::Cell;
using screenkit::Screen;

// The ANSI index the terminal shows for each palette colour.
int ansiIndex(int palette) {
    constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[palette & 7] + (palette >= 8 ? 8 : 0);
}

class Emulator {
public:
    Emulator() : vt_(vterm_new(25, 80)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;
    void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    // "" when the emulator shows the screen, else the first difference.
    std::string differenceFrom(const Screen& screen) const {
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                VTermScreenCell shown{};
                vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &shown);
                const Cell& want = screen.at(r, c);
                const char32_t glyph = screenkit::cp437ToUnicode(want.ch);
                const char32_t got = shown.chars[0] == 0 ? U' ' : static_cast<char32_t>(shown.chars[0]);
                const bool colours = VTERM_COLOR_IS_INDEXED(&shown.fg) && VTERM_COLOR_IS_INDEXED(&shown.bg) &&
                                     shown.fg.indexed.idx == ansiIndex(want.fg) &&
                                     shown.bg.indexed.idx == ansiIndex(want.bg);
                if (got != glyph || !colours || (shown.attrs.blink != 0) != want.blink)
                    return "row " + std::to_string(r) + " column " + std::to_string(c) + ": code " +
                           std::to_string(want.ch) + " fg " + std::to_string(want.fg) + " bg " +
                           std::to_string(want.bg) + (want.blink ? " blinking" : "") + ", shown U+" +
                           std::to_string(static_cast<unsigned>(got)) + " fg " +
                           std::to_string(shown.fg.indexed.idx) + " bg " + std::to_string(shown.bg.indexed.idx) +
                           (shown.attrs.blink ? " blinking" : "");
            }
        }
        return {};
    }

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

TEST(FrameEncoderOnAnEmulator, EveryCodeAndColourShowsAsTheCellHoldsIt) {
    Screen screen;
    for (int code = 0; code < 256; ++code) {
        Cell& cell = screen.at(1 + code / 64, 1 + code % 64);
        cell.ch = static_cast<std::uint8_t>(code);
        cell.fg = static_cast<std::uint8_t>(code % 16);
        cell.bg = static_cast<std::uint8_t>((code / 16) % 8);
        cell.blink = code % 3 == 0;
    }
    screenkit::FrameEncoder encoder;
    std::string bytes(screenkit::FrameEncoder::EnterSequence);
    encoder.encode(screen, 1, 1, false, bytes);
    // Control codes show as their glyphs: nothing but ESC below 32 reaches the terminal.
    for (unsigned char ch : bytes) EXPECT_TRUE(ch >= 32 || ch == 0x1b) << "control byte " << int(ch);
    Emulator emulator;
    emulator.feed(bytes);
    EXPECT_EQ(emulator.differenceFrom(screen), "");
}

TEST(FrameEncoderOnAnEmulator, ChangedCellsAloneKeepTheTerminalInStep) {
    std::mt19937 random(1987);
    Screen screen;
    screenkit::FrameEncoder encoder;
    Emulator emulator;
    std::string bytes(screenkit::FrameEncoder::EnterSequence);
    for (int frame = 0; frame < 300; ++frame) {
        // A few runs of text, as the programs print: some long, some single cells, at the edges too.
        const int runs = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < runs; ++i) {
            const int row = 1 + static_cast<int>(random() % 25);
            int column = 1 + static_cast<int>(random() % 80);
            const int length = 1 + static_cast<int>(random() % (frame % 10 == 0 ? 80 : 8));
            const Cell paint{static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 16),
                             static_cast<std::uint8_t>(random() % 8), random() % 5 == 0};
            for (int k = 0; k < length && column <= 80; ++k, ++column) {
                Cell cell = paint;
                if (random() % 3 == 0) cell.ch = static_cast<std::uint8_t>(random() % 256);
                screen.at(row, column) = cell;
            }
        }
        if (frame % 50 == 25) encoder.invalidate();
        encoder.encode(screen, 1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80),
                       random() % 2 == 0, bytes);
        emulator.feed(bytes);
        bytes.clear();
        const std::string difference = emulator.differenceFrom(screen);
        ASSERT_EQ(difference, "") << "after frame " << frame;
        encoder.encode(screen, 1, 1, false, bytes);
        emulator.feed(bytes);
        bytes.clear();
    }
}

}  // namespace
