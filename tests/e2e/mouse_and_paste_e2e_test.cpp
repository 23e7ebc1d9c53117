// The mouse and pastes, as a terminal reports them (SGR mouse reports, bracketed paste):
// a click on a menu item picks it, the wheel turns a page, a paste is typed only into fields.
#include <gtest/gtest.h>

#include <string>

#include "program_on_pty.h"
#include "screenkit/terminal/terminal_setup.h"

namespace {

using namespace e2e;

// Where `text` begins on the emulated screen, {0, 0} when it is not there.
std::pair<int, int> find(const ProgramOnPty& program, const std::u32string& text) {
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c + static_cast<int>(text.size()) - 1 <= Columns; ++c) {
            bool same = true;
            for (std::size_t i = 0; same && i < text.size(); ++i)
                same = program.glyph(r, c + static_cast<int>(i)) == text[i];
            if (same) return {r, c};
        }
    }
    return {0, 0};
}

// A press and a release of the left button, or the wheel, at a cell.
std::string click(int row, int column) {
    const std::string at = std::to_string(column) + ";" + std::to_string(row);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}
std::string wheelDown(int row, int column) {
    return "\x1b[<65;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}
std::string pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

TEST(EndToEndMouse, ClicksPickMenuItemsTheWheelTurnsPagesAndOtherClicksDoNothing) {
    ProgramOnPty program(FUNDBOOK_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
    program.settle();
    const std::string start = std::string(screenkit::MouseOnSequence) + std::string(screenkit::PasteMarksOnSequence);
    EXPECT_NE(program.output().find(start), std::string::npos) << "mouse reports and paste marks on";

    // A click on the title and on the shade: nothing, and no beep.
    const std::size_t before = program.output().size();
    program.send(click(3, 40) + click(1, 1) + wheelDown(12, 40));
    program.send("\x1b[B");  // a key after them shows they were taken
    ASSERT_TRUE(program.waitUntil([&] { return program.rowBlinks(10); })) << program.dump();
    program.settle();
    EXPECT_EQ(program.output().find('\a', before), std::string::npos);
    EXPECT_NE(program.row(3).find("FUND MANAGEMENT"), std::string::npos);

    // A click on the far end of item 8's frame picks it: the help menu.
    const auto [helpRow, helpColumn] = find(program, U"8 .. How to...");
    ASSERT_NE(helpRow, 0) << program.dump();
    program.send(click(helpRow, helpColumn + 30));
    ASSERT_TRUE(program.waitForText(15, "1 .. Simple Paths")) << program.dump();
    program.send(click(15, 30));  // the first help document
    ASSERT_TRUE(program.waitUntil([&] { return program.dump().find("printout") != std::string::npos; }))
        << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(2, "SIMPLE PATHS TO A BIG FORTUNE")) << program.dump();
    program.send(wheelDown(10, 10));  // the next page
    ASSERT_TRUE(program.waitUntil([&] { return program.row(2).find("SIMPLE PATHS") == std::string::npos; }))
        << program.dump();
    program.send("E");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
    program.send("0");
    ASSERT_TRUE(program.waitForExit());
    const std::string& out = program.output();
    EXPECT_NE(out.find(std::string(screenkit::MouseOffSequence) + std::string(screenkit::PasteMarksOffSequence),
                       out.size() > 100 ? out.size() - 100 : 0),
              std::string::npos)
        << "both off at the end";
}

TEST(EndToEndMouse, FinplanMenusTakeClicksAndAPasteTypesOnlyIntoAField) {
    ProgramOnPty program(FINPLAN_BINARY);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.pastTitle("FINANCIAL CALCULATIONS")) << program.dump();
    program.settle();
    // A paste into the menu picks nothing, and beeps for nothing.
    const std::size_t before = program.output().size();
    const auto blinking = [&] {
        for (int r = 1; r <= Rows; ++r)
            if (program.rowBlinks(r)) return r;
        return 0;
    };
    const int first = blinking();
    ASSERT_NE(first, 0) << program.dump();
    program.send(pasted("3"));
    program.send(pasted("hello"));
    program.send("\x1b[B");
    ASSERT_TRUE(program.waitUntil([&] { return blinking() > first; })) << program.dump();
    program.settle();
    EXPECT_NE(program.row(3).find("FINANCIAL CALCULATIONS"), std::string::npos) << program.dump();
    EXPECT_EQ(program.output().find('\a', before), std::string::npos);

    const auto [mortgageRow, mortgageColumn] = find(program, U"Mortgage Tables");
    ASSERT_NE(mortgageRow, 0) << program.dump();
    program.send(click(mortgageRow, mortgageColumn + 20));
    ASSERT_TRUE(program.waitForText(6, "1...Canadian Mortgage detailed.")) << program.dump();
    program.send(click(6, 40));  // the end of item 1: the detailed Canadian mortgage
    ASSERT_TRUE(program.waitUntil([&] { return program.dump().find("printout") != std::string::npos; }))
        << program.dump();
    // A paste answers no question: the printout question still waits once a key after it
    // has been taken.
    program.send(pasted("Y\r"));
    ASSERT_TRUE(program.sendMarker()) << program.dump();
    const auto principal = [&] { return find(program, U"Principal Amount of Mortgage"); };
    EXPECT_EQ(principal().first, 0) << program.dump();
    EXPECT_NE(program.dump().find("printout"), std::string::npos) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitUntil([&] { return principal().first != 0; })) << program.dump();
    // Into the entry field a paste is typed as keys, through the field's rules: digits only.
    program.send(pasted("125x000"));
    const int row = principal().first;
    ASSERT_TRUE(program.waitForText(row, "125000")) << program.dump();
}

}  // namespace
