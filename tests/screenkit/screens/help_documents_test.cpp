// The two help documents that ship in data/: readable on the 80-column screen in
// code page 437, paged to their end by the viewer, and pointing at menu items that
// exist under the names they give.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/program_dialects.h"
#include "screenkit/screens/help_menu.h"
#include "support/scripted.h"

using testing_support::Program;
using screenkit::ProgramState;
using testing_support::trimRight;

namespace {

const std::filesystem::path DataFolder = NESTEGG_SOURCE_DATADIR;
const char* const Documents[] = {"FORTUNE.TXD", "HOWTOUSE.TXD"};

std::string readDocument(const char* name) {
    std::ifstream in(DataFolder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The document's lines; every line must end with CR LF, as the system's other files do.
std::vector<std::string> splitLines(const std::string& bytes, std::string& fault) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            fault = "last line has no CR LF";
            return lines;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A byte the viewer shows as the author meant: printable ASCII, or a code page 437
// glyph that is not the start of a UTF-8 sequence typed by mistake.
bool showsAsWritten(const std::string& line, std::size_t i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0x20 && c < 0x7F) return true;
    if (c < 0x80) return false;  // control characters, DEL, stray CR or LF
    const bool utf8Lead = c >= 0xC2 && c <= 0xF4;
    const bool followedByContinuation =
        i + 1 < line.size() && (static_cast<unsigned char>(line[i + 1]) & 0xC0) == 0x80;
    return !(utf8Lead && followedByContinuation);
}

struct Viewer {
    explicit Viewer(Program program) : state(t.console, program) {
        state.helpFolders = {DataFolder};
        state.useTextColors();
    }
    testing_support::ScriptedConsole t;
    ProgramState state;
};

// Joins the lines into one text with single blanks, so references split over lines match.
std::string flowed(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        for (const char ch : line + " ")
            if (ch != ' ' || text.empty() || text.back() != ' ') text.push_back(ch);
    return text;
}

// A reference to a menu item in the guides: "fundbook, item 3" or "finplan, items 5, B",
// the letter naming the item's text that follows.
struct ItemReference {
    std::size_t at = 0;      // where "fundbook" or "finplan" starts
    std::string program;
    int item = 0;
    std::size_t textAt = 0;  // where the item's text starts; 0 when no letter follows
};

std::vector<ItemReference> itemReferences(const std::string& text) {
    std::vector<ItemReference> found;
    const auto follows = [&](std::size_t at, std::string_view word) { return text.compare(at, word.size(), word) == 0; };
    const auto isUpper = [&](std::size_t at) { return at < text.size() && text[at] >= 'A' && text[at] <= 'Z'; };
    for (std::size_t at = 0; at < text.size(); ++at) {
        ItemReference ref{at, follows(at, "fundbook") ? "fundbook" : follows(at, "finplan") ? "finplan" : ""};
        if (ref.program.empty()) continue;
        std::size_t i = at + ref.program.size();
        if (!follows(i, ", item")) continue;
        i += 6;
        if (follows(i, "s")) ++i;
        if (!follows(i, " ") || i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9') continue;
        ref.item = text[i + 1] - '0';
        i += 2;
        if (follows(i, ", ") && isUpper(i + 2)) {
            ref.textAt = i + 2;
            i += 3;
        }
        found.push_back(ref);
        at = i - 1;
    }
    return found;
}

}  // namespace

TEST(HelpDocuments, EveryLineFitsTheScreenInCodePage437) {
    for (const char* name : Documents) {
        const std::string bytes = readDocument(name);
        ASSERT_FALSE(bytes.empty()) << name << " missing from " << DataFolder;
        std::string fault;
        const auto lines = splitLines(bytes, fault);
        EXPECT_EQ(fault, "") << name;
        EXPECT_GT(lines.size(), 100u) << name;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string& line = lines[n];
            EXPECT_LE(line.size(), 80u) << name << " line " << n + 1;
            for (std::size_t i = 0; i < line.size(); ++i)
                EXPECT_TRUE(showsAsWritten(line, i))
                    << name << " line " << n + 1 << " column " << i + 1 << " byte "
                    << static_cast<int>(static_cast<unsigned char>(line[i]));
        }
    }
}

TEST(HelpDocuments, ViewerPagesEachToItsEndAndPrintsEveryLine) {
    for (const char* name : Documents) {
        std::string fault;
        const auto lines = splitLines(readDocument(name), fault);
        ASSERT_FALSE(lines.empty()) << name;
        Viewer view(Program::Finplan);
        view.t.backend.type("Y");  // printout on, then one key at each full page
        view.t.backend.type(std::string(lines.size() / 22, ' '));
        screenkit::viewDocument(view.state, name);
        EXPECT_EQ(view.t.backend.keysLeft(), 0u) << name;

        // The printer got every line, with six empty lines before each 60th.
        std::vector<std::string> expected;
        for (std::size_t i = 1; i <= lines.size(); ++i) {
            if (i % 60 == 0) expected.insert(expected.end(), 6, "");
            expected.push_back(lines[i - 1]);
        }
        EXPECT_EQ(view.t.backend.printerLines(), expected) << name;

        // The last page stays on the screen: its last line stands on the row after
        // the page's other lines.
        const std::size_t onLastPage = lines.size() % 22 == 0 ? 0 : lines.size() % 22;
        if (onLastPage > 0) {
            EXPECT_EQ(trimRight(view.t.row(static_cast<int>(onLastPage))), trimRight(lines.back())) << name;
        }
        EXPECT_EQ(view.t.console.windowBottom(), 25) << name;
    }
}

TEST(HelpDocuments, HelpMenuOpensTheGuideAndTheUserGuide) {
    const struct {
        const char* key;
        const char* title;
    } cases[] = {{"1", "SIMPLE PATHS TO A BIG FORTUNE"}, {"2", "HOW TO USE THE NEST EGG FINANCIAL SUITE"}};
    for (const auto& c : cases) {
        Viewer view(Program::Fundbook);
        view.t.backend.type(c.key);
        view.t.backend.type("\rE");  // no printout; end at the first pause
        screenkit::helpMenu(view.state);
        EXPECT_EQ(view.t.backend.keysLeft(), 0u) << c.key;
        EXPECT_EQ(view.t.backend.beeps, 0) << c.key;
    }
    // E cleared the page; read the first page's title before the pause instead.
    Viewer view(Program::Fundbook);
    view.t.backend.type("1\r");
    EXPECT_THROW(screenkit::helpMenu(view.state), screenkit::ScriptExhausted);
    std::string firstPage;
    for (int r = 1; r <= 22; ++r) firstPage += view.t.row(r) + "\n";
    EXPECT_NE(firstPage.find("SIMPLE PATHS TO A BIG FORTUNE"), std::string::npos) << firstPage;
}

// "fundbook, item 3, Display data from a Fund": the item must have that number and text.
TEST(HelpDocuments, MenuItemsAreNamedAsTheMenusShowThem) {
    const std::map<std::string, std::map<int, std::string>> menus = {
        {"fundbook",
         {{1, "Load a File from Disk"},
          {2, "Compute Current Value"},
          {3, "Display data from a Fund"},
          {4, "Add and Edit Fund Name"},
          {5, "Add and Edit Records"},
          {6, "Save Current File to Disk"},
          {7, "Sort Records"},
          {8, "How to..."},
          {0, "End Program"}}},
        {"finplan",
         {{1, "Savings Growth Calculator"},
          {2, "Retirement Income Calculator"},
          {3, "Find Annual Compound Growth"},
          {4, "Payments on a Loan"},
          {5, "Net Worth"},
          {6, "Mortgage Tables"},
          {7, "Savings Growth Comparisons"},
          {8, "How to..."},
          {9, "Saving to build Capital"},
          {0, "End Program"}}},
    };
    for (const char* name : Documents) {
        std::string fault;
        const std::string text = flowed(splitLines(readDocument(name), fault));
        const auto references = itemReferences(text);
        for (const ItemReference& ref : references) {
            const auto found = menus.at(ref.program).find(ref.item);
            ASSERT_NE(found, menus.at(ref.program).end()) << name << ": " << text.substr(ref.at, 20);
            if (ref.textAt != 0) {
                EXPECT_EQ(text.compare(ref.textAt, found->second.size(), found->second), 0)
                    << name << ": " << text.substr(ref.at, 60);
            }
        }
        if (std::string(name) == "FORTUNE.TXD") {
            EXPECT_GT(references.size(), 10u);
        }
    }
}
