/*
 * Steps through an introduction and example pages inside a print window, with the key prompt on
 * row 25 outside it. askNextPage handles the prompt after each page and tells showExamplesScreen
 * whether to go on or leave.
 */
#include "finplan/examples_screen.h"

#include "screenkit/screens/prompts.h"

namespace finplan {

ExampleLines introductionOf(std::initializer_list<std::string> about, std::initializer_list<std::string> entryRules) {
    ExampleLines lines(about);
    const ExampleLines howToGoOn = {
        " Enter Y to go through the Examples and when you find one you wish to use",
        " press <ENTER> and then either copy it or use your own figures at the prompt ?.",
        "",
        " You can only enter numbers, other keyboard input not accepted except for",
    };
    lines.insert(lines.end(), howToGoOn.begin(), howToGoOn.end());
    // These lines finish the sentence that the last line above leaves open at "except for", so the
    // first of them has to read on from there.
    lines.insert(lines.end(), entryRules);
    return lines;
}

namespace {

constexpr unsigned char DownArrow = 25;

void printLines(screenkit::Console& console, const ExampleLines& lines) {
    for (const auto& line : lines) console.printLine(line);
}

// True when the user asked for the next page; the window is then fresh with its rule.
bool askNextPage(FinplanState& state, std::string_view openingText) {
    auto& console = state.console;
    console.setColors(3, 4);
    console.locate(25, 18);
    console.print(std::string(openingText) + static_cast<char>(DownArrow) + " N)ext or <ENTER> ");
    // Only an exact "N" counts as next, so n and Down have to come back from waitExampleStep as
    // "N" already.
    const std::string key = screenkit::waitExampleStep(state);
    state.useTextColors();
    if (key != "N") return false;
    // Clearing the window takes the rule with it, so the rule is drawn again before the next page
    // is printed.
    console.clearScreen();
    screenkit::screenRuleLine(state);
    return true;
}

}  // namespace

void showExamplesScreen(FinplanState& state, int firstRow, const ExampleLines& introduction,
                        const std::vector<ExampleLines>& pages, std::string_view openingText) {
    auto& console = state.console;
    console.setPrintWindow(firstRow, 23);
    screenkit::screenRuleLine(state);
    // Goes round from the last page to the introduction until a key other than N is given; with no
    // pages, N shows the introduction again.
    for (;;) {
        printLines(console, introduction);
        if (!askNextPage(state, openingText)) {
            // Row 25 lies below the print window, so clearing the window does not remove the
            // prompt; it is overwritten with blanks instead.
            console.locate(25, 10);
            console.print(state.promptBlank);
            // Must come before the window is widened, or the labels above firstRow would be
            // cleared as well.
            console.clearScreen();
            console.setPrintWindow(1, 25);
            return;
        }
        for (const auto& page : pages) {
            printLines(console, page);
            if (!askNextPage(state, openingText)) {
                // The example stays on screen so the user can copy it into the entries.
                console.setPrintWindow(1, 25);
                console.setColors(3, 4);
                console.locate(25, 11);
                console.print(" At the prompt ? enter your figures or the sample shown. ");
                state.useTextColors();
                return;
            }
        }
    }
}

}  // namespace finplan
