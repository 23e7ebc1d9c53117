/*
 * Draws paged help text beside the record editor's form and lets the user leaf through it.
 * showEntrySamples and showEditorGuide each hand a fixed table of pages to pageThrough, which
 * calls showPage until a key other than the next-page keys is pressed. The last page drawn stays
 * on screen; the two entry points differ in what they do with row 25 afterwards.
 */
#include "fundbook/editor_help.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "screenkit/console/console.h"

namespace fundbook {
namespace {

// A title for row 3 and the texts of rows 5 to 15.
struct HelpPage {
    const char* title;
    // Each page must supply all eleven texts, with "" for an empty row: an entry left out of the
    // initializer would be a null pointer, and showPage prints each one.
    std::array<const char*, 11> lines;
};

// Rows 5, 7, 9, 11, 13 and 15 stand beside the form's fields.
constexpr HelpPage samplePage(const char* title, const char* type, const char* date, const char* price,
                              const char* shares, const char* fees, const char* dividends) {
    return {title, {type, "", date, "", price, "", shares, "", fees, "", dividends}};
}

// The type letter alone does not tell the cases apart. D with a price of 10.00 and 5 shares is a
// dividend in shares, while D with just 100.00 in the last field is one in cash; S likewise serves
// a plain sale and shares sold to pay fees.
constexpr std::array<HelpPage, 7> EntrySamplePages{{
    {"Entry information.",
     {"Entries calling for numbers", "will only accept numbers", "from the keyboard and the",
      "backspace key, which erases", "entry errors.", "", "Type of Transaction requires",
      "only one letter. Full name", "is filled in automatically.", "Use samples screens for help",
      "with all types of entries."}},
    samplePage("Entries, Shares Bought.", "B", "92 02 02", "10.00", "100", "50.00", "0"),
    samplePage("Shares Sold.", "S", "92 02 02", "10.00", "100", "50.00", "0"),
    samplePage("Dividend/Split in Shares.", "D", "92 02 02", "10.00", "5", "0", "0"),
    samplePage("Dividend in Cash.", "D", "92 02 02", "0", "0", "0", "100.00 "),
    samplePage("Shares Sold to pay Fees.", "S", "92 02 02", "10.00", "5", "0", "0"),
    samplePage("Management or other Fees.", "F", "92 02 02", "0", "0", "100.00", "0"),
}};

constexpr std::array<HelpPage, 2> EditorGuidePages{{
    {"Using the Editor.",
     {"To start a new File go to ", "Add and Edit Fund Name, type", "in Name then back here.", "",
      "With a File loaded. Use the ", "F) key to select a new Fund", "from the File for editing.", "",
      "The P) or N) key or UpArrow/", "DnArrow will scroll through", "all the records in the Fund."}},
    {"Using the Editor.",
     {"Use the A) key to add a new", "record to the current Fund", "shown at Name of Fund.", "",
      "Use the C) key to correct", "any errors in the current", "record shown.", "",
      "Use the D) key to delete", "the current record shown.", ""}},
}};

// Draws one page and waits for a key; true when the user asks for the next page.
bool showPage(FundbookState& state, const HelpPage& page) {
    auto& console = state.console;
    clearHelpArea(state);
    console.locate(3, 50);
    console.print(page.title);
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        // Text starts at column 50 and clearHelpArea blanks up to column 77, so a line longer than
        // 28 characters would leave its end behind on the next page.
        console.locate(5 + static_cast<int>(i), 50);
        console.print(page.lines[i]);
    }
    console.locate(25, 10);
    console.print(state.promptBlank);
    console.setColors(3, 4);
    console.locate(25, 20);
    console.print(std::string(" Next sample screen. ") + static_cast<char>(25) + " N)ext or <ENTER> ");
    state.useTextColors();
    std::string key;
    while (key.empty()) key = console.inkey();
    if (key == screenkit::keys::Down) return true;
    // Upper and lower case N both go on. The length test comes first so that an empty or longer
    // key string is not judged by its first character; other keys, <ENTER> included, end the
    // paging.
    return key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) == 'N';
}

template <std::size_t N>
void pageThrough(FundbookState& state, const std::array<HelpPage, N>& pages) {
    // Paging wraps round: after the last of seven pages, (6 + 1) % 7 gives page 0 again, so there
    // is no end to run past.
    std::size_t page = 0;
    while (showPage(state, pages[page])) page = (page + 1) % N;
}

}  // namespace

void clearHelpArea(FundbookState& state) {
    for (int row = 3; row <= 15; ++row) {
        state.console.locate(row, 48);
        state.console.printLine(std::string(30, ' '));
    }
}

void showEntrySamples(FundbookState& state) {
    auto& console = state.console;
    const Portfolio& portfolio = state.portfolio;
    // Only real funds have a name to show; other positions may hold leftovers of a load.
    const float fund = std::round(portfolio.currentFund);
    console.locate(3, 25);
    console.printLine(fund >= 1 && fund <= portfolio.fundCount ? portfolio.fund(static_cast<int>(fund)).name
                                                               : std::string());
    pageThrough(state, EntrySamplePages);
    // Just the paging prompt is blanked here; the sample itself is left standing for the user to
    // copy from.
    console.locate(25, 10);
    console.print(state.promptBlank);
}

void showEditorGuide(FundbookState& state) {
    auto& console = state.console;
    pageThrough(state, EditorGuidePages);
    console.setColors(3, 4);
    // No blanking is needed first: these 45 characters cover columns 18 to 62, and the paging
    // prompt they replace covers 20 to 59.
    console.locate(25, 18);
    console.print(" Select the letter of your choice or <ENTER> ");
    state.useTextColors();
}

}  // namespace fundbook
