// The frame encoder's bytes for the changes the programs make most: a screen blanked for
// a question, a typed digit, the cursor, and a terminal without UTF-8.
#include "screenkit/terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using screenkit::Cell;
using screenkit::FrameEncoder;
using screenkit::Screen;

Screen filled(const Cell& cell) {
    Screen screen;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) screen.at(r, c) = cell;
    return screen;
}

void write(Screen& screen, int row, int column, const std::string& text, const Cell& colours) {
    for (char ch : text) {
        Cell cell = colours;
        cell.ch = static_cast<std::uint8_t>(ch);
        screen.at(row, column++) = cell;
    }
}

// What the encoder sends for `next` after it has shown `first`.
std::string change(FrameEncoder& encoder, const Screen& first, const Screen& next, bool cursorVisible = false,
                   int row = 1, int column = 1) {
    std::string bytes;
    encoder.encode(first, row, column, cursorVisible, bytes);
    bytes.clear();
    encoder.encode(next, row, column, cursorVisible, bytes);
    return bytes;
}

// The characters written, blanks left out, each followed by whether the line-drawing set
// was chosen when it came: "l+" for a corner drawn from the set, "A-" for a letter outside it.
std::string charactersAndSet(std::string_view bytes) {
    std::string shown;
    bool lineSet = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.substr(i, 3) == "\x1b(0" || bytes.substr(i, 3) == "\x1b(B") {
            lineSet = bytes[i + 2] == '0';
            i += 2;
        } else if (bytes.substr(i, 2) == "\x1b[") {
            i += 2;
            while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7e)) ++i;
        } else if (bytes[i] != ' ') {
            shown += bytes[i];
            shown += lineSet ? '+' : '-';
        }
    }
    return shown;
}

const Cell BlackOnCyan{' ', 0, 3, false};

TEST(FrameEncoder, AScreenBlankedForAQuestionIsErasedWhereTheTerminalIsExactly80By25) {
    Screen menu = filled(Cell{176, 0, 3, false});  // the shaded frame
    write(menu, 7, 20, "1 .. Load a File from Disk", BlackOnCyan);
    Screen question = filled(BlackOnCyan);
    write(question, 4, 20, "Do you want a printout Y)es or <ENTER>", BlackOnCyan);

    FrameEncoder exact;
    exact.setTerminalSize(80, 25);
    EXPECT_EQ(change(exact, menu, question), "\x1b[1;1H\x1b[J\x1b[4;20HDo you want a printout Y)es or <ENTER>");

    // Erasing to the end of a row or the screen would paint beyond the frame on a larger
    // terminal, and cannot be known safe when the size is unknown: then blanks are erased
    // by count, within the frame.
    const struct {
        const char* name;
        int columns;
        int rows;
        std::string_view erase;
    } others[] = {{"size unknown", 0, 0, "\x1b[80X"}, {"wider", 100, 25, "\x1b[80X"}, {"taller", 80, 30, "\x1b[K"}};
    for (const auto& other : others) {
        FrameEncoder encoder;
        encoder.setTerminalSize(other.columns, other.rows);
        const std::string bytes = change(encoder, menu, question);
        EXPECT_EQ(bytes.find("\x1b[J"), std::string::npos) << other.name;
        EXPECT_EQ(bytes.find("\x1b[K") != std::string::npos, other.erase == "\x1b[K") << other.name;
        EXPECT_NE(bytes.find(other.erase), std::string::npos) << other.name << ": " << bytes;
    }
}

TEST(FrameEncoder, BlinkingBlanksAreWrittenNotErased) {
    // An erased cell never blinks, whatever colours it was erased in.
    Screen text = filled(BlackOnCyan);
    write(text, 12, 1, std::string(80, 'x'), BlackOnCyan);
    const Screen blinking = filled(Cell{' ', 15, 3, true});
    FrameEncoder encoder;
    encoder.setTerminalSize(80, 25);
    const std::string bytes = change(encoder, text, blinking);
    EXPECT_EQ(bytes.find_first_of("JKX"), std::string::npos) << bytes.substr(0, 80);
}

TEST(FrameEncoder, ATypedDigitCostsTheDigitAloneAndTheCursorChangesOnlyWhenItShowsOrHides) {
    Screen field = filled(BlackOnCyan);
    write(field, 10, 10, "Amount", BlackOnCyan);
    FrameEncoder encoder;
    encoder.setTerminalSize(80, 25);
    std::string bytes;
    encoder.encode(field, 1, 1, false, bytes);
    write(field, 10, 19, "?", Cell{' ', 15, 3, true});  // the entry mark
    bytes.clear();
    encoder.encode(field, 10, 20, true, bytes);
    EXPECT_EQ(bytes, "\x1b[10;19H\x1b[97;5m?\x1b[?25h");

    // The first digit replaces the mark: back one, the field's colours, the digit.
    write(field, 10, 19, "5", BlackOnCyan);
    bytes.clear();
    encoder.encode(field, 10, 20, true, bytes);
    EXPECT_EQ(bytes, "\b\x1b[30;25m5");
    // The next one is where the cursor stands already.
    write(field, 10, 20, "6", BlackOnCyan);
    bytes.clear();
    encoder.encode(field, 10, 21, true, bytes);
    EXPECT_EQ(bytes, "6");

    bytes.clear();
    encoder.encode(field, 10, 21, false, bytes);
    EXPECT_EQ(bytes, "\x1b[?25l");
    bytes.clear();
    write(field, 1, 1, "Report", BlackOnCyan);
    encoder.encode(field, 1, 1, false, bytes);
    EXPECT_EQ(bytes.find("\x1b[?25"), std::string::npos) << "a hidden cursor is not hidden again";
    bytes.clear();
    encoder.encode(field, 10, 21, true, bytes);
    EXPECT_EQ(bytes, "\x1b[10;21H\x1b[?25h");
}

TEST(FrameEncoder, WithoutUtf8BoxLinesComeFromTheLineDrawingSetAndTheRestIsAscii) {
    FrameEncoder encoder(FrameEncoder::Characters::SevenBit);
    const Screen blank;
    Screen boxes = blank;
    // Corners and lines, a blank, a capital and a digit, a line, a small letter, a double line,
    // a light shade and an accented letter: the set is left before every character that is no
    // line, for terminals disagree on what else it changes.
    const unsigned char row[] = {218, 196, 196, 191, ' ', 'A', '1', 179, 'b', 205, 'c', 176, 130};
    for (std::size_t i = 0; i < sizeof row; ++i) boxes.at(2, 3 + static_cast<int>(i)).ch = row[i];
    const std::string shown = charactersAndSet(change(encoder, blank, boxes));
    std::string inTheSet;
    for (std::size_t i = 1; i < shown.size(); i += 2) inTheSet += shown[i];
    EXPECT_EQ(inTheSet, "++++--+-+---") << shown;

    // Every code: no byte above 127, and the frame ends with ASCII chosen again.
    Screen every;
    for (int code = 0; code < 256; ++code) every.at(1 + code / 80, 1 + code % 80).ch = static_cast<std::uint8_t>(code);
    FrameEncoder fresh(FrameEncoder::Characters::SevenBit);
    std::string bytes;
    fresh.encode(every, 1, 1, false, bytes);
    for (unsigned char ch : bytes) ASSERT_LT(ch, 128) << "byte " << int(ch);
    EXPECT_GT(bytes.rfind("\x1b(B"), bytes.rfind("\x1b(0"));
}

TEST(FrameEncoder, ATerminalWithoutLineDrawingGetsAsciiStandInsAndOneWithoutEraseGetsBlanks) {
    screenkit::TerminalCapabilities plain;
    plain.backgroundColourErase = false;
    plain.lineDrawingOn.clear();
    plain.lineDrawingOff.clear();
    plain.lineDrawingBytes = {};
    FrameEncoder encoder(FrameEncoder::Characters::SevenBit, plain);
    encoder.setTerminalSize(80, 25);
    const Screen blank;
    Screen boxes = blank;
    const unsigned char row[] = {218, 196, 191, 179, 192, 217};
    for (std::size_t i = 0; i < sizeof row; ++i) boxes.at(2, 3 + static_cast<int>(i)).ch = row[i];
    EXPECT_EQ(change(encoder, blank, boxes), "\x1b[2;3H+-+|++");

    // A row blanked in blue: written, for an erase would leave the terminal's own colours.
    Screen blue = boxes;
    for (int c = 1; c <= 80; ++c) blue.at(2, c) = Cell{' ', 7, 1, false};
    const std::string bytes = change(encoder, boxes, blue);
    EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos);
    EXPECT_EQ(bytes.find("X"), std::string::npos);
    EXPECT_NE(bytes.find(std::string(78, ' ')), std::string::npos);
}

}  // namespace
