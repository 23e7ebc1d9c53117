#include "screenkit/screens/help_menu.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <system_error>

#include "screenkit/screens/error_handler.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/screens/print_number.h"
#include "screenkit/text/pictures.h"

namespace screenkit {

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The casts keep bytes above 127 inside the range toupper accepts; a plain char could be
    // negative there.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// One line of a document: it ends at CR, LF or CR LF. Byte 26 ends the text, as in
// the DOS files the documents come from. Returns false when no line is left.
bool readDocumentLine(std::istream& in, std::string& line) {
    line.clear();
    int ch = in.get();
    // Only an end met as the very first byte means no line is left. A line end met first is an
    // empty line and returns true, so blank lines in a document are kept.
    if (ch == std::char_traits<char>::eof() || ch == 26) return false;
    while (ch != std::char_traits<char>::eof() && ch != 26) {
        if (ch == '\n') return true;
        if (ch == '\r') {
            // CR LF counts as one line end: "A", CR, LF, "B" gives "A" and then "B". Without the
            // peek the LF would come back as an extra empty line.
            if (in.peek() == '\n') in.get();
            return true;
        }
        line.push_back(static_cast<char>(ch));
        ch = in.get();
    }
    if (ch == 26) in.unget();  // the next read sees the end
    return true;
}

std::string upperCase(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

}  // namespace

std::optional<std::filesystem::path> findHelpDocument(const ProgramState& state, const std::string& fileName) {
    namespace fs = std::filesystem;
    // Both the exact name and the other letter cases are tried in one folder before the next, so
    // an earlier folder wins even when a later one has the exact spelling. The error_code
    // overloads let a missing or unreadable folder be passed over instead of throwing.
    for (const fs::path& folder : state.helpFolders) {
        std::error_code ec;
        const fs::path exact = folder / fileName;
        if (fs::is_regular_file(exact, ec)) return exact;
        fs::directory_iterator it(folder, ec);
        if (ec) continue;
        for (const fs::directory_iterator end; it != end; it.increment(ec)) {
            if (ec) break;
            // A directory that happens to bear the document's name is not accepted, and the scan
            // goes on.
            if (sameNameIgnoringCase(it->path().filename().string(), fileName) && it->is_regular_file(ec))
                return it->path();
        }
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> defaultHelpFolders() {
    namespace fs = std::filesystem;
    // An installed copy keeps its documents in ../share/nestegg beside bin/; looking
    // there first still finds them when the tree was installed under another prefix
    // than the one it was configured for, or moved. The build tree has the same shape
    // (its share/nestegg leads to the source's data folder), so a program run from its
    // build finds them too, and no path of the build machine is built into the program.
    fs::path installed(NESTEGG_DATADIR);
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = program.parent_path().parent_path() / "share" / "nestegg";
        if (fs::is_directory(beside, ec)) installed = beside;
    }
    return {fs::path("."), installed};
}

void helpMenu(ProgramState& state) {
    Console& console = state.console;
    if (state.dialect.helpMenuClearsScreen) console.clearScreen();
    // Printing is off whenever a main menu is drawn, so the rule goes to the screen only.
    console.locate(13, 1);
    console.tabTo(state.dialect.helpRuleColumn);
    console.printLine(Console::repeatChar(state.dialect.helpRuleWidth, 196));
    Console::MouseUse mouse(console);
    mouse.item(15, 20, "1 .. Simple Paths to a Big Fortune");
    mouse.item(17, 20, "2 .. How to use this program.");
    mouse.item(19, 20, "3 .. Change background and text Color.");
    console.setColors(3, 4);
    console.locate(25, 20);
    console.print(" Type the number of your choice or <ENTER> ");
    state.useTextColors();

    for (;;) {
        const std::string key = console.waitKey();
        const double v = textToNumber(key);
        if (v < 1 || v > 3) console.beep();
        if (key == "\r") return;
        if (v == 1) return viewDocument(state, "FORTUNE.TXD");
        if (v == 2) return viewDocument(state, "HOWTOUSE.TXD");
        if (v == 3) return colorDialog(state);
    }
}

void viewDocument(ProgramState& state, const std::string& fileName) {
    Console& console = state.console;
    askPrintout(state, false);
    console.clearScreen();

    std::ifstream file;
    {
        ErrorPlaceScope place(state, ErrorPlace::HelpDocument);
        const auto path = findHelpDocument(state, fileName);
        if (path) file.open(*path, std::ios::binary);
        if (!file.is_open()) {
            raiseError(state, ErrorFileNotFound);
            return;
        }
    }

    console.setColors(3, 4);
    console.locate(25, 20);
    console.print(" Press <ENTER> to Continue or E)nd ");
    state.useTextColors();
    console.setPrintWindow(1, 24);

    float lineCounter = 0;
    std::string line;
    for (;;) {
        bool more = false;
        {
            ErrorPlaceScope place(state, ErrorPlace::HelpDocument);
            more = readDocumentLine(file, line);
            if (file.bad()) raiseError(state, ErrorInputPastEnd);
        }
        if (!more) break;
        lineCounter += 1;
        console.printLine(line);
        if (state.printoutOn == 1) {
            if (lineCounter / 60 == std::floor(lineCounter / 60))
                for (int i = 0; i < 6; ++i) console.printerNewLine();
            console.printerPrintLine(line);
        }
        if (lineCounter / 22 == std::floor(lineCounter / 22)) {
            Console::MouseUse mouse(console);
            mouse.wheelDown(keys::Enter);
            const std::string key = upperCase(console.waitKey());
            console.clearScreen();
            if (key == "E") break;
        }
    }
    // The menu that follows expects the whole screen as its window.
    console.setPrintWindow(1, 25);
}

void colorDialog(ProgramState& state) {
    Console& console = state.console;
    const std::string block = Console::repeatChar(2, 219);
    console.clearScreen();

    console.locate(2, 10);
    console.print("Current Background Color : ");
    console.setColors(state.backgroundColor);
    console.print(block);
    console.setColors(state.textColor);
    console.print("  = ");
    printNumber(console, state.backgroundColor);
    console.newLine();

    console.locate(2, 45);
    console.print(", Text Color : ");
    console.setColors(state.textColor);
    console.print(block);
    console.print("  = ");
    printNumber(console, state.textColor);
    console.newLine();

    for (int i = 0; i <= 15; ++i) {
        // Two columns of eight, with a free row between entries: 0 to 7 stand in column 30 and 8
        // to 15 in column 45. Colour 10 gives 10 % 8 = 2, so row 6 + 4 = 10, column 45.
        console.locate(6 + 2 * (i % 8), i < 8 ? 30 : 45);
        console.setColors(i);
        console.print(block);
        console.setColors(state.textColor);
        console.print("  = ");
        printNumber(console, static_cast<std::int16_t>(i));
        console.newLine();
    }

    console.locate(23, 15);
    console.print("Current Background Color will blend with its color block.");

    console.setColors(3, 4);
    console.locate(25, 15);
    console.print(" Select Number (0 to 7) of Background Color or <ENTER> ");
    console.setColors(31);
    console.print("?");
    const std::string backgroundKey = console.waitKey();
    state.useTextColors();
    // Only a single digit from 0 to 7 counts. Enter or another key selects 3; it does not keep the
    // present background.
    const std::int16_t newBackground =
        backgroundKey.size() == 1 && backgroundKey[0] >= '0' && backgroundKey[0] <= '7'
            ? static_cast<std::int16_t>(backgroundKey[0] - '0')
            : std::int16_t{3};

    console.locate(25, 10);
    console.print(state.promptBlank);
    console.setColors(3, 4);
    console.locate(25, 15);
    console.print(state.dialect.textColorPrompt);
    // The entry field begins wherever the cursor stands, so this must come right before
    // readNumberField.
    console.locate(25, 65);
    // Rounded as a float first: an entry far outside 0-15 must not overflow an integer.
    const float entered = std::nearbyint(readNumberField(state));
    console.setColors(state.textColor, newBackground);
    // Out-of-range entries become 0 rather than being asked again: 14.6 was rounded to 15 and is
    // kept, while 15.5 became 16 and gives 0. An overflow that the handler lets pass arrives as
    // the largest single and also ends as 0.
    const std::int16_t newText = entered >= 0 && entered <= 15 ? static_cast<std::int16_t>(entered) : std::int16_t{0};

    // Both colours are stored only after the entry is complete, because readNumberField can throw
    // ReturnToMainMenu; the old pair then remains intact.
    state.backgroundColor = newBackground;
    state.textColor = newText;
    // Equal colours would make all text invisible, so the pair falls back to 0 on 3, the values a
    // new ProgramState starts with.
    if (state.textColor == state.backgroundColor) {
        state.textColor = 0;
        state.backgroundColor = 3;
    }
    state.useTextColors();
}

}  // namespace screenkit
