// Frames from the encoder, read back by an independent terminal emulator, must show
// exactly the console's cells: characters, colours and blinking.
#include <vterm.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "finplan/finplan_state.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/fundbook_state.h"
#include "line_drawing.h"
#include "screenkit/terminal/frame_encoder.h"
#include "screenkit/text/cp437.h"
#include "terminal_model.h"

namespace {

using screenkit::Cell;
using screenkit::Screen;

// The ANSI index the terminal shows for each palette colour.
int ansiIndex(int palette) {
    // Palette and ANSI numbers swap the bits for red and blue, so 1 becomes 4 and 4 becomes 1
    // while 0, 2, 5 and 7 stay. Bright colours keep their offset of 8: palette 9 gives order[1] +
    // 8 = 12.
    constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[palette & 7] + (palette >= 8 ? 8 : 0);
}

using Glyphs = std::function<char32_t(unsigned char)>;

// Wraps one libvterm terminal: bytes go in through feed, and cells are read back with rows and
// columns counted from 1, as Screen counts them. The comparisons return text instead of asserting,
// so a caller can add the frame or the terminal to the message.
class Emulator {
public:
    explicit Emulator(int rows = 25, int columns = 80) : vt_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
        vterm_set_utf8(vt_, 1);
        // The screen belongs to vt_ and goes with it, which is why the destructor frees vt_ alone.
        screen_ = vterm_obtain_screen(vt_);
        // Without this libvterm ignores a switch to the alternate screen in the bytes it is fed.
        vterm_screen_enable_altscreen(screen_, 1);
        // libvterm wants a reset before the screen is first used; the 1 asks for a hard one, which
        // also clears the cells.
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    // A copy would hold the same vt_ and free it a second time.
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;
    void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    VTermScreenCell cell(int r, int c) const {
        VTermScreenCell shown{};
        vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &shown);
        return shown;
    }

    // "" when the emulator shows the screen, else the first difference.
    std::string differenceFrom(const Screen& screen, const Glyphs& glyphOf = screenkit::cp437ToUnicode) const {
        // The bounds are the program's frame, not the emulator's size, so a 100 x 30 emulator is
        // compared on its top left 80 x 25; differenceBeyondFrame looks at the rest.
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                VTermScreenCell shown{};
                vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &shown);
                const Cell& want = screen.at(r, c);
                const char32_t glyph = glyphOf(want.ch);
                // libvterm holds 0 in a cell that was erased or never written. It counts as a
                // space here, so a blank matches whether the encoder printed it or erased it.
                const char32_t got = shown.chars[0] == 0 ? U' ' : static_cast<char32_t>(shown.chars[0]);
                // Both colours must have been set by index. A cell still in the terminal's default
                // colours is a difference even if it would look the same, and the index is read
                // only once the colour is known to be an indexed one.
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

    // "" when every cell outside the 80 x 25 frame is as the terminal started: empty, in its own colours.
    std::string differenceBeyondFrame() const {
        for (int r = 1; r <= rows_; ++r) {
            for (int c = 1; c <= columns_; ++c) {
                // On an 80 x 25 emulator this skips every cell, and the result is "" whatever was
                // fed.
                if (r <= 25 && c <= 80) continue;
                const VTermScreenCell shown = cell(r, c);
                // Two ways of painting are caught: a printed character, where even a space leaves
                // a code other than 0, and an erase in a set background, which leaves code 0 but a
                // colour that is no longer the default.
                if (shown.chars[0] != 0 || !VTERM_COLOR_IS_DEFAULT_BG(&shown.bg))
                    return "row " + std::to_string(r) + " column " + std::to_string(c) + " was painted";
            }
        }
        return {};
    }

private:
    VTerm* vt_;
    VTermScreen* screen_;
    int rows_;
    int columns_;
};

// Every code, in every colour, some blinking: 64 to a row.
Screen everyCode() {
    Screen screen;
    for (int code = 0; code < 256; ++code) {
        // Code 200 lands in row 1 + 3 = 4, column 1 + 8 = 9, with foreground 200 % 16 = 8,
        // background 12 % 8 = 4 and no blink, as 200 % 3 is 2. The codes fill rows 1 to 4; the
        // other rows keep the cells a new Screen has.
        Cell& cell = screen.at(1 + code / 64, 1 + code % 64);
        cell.ch = static_cast<std::uint8_t>(code);
        cell.fg = static_cast<std::uint8_t>(code % 16);
        cell.bg = static_cast<std::uint8_t>((code / 16) % 8);
        cell.blink = code % 3 == 0;
    }
    return screen;
}

TEST(FrameEncoderOnAnEmulator, EveryCodeAndColourShowsAsTheCellHoldsIt) {
    const Screen screen = everyCode();
    screenkit::FrameEncoder encoder;
    // The enter sequence shares the string with the frame, so the check on control bytes below
    // covers it too.
    std::string bytes(screenkit::FrameEncoder::EnterSequence);
    encoder.encode(screen, 1, 1, false, bytes);
    // Control codes show as their glyphs: nothing but ESC below 32 reaches the terminal.
    for (unsigned char ch : bytes) EXPECT_TRUE(ch >= 32 || ch == 0x1b) << "control byte " << int(ch);
    Emulator emulator;
    emulator.feed(bytes);
    EXPECT_EQ(emulator.differenceFrom(screen), "");
}

TEST(FrameEncoderOnAnEmulator, ChangedCellsAloneKeepTheTerminalInStep) {
    // The standard fixes the numbers mt19937 gives for a seed, and plain remainders are taken from
    // them, so a failing frame number means the same frame in the next run.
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
            // Frames 0, 10, 20 and so on may paint runs of up to 80 cells, the others up to 8, so
            // that both small and large changes between two frames occur.
            const int length = 1 + static_cast<int>(random() % (frame % 10 == 0 ? 80 : 8));
            const Cell paint{static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 16),
                             static_cast<std::uint8_t>(random() % 8), random() % 5 == 0};
            // A run is cut at the right edge and does not wrap: 8 cells from column 78 paint 78,
            // 79 and 80.
            for (int k = 0; k < length && column <= 80; ++k, ++column) {
                Cell cell = paint;
                // About one cell in three takes another character but keeps the run's colours,
                // which breaks up runs of one repeated character.
                if (random() % 3 == 0) cell.ch = static_cast<std::uint8_t>(random() % 256);
                screen.at(row, column) = cell;
            }
        }
        // At frames 25, 75 and so on up to 275 the encoder is invalidated while the emulator keeps
        // what it shows; the frame encoded next must still come out right.
        if (frame % 50 == 25) encoder.invalidate();
        const bool cursorShown = random() % 2 == 0;
        const int column = 1 + static_cast<int>(random() % 80);
        const int row = 1 + static_cast<int>(random() % 25);
        encoder.encode(screen, row, column, cursorShown, bytes);
        emulator.feed(bytes);
        bytes.clear();
        const std::string difference = emulator.differenceFrom(screen);
        // Stops at the first wrong frame, since later frames are changes on top of it and would
        // fail for the same reason.
        ASSERT_EQ(difference, "") << "after frame " << frame;
        // The same screen once more, with just the cursor moved and hidden. It is not compared by
        // itself, but the next frame is encoded and checked on top of whatever it sent.
        encoder.encode(screen, 1, 1, false, bytes);
        emulator.feed(bytes);
        bytes.clear();
    }
}

using Characters = screenkit::FrameEncoder::Characters;

// What the emulator should show for a code depends on the character set the encoder was given;
// this picks the matching expectation for differenceFrom.
Glyphs glyphsFor(Characters characters) {
    if (characters == Characters::Utf8) return screenkit::cp437ToUnicode;
    return e2e::shownWithoutUtf8;
}

// Screens as the programs change them: texts, blank runs of a colour (blinking ones too,
// and code 0 beside code 32), rows blanked from a column, the whole screen cleared.
class ScreenChanger {
public:
    explicit ScreenChanger(unsigned seed) : random_(seed) {}
    void change(Screen& screen) {
        // One change in ten starts with a clear of the whole screen. It does not return there: the
        // runs below are painted over the cleared screen in the same frame.
        const int kind = pick(10);
        if (kind == 0) {  // a clear, as clearScreen in the current colours
            const Cell blank{' ', colour(16), colour(8), pick(6) == 0};
            for (int r = 1; r <= 25; ++r)
                for (int c = 1; c <= 80; ++c) screen.at(r, c) = blank;
        }
        const int runs = 1 + pick(6);
        for (int i = 0; i < runs; ++i) {
            const int row = 1 + pick(25);
            int column = 1 + pick(80);
            const bool blanks = pick(2) == 0;
            // Half the runs are blanks and a third of those go to the row's end, so about one run
            // in six. Their length of 80 reaches column 80 from any start, as the loop stops
            // there.
            const bool toRowEnd = blanks && pick(3) == 0;
            const int length = toRowEnd ? 80 : 1 + pick(pick(4) == 0 ? 80 : 8);
            const Cell paint{static_cast<std::uint8_t>(blanks ? ' ' : pick(256)), colour(16), colour(8), pick(5) == 0};
            for (int k = 0; k < length && column <= 80; ++k, ++column) {
                Cell cell = paint;
                if (blanks && pick(4) == 0) cell.ch = 0;
                if (!blanks && pick(3) == 0) cell.ch = static_cast<std::uint8_t>(pick(256));
                screen.at(row, column) = cell;
            }
        }
    }
    // Gives 0 to n - 1; n must be above 0. The tests draw their cursor positions and moves from it
    // too, so one seed settles the screens and the choices around them.
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

private:
    std::uint8_t colour(int n) { return static_cast<std::uint8_t>(pick(n)); }
    std::mt19937 random_;
};

TEST(FrameEncoderOnAnEmulator, ErasedBlanksShowTheCellsColoursAndNothingBeyondTheFrame) {
    struct Setup {
        const char* name;
        Characters characters;
        int rows;
        int columns;
        bool sizeKnown;
        bool erasesToEnds;  // erase to the end of a row or of the screen
        bool repeat = false;  // the terminal has "CSI n b"
    };
    // Erasing to an end is expected just where the encoder has been told the terminal is exactly
    // 80 x 25. On a wider, taller or unknown one the colour could run on past the frame.
    const Setup setups[] = {
        {"UTF-8, 80 x 25", Characters::Utf8, 25, 80, true, true},
        {"UTF-8, size unknown", Characters::Utf8, 25, 80, false, false},
        {"UTF-8, 100 x 30", Characters::Utf8, 30, 100, true, false},
        {"7-bit, 80 x 25", Characters::SevenBit, 25, 80, true, true},
        {"7-bit, 100 x 30", Characters::SevenBit, 30, 100, true, false},
        {"UTF-8, 80 x 25, repeating", Characters::Utf8, 25, 80, true, true, true},
        {"7-bit, 100 x 30, repeating", Characters::SevenBit, 30, 100, true, false, true},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        ScreenChanger changer(2024);
        Screen screen;
        screenkit::TerminalCapabilities capabilities;
        capabilities.repeat = setup.repeat;
        screenkit::FrameEncoder encoder(setup.characters, capabilities);
        // In the unknown case the emulator is 80 x 25 all the same, but the encoder is not told
        // and must do without erasing to the ends.
        if (setup.sizeKnown) encoder.setTerminalSize(setup.columns, setup.rows);
        Emulator emulator(setup.rows, setup.columns);
        std::string all;
        for (int frame = 0; frame < 400; ++frame) {
            changer.change(screen);
            if (frame % 100 == 50) encoder.invalidate();
            std::string bytes;
            const bool cursorShown = changer.pick(2) == 0;
            const int column = 1 + changer.pick(80);
            const int row = 1 + changer.pick(25);
            encoder.encode(screen, row, column, cursorShown, bytes);
            emulator.feed(bytes);
            // Whether a command was used is judged over the whole run, because a single frame may
            // have no use for it.
            all += bytes;
            ASSERT_EQ(emulator.differenceFrom(screen, glyphsFor(setup.characters)), "") << "after frame " << frame;
            ASSERT_EQ(emulator.differenceBeyondFrame(), "") << "after frame " << frame;
        }
        // An equality, so it checks both ways: the sequence has to turn up where it is allowed and
        // must be absent where it is not.
        EXPECT_EQ(all.find("\x1b[J") != std::string::npos, setup.erasesToEnds);
        EXPECT_EQ(all.find("\x1b[K") != std::string::npos, setup.erasesToEnds);
        EXPECT_NE(all.find("X"), std::string::npos) << "blank runs within a row are erased";
        // A repeat takes one byte's character (terminfo's %c): never one in UTF-8.
        EXPECT_EQ(e2e::sendsCsi(all, 'b', "0123456789"), setup.repeat && setup.characters == Characters::SevenBit)
            << "runs of one single-byte character repeated";
        // Without UTF-8 the line-drawing characters too have to travel as bytes below 128.
        if (setup.characters == Characters::SevenBit) {
            for (unsigned char ch : all) ASSERT_LT(ch, 128) << "byte " << int(ch);
        }
    }
}

// Blocks of rows moved up or down (a table paging on, a menu drawn a few rows lower), with
// other changes beside them: scrolled where that is shorter, and shown right either way,
// with and without erase commands; a larger terminal is never scrolled, as the rows
// scrolled in would take colours beyond the frame.
TEST(FrameEncoderOnAnEmulator, RowsThatMovedAreScrolledAndShownRight) {
    struct Setup {
        const char* name;
        Characters characters;
        int rows;
        int columns;
        bool backgroundColourErase;
    };
    const Setup setups[] = {
        {"UTF-8, 80 x 25", Characters::Utf8, 25, 80, true},
        {"UTF-8, 80 x 25, no background-colour erase", Characters::Utf8, 25, 80, false},
        {"7-bit, 80 x 25", Characters::SevenBit, 25, 80, true},
        {"7-bit, 100 x 30", Characters::SevenBit, 30, 100, true},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        ScreenChanger changer(77);
        Screen screen;
        screenkit::TerminalCapabilities capabilities;
        capabilities.backgroundColourErase = setup.backgroundColourErase;
        screenkit::FrameEncoder encoder(setup.characters, capabilities);
        encoder.setTerminalSize(setup.columns, setup.rows);
        Emulator emulator(setup.rows, setup.columns);
        std::string all;
        for (int frame = 0; frame < 300; ++frame) {
            // Even frames change cells as in the test above; odd frames move a block of rows, half
            // of them with further changes on top.
            if (frame % 2 == 0) {
                changer.change(screen);
            } else {
                const int top = 1 + changer.pick(20);
                // The block has 4 to 18 rows, cut at row 25: top 20 ends between rows 23 and 25.
                const int bottom = std::min(25, top + 3 + changer.pick(15));
                // Positive moves the rows up, negative down, by 1 to 4 rows.
                const int by = (1 + changer.pick(4)) * (changer.pick(2) == 0 ? 1 : -1);
                // The rows are read from a copy. Moving down by 1 within the screen itself, row
                // top + 1 would take row top, and row top + 2 would then take that same row again.
                const Screen before = screen;
                for (int r = top; r <= bottom; ++r) {
                    const int from = r + by;
                    // Rows with no source inside the block stay as they were. With top 5, bottom
                    // 10 and by 2, rows 5 to 8 take rows 7 to 10, and rows 9 and 10 keep their
                    // text. A block of 4 rows moved by 4 does not change.
                    if (from >= top && from <= bottom)
                        for (int c = 1; c <= 80; ++c) screen.at(r, c) = before.at(from, c);
                }
                if (changer.pick(2) == 0) changer.change(screen);
            }
            std::string bytes;
            encoder.encode(screen, 1 + changer.pick(25), 1 + changer.pick(80), changer.pick(2) == 0, bytes);
            emulator.feed(bytes);
            all += bytes;
            ASSERT_EQ(emulator.differenceFrom(screen, glyphsFor(setup.characters)), "") << "after frame " << frame;
            ASSERT_EQ(emulator.differenceBeyondFrame(), "") << "after frame " << frame;
        }
        const bool scrolls = setup.columns == 80;
        // CSI S scrolls up and CSI T down. Both are expected at 80 columns, also in the setup
        // without background-colour erase.
        EXPECT_EQ(e2e::sendsCsi(all, 'S', "0123456789") && e2e::sendsCsi(all, 'T', "0123456789"), scrolls)
            << "rows scrolled both ways";
    }
}

// One screen goes through both encodings, and the UTF-8 emulator serves as the reference for the
// 7-bit one, cell by cell.
TEST(FrameEncoderOnAnEmulator, WithoutUtf8BoxesStayBoxesAndTheRestIsAscii) {
    const Screen screen = everyCode();
    Emulator utf8;
    Emulator sevenBit;
    for (const auto characters : {Characters::Utf8, Characters::SevenBit}) {
        screenkit::FrameEncoder encoder(characters);
        encoder.setTerminalSize(80, 25);
        std::string bytes;
        encoder.encode(screen, 1, 1, false, bytes);
        (characters == Characters::Utf8 ? utf8 : sevenBit).feed(bytes);
    }
    const std::u32string lineSet = [] {
        std::u32string set;
        // Collects the glyphs of the 31 bytes 0x60 to 0x7e. The loop ends at 0x7f, which still
        // fits a signed char.
        for (char byte = 0x60; byte <= 0x7e; ++byte) set += e2e::lineDrawingGlyph(byte);
        return set;
    }();
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const int r = 1 + code / 64;
        const int c = 1 + code % 64;
        const VTermScreenCell a = utf8.cell(r, c);
        const VTermScreenCell b = sevenBit.cell(r, c);
        const char32_t wanted = a.chars[0] == 0 ? U' ' : static_cast<char32_t>(a.chars[0]);
        const char32_t shown = b.chars[0] == 0 ? U' ' : static_cast<char32_t>(b.chars[0]);
        // Colours and blinking have to agree whatever happens to the character.
        EXPECT_TRUE(vterm_color_is_equal(&a.fg, &b.fg) && vterm_color_is_equal(&a.bg, &b.bg) &&
                    a.attrs.blink == b.attrs.blink);
        // Three grades of strictness. A character that 7-bit output can show must be shown
        // exactly, as the A of code 65. A box line outside the set, such as the double corner of
        // code 201, may become another box line. Anything else, such as the accented letter of
        // code 128, may become any printable ASCII or line-drawing character, but nothing beyond
        // them.
        if (wanted < 127 || lineSet.find(wanted) != std::u32string::npos) {
            EXPECT_EQ(shown, wanted);  // ASCII, or a character the line-drawing set holds
        } else if (e2e::isBoxLine(wanted)) {
            EXPECT_TRUE(e2e::isBoxLine(shown))
                << "U+" << std::hex << unsigned(wanted) << " shown as U+" << unsigned(shown);
        } else {
            EXPECT_TRUE((shown >= 32 && shown < 127) || lineSet.find(shown) != std::u32string::npos)
                << "U+" << std::hex << unsigned(wanted) << " shown as U+" << unsigned(shown);
        }
    }
}

// Three terminals without UTF-8 as their entries describe them, each read back by an
// emulator that draws its line-drawing set as that terminal does.
struct MappedTerminal {
    // Points at a string literal, so Shown can keep the pointer after the vector from
    // mappedTerminals is gone.
    const char* name;
    // The receiving side: how the filter treats the bytes before the emulator sees them. The
    // capabilities below are the sending side, what the encoder is told; the two must describe the
    // same terminal or the comparison means nothing.
    e2e::TerminalModel model;
    screenkit::TerminalCapabilities capabilities;
};

std::vector<MappedTerminal> mappedTerminals() {
    screenkit::TerminalCapabilities xterm;
    xterm.repeat = true;
    screenkit::TerminalCapabilities st;
    // An acsc string is made of pairs: the VT100's byte for a glyph, then the byte this terminal
    // wants for it. With "hF" an F is sent, with "qq" the q itself.
    st.lineDrawingBytes = screenkit::TerminalCapabilities::lineDrawingFromAcsc(
        "+C,D-A.B0E``aaffgghFiGjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
    screenkit::TerminalCapabilities linux;
    // ESC ) 0 puts the line-drawing set in G1 once; after that the single bytes SO (0x0e) and SI
    // (0x0f) switch to it and back.
    linux.prepareLineDrawing = "\x1b)0";
    linux.lineDrawingOn = "\x0e";
    linux.lineDrawingOff = "\x0f";
    linux.lineDrawingBytes = screenkit::TerminalCapabilities::lineDrawingFromAcsc(
        "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
    // Starts as a copy of linux, so it must come after linux is filled in; it keeps the shift
    // bytes and the mapping and replaces the other two settings.
    screenkit::TerminalCapabilities screen = linux;
    screen.backgroundColourErase = false;
    screen.prepareLineDrawing = "\x1b(B\x1b)0";
    return {{"xterm", {"xterm", true, e2e::LineDrawingMap::Xterm}, xterm},
            {"st", {"st", true, e2e::LineDrawingMap::St}, st},
            {"linux", {"linux", true, e2e::LineDrawingMap::LinuxConsole}, linux},
            {"screen", {"screen", false, e2e::LineDrawingMap::LinuxConsole}, screen}};
}

// Thrown by readKey when the script is used up, to leave the program's loop from whatever screen
// it is waiting in. The test catches it as a normal end.
struct KeysRanOut {};

// Every frame a program presents goes to each terminal and is checked there, cell by cell.
class CheckingBackend : public screenkit::ConsoleBackend {
public:
    explicit CheckingBackend(std::vector<std::string> keys) : keys_(std::move(keys)) {
        for (const MappedTerminal& terminal : mappedTerminals()) {
            // Each Shown sits behind a pointer because its Emulator can be neither copied nor
            // moved, which a growing vector of plain values would require.
            auto& shown = *terminals_.emplace_back(std::make_unique<Shown>(terminal, e2e::TerminalFilter(terminal.model)));
            shown.encoder.setTerminalSize(80, 25);
            // The line-drawing set is prepared once, before the first frame, and passes through
            // the same filter as the frames do.
            shown.emulator.feed(shown.filter(std::string(screenkit::FrameEncoder::EnterSequence) +
                                             terminal.capabilities.prepareLineDrawing));
        }
    }
    std::string readKey(int) override {
        if (taken_ == keys_.size()) throw KeysRanOut{};
        return keys_[taken_++];
    }
    void present(const Screen& screen, int row, int column, bool cursorVisible) override {
        ++frames;
        for (const std::unique_ptr<Shown>& shown : terminals_) {
            Shown& terminal = *shown;
            std::string bytes;
            terminal.encoder.encode(screen, row, column, cursorVisible, bytes);
            terminal.emulator.feed(terminal.filter(bytes));
            const std::string difference = terminal.emulator.differenceFrom(screen, e2e::shownWithoutUtf8);
            // Keeps the first difference alone, as later ones may just follow from it. The program
            // runs on, and the test looks at the text at the end. It reads like "st, frame 7,
            // after 5 keys: row 3 column 10: ...".
            if (!difference.empty() && firstDifference.empty())
                firstDifference = std::string(terminal.name) + ", frame " + std::to_string(frames) + ", after " +
                                  std::to_string(taken_) + " keys: " + difference;
        }
    }
    void bell() override {}
    void printerWrite(std::string_view) override {}
    // Returns at once, so a program's pauses cost the test no time.
    void pause(int) override {}

    int frames = 0;
    std::string firstDifference;

private:
    struct Shown {
        Shown(const MappedTerminal& terminal, e2e::TerminalFilter shownFilter)
            : name(terminal.name),
              encoder(screenkit::FrameEncoder::Characters::SevenBit, terminal.capabilities),
              filter(std::move(shownFilter)) {}
        const char* name;
        screenkit::FrameEncoder encoder;
        e2e::TerminalFilter filter;
        // Built with its default 25 rows and 80 columns, the size the constructor gives the
        // encoder.
        Emulator emulator;
    };
    std::vector<std::string> keys_;
    // The index of the next key and, at the same time, the number of keys handed out, which the
    // difference message reports.
    std::size_t taken_ = 0;
    std::vector<std::unique_ptr<Shown>> terminals_;
};

TEST(FrameEncoderOnAnEmulator, LineDrawingNeverTouchesTextWhateverElseTheTerminalsSetChanges) {
    std::ifstream sample(SAMPLE_FLD, std::ios::binary);
    const std::string portfolio{std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()};
    const std::filesystem::path help = std::filesystem::path(NESTEGG_SOURCE_DIR) / "data";
    // Each menu item of each menu, then Enter after Enter through its screens and reports.
    const struct {
        // True runs fundbook, false finplan. The path holds the keys from the main menu to a
        // submenu, and each digit is one item there with a run of its own: 28 runs in total.
        bool fundbook;
        std::vector<std::string> path;
        std::string digits;
    } menus[] = {
        {true, {}, "12345678"}, {true, {"8"}, "123"}, {false, {}, "123456789"}, {false, {"5"}, "12345"},
        {false, {"6"}, "123"},
    };
    for (const auto& menu : menus) {
        for (char digit : menu.digits) {
            // The first Enter passes the title. Item 2 of fundbook's submenu 8 gives Enter, 8, 2
            // and then 12 Enters, 15 keys in all.
            std::vector<std::string> keys = {"\r"};
            keys.insert(keys.end(), menu.path.begin(), menu.path.end());
            keys.emplace_back(1, digit);
            keys.insert(keys.end(), 12, "\r");
            // Declared outside the try, so it outlives the exception and its findings can still be
            // read after the program has been unwound.
            CheckingBackend backend(keys);
            screenkit::Console console(backend);
            try {
                if (menu.fundbook) {
                    // A new state for each item, so that nothing one run changes reaches the next.
                    fundbook::FundbookState state(console);
                    state.helpFolders = {help};
                    ASSERT_TRUE(fundbook::loadPortfolio(portfolio, state.portfolio));
                    fundbook::runFundbook(state);
                } else {
                    finplan::FinplanState state(console);
                    state.helpFolders = {help};
                    finplan::runFinplan(state);
                }
            } catch (const KeysRanOut&) {
            }
            EXPECT_EQ(backend.firstDifference, "") << (menu.fundbook ? "fundbook" : "finplan") << " item " << digit;
            // A program that stopped at its first screens would show no difference either; this
            // makes sure that there was something to compare.
            EXPECT_GT(backend.frames, 3);
        }
    }
}

}  // namespace
