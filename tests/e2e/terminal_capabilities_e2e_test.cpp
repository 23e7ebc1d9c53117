// The programs on terminals whose entries lack what xterm has: what each gets, and what
// they cannot follow refused in one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_on_pty.h"
#include "terminal_model.h"

namespace {

using namespace e2e;

// Whether any SGR sequence in `bytes` sets a colour (30-49, 90-107, or 38 and 48's forms).
bool sendsColour(std::string_view bytes) {
    // The search resumes one byte past the last ESC, so a sequence that is skipped never hides the
    // one after it.
    for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
        // Cursor moves, erases and private sequences such as ESC [ ?25h stop the scan at a byte
        // other than 'm' and are passed over. Past this line bytes[end] is known to be 'm', which
        // the number loop relies on.
        if (end == bytes.size() || bytes[end] != 'm') continue;
        int number = 0;
        // The loop includes the final 'm' so that it closes the last number: "0;31m" yields 0 at
        // the ';' and 31 at the 'm', which returns true. An empty parameter counts as 0. The
        // resets to default colours, 39 and 49, count as colour too.
        for (std::size_t i = at + 2; i <= end; ++i) {
            if (bytes[i] == ';' || bytes[i] == 'm') {
                if ((number >= 30 && number <= 49) || (number >= 90 && number <= 107)) return true;
                number = 0;
            } else {
                number = number * 10 + (bytes[i] - '0');
            }
        }
    }
    return false;
}

// The program's bytes on an emulator of their own, to read the attributes of cells.
class Attributes {
public:
    explicit Attributes(const std::string& bytes) : vt_(vterm_new(Rows, Columns)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        // Has to come before the bytes are written: libvterm ignores a switch to the alternate
        // screen unless it has been enabled.
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
        vterm_input_write(vt_, bytes.data(), bytes.size());
    }
    // Frees the screen as well, since screen_ belongs to vt_; a copy would free both twice, hence
    // the deleted copy operations.
    ~Attributes() { vterm_free(vt_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    bool reverse(int r, int c) const {
        VTermScreenCell cell{};
        // Rows and columns count from 1 here and from 0 in libvterm, so row 1, column 1 is read at
        // {0, 0}.
        vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
        return cell.attrs.reverse != 0;
    }

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

// finplan to its main menu, in the 7-bit form where the locale is C.
void toMainMenu(ProgramOnPty& program) {
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.pastTitle("FINANCIAL CALCULATIONS")) << program.dump();
    program.settle();
}

// What the xterm marks by blinking, at the main menu: the pointer.
std::vector<std::pair<int, int>> blinkingCells() {
    // Taken from a real run, so the tests hold no fixed position for the pointer.
    ProgramOnPty xterm(FINPLAN_BINARY);
    toMainMenu(xterm);
    std::vector<std::pair<int, int>> cells;
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Columns; ++c)
            if (xterm.colors(r, c).blink) cells.emplace_back(r, c);
    return cells;
}

TEST(EndToEndTerminalCapabilities, EachTerminalGetsOnlyWhatItsEntryHas) {
    const std::vector<std::pair<int, int>> pointer = blinkingCells();
    // With an empty list the loop over the pointer's cells below would check nothing.
    ASSERT_FALSE(pointer.empty());
    const struct {
        const char* term;
        const char* locale;
        bool noColor;  // NO_COLOR=1
        bool colours;  // colour sequences are sent
        bool erasesCharacters;  // ECH is sent (where the entry has it, and erases paint the background)
    } cases[] = {
        {"vt220", "C", false, false, false},
        {"vt420", "C", false, false, false},
        {"xterm-mono", "C.UTF-8", false, false, false},
        {"xterm", "C.UTF-8", true, false, true},
        {"rxvt", "C", false, true, false},
        {"xterm", "C.UTF-8", false, true, true},
    };
    // The two xterm rows differ only in NO_COLOR: colours go, ECH stays. The rxvt row is the
    // reverse, colours without ECH, so neither can stand in for the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + (c.noColor ? " with NO_COLOR" : ""));
        const std::string term = c.term;
        const bool noColor = c.noColor;
        // The variables are set by the callback in the program's own process, so one case does not
        // leak its TERM or NO_COLOR into the next.
        ProgramOnPty program(FINPLAN_BINARY, std::filesystem::path(), c.locale, [term, noColor] {
            ::setenv("TERM", term.c_str(), 1);
            if (noColor) ::setenv("NO_COLOR", "1", 1);
        });
        // With background-colour erase set to true, erases pass through unchanged; the filter only
        // carries out the character set switches and draws the line-drawing bytes as UTF-8.
        program.setFilter(TerminalFilter({c.term, true, LineDrawingMap::Xterm}));
        toMainMenu(program);
        // The pointer moves, a sub-menu comes and goes.
        program.send("\x1b[B");
        program.send("6");
        ASSERT_TRUE(program.waitForText(6, "Canadian")) << program.dump();
        program.send("\r");
        ASSERT_TRUE(program.waitForText(3, "FINANCIAL CALCULATIONS")) << program.dump();
        // Undoes the earlier Down: the pointer must end where blinkingCells() found it, because
        // the reversed cells are compared with that list.
        program.send("\x1b[A");
        program.settle();
        const std::string& bytes = program.output();
        // "$<" opens a delay in a terminfo string, as in "$<5>", which has to be taken out before
        // the string is sent.
        EXPECT_EQ(bytes.find("$<"), std::string::npos) << "no padding shown as text";
        EXPECT_EQ(sendsColour(bytes), c.colours);
        EXPECT_EQ(sendsCsi(bytes, 'X', "0123456789"), c.erasesCharacters) << "ECH only where the entry has it";
        if (!c.colours) {
            const Attributes shown(bytes);
            int reversed = 0;
            for (int r = 1; r <= Rows; ++r)
                for (int col = 1; col <= Columns; ++col) reversed += shown.reverse(r, col) ? 1 : 0;
            for (const auto& [r, col] : pointer) EXPECT_TRUE(shown.reverse(r, col)) << "row " << r << " column " << col;
            // Together with the loop above this makes the two sets equal: each pointer cell is
            // reversed, and the count leaves room for no other.
            EXPECT_EQ(reversed, static_cast<int>(pointer.size())) << "only the pointer in reverse video";
        }
        program.send("0");
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
}

TEST(EndToEndTerminalCapabilities, ATerminalThatCannotFollowGetsTheOneLineDumbGets) {
    const struct {
        const char* term;
        const char* says;
    } cases[] = {
        {"vt52",
         "finplan: the terminal type \"vt52\" cannot place the cursor the ANSI way (ESC [ row ; column H) the "
         "programs need\r\n"},
        {"tty33", "finplan: the terminal type \"tty33\" cannot place the cursor\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const std::string term = c.term;
        ProgramOnPty program(FINPLAN_BINARY, std::filesystem::path(), "C",
                             [term] { ::setenv("TERM", term.c_str(), 1); });
        ASSERT_TRUE(program.started());
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
        // Compares the whole output, so a screen set-up or leave sequence around the message would
        // fail too.
        EXPECT_EQ(program.output(), c.says);
    }
}

// A user's own entry, compiled with tic into a private TERMINFO folder, whose rep takes a
// string: the start expands no such string, and the program runs.
TEST(EndToEndTerminalCapabilities, AnEntryWithARepTakingAStringStartsNormally) {
    const std::filesystem::path folder = ProgramOnPty::freshFolder();
    std::filesystem::create_directories(folder);
    // For a count of 5 this rep gives the text and then ESC [ 4 b. The entry's own rep wins over
    // the one that use= brings in. The temporary stream closes at the end of the statement, so the
    // source is on disk before tic reads it.
    std::ofstream(folder / "entry.src") << "nestegg-rep-s|rep taking a string,\n"
                                           "\trep=%p1%s\\E[%p2%{1}%-%db, use=xterm-256color,\n";
    const std::string tic = "tic -o '" + (folder / "db").string() + "' '" + (folder / "entry.src").string() + "'";
    ASSERT_EQ(std::system(tic.c_str()), 0);
    const std::string database = (folder / "db").string();
    for (const char* locale : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        ProgramOnPty program(FUNDBOOK_BINARY, std::filesystem::path(), locale, [database] {
            ::setenv("TERM", "nestegg-rep-s", 1);
            ::setenv("TERMINFO", database.c_str(), 1);
        });
        // The filter never reads the name in its model; only the erase flag and the map steer it.
        program.setFilter(TerminalFilter({"nestegg-rep-s", true, LineDrawingMap::Xterm}));
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.pastTitle("FUND MANAGEMENT")) << program.dump();
        program.send("0");
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
