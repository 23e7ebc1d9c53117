/*
 * Runs the comparison as a loop of entry, calculation, display and the question whether to go
 * again. A round draws the entry screen, offers the examples, reads five figures and passes them
 * to compareMortgageFigures, whose result tells whether an entry was missing, which rows were
 * computed and whether the arithmetic failed. The missing entry is tested first, and the finished
 * rows are shown before an error is raised. Nothing typed carries over to the next round.
 */
#include "finplan/mortgage_comparisons.h"
#include "finplan/calc/mortgage_comparisons.h"
#include "finplan/figure_entry.h"
#include "finplan/finplan_pictures.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "finplan/examples_screen.h"
#include "finplan/missing_entry.h"
#include "finplan/mortgage_schedule.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

namespace {

using screenkit::formatPicture;


// The labels are 50 characters long, so an entry begins right behind its dots.
constexpr int EntryColumn = 51;

const ExampleLines& introduction() {
    static const ExampleLines lines = introductionOf(
        {
            " There are 3 Examples, which show how to enter data.",
            "",
            " Each one shows different ways to enter the figures for comparison",
            " of the effect of different interest rates, amounts and time.",
            "",
        },
        {
            " backspace to erase errors. ",
        });
    return lines;
}

const std::vector<ExampleLines>& examplePages() {
    // Built once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid.
    static const std::vector<ExampleLines> pages = [] {
        const std::array<const char*, 5> labels = {
            " (1) Amount of Mortgage ..........................",
            " (2) Annual Interest rate in percent..............",
            " (3) Amortization period in years.................",
            " Choose 1, 2, or 3 as the variable entry..........",
            " Vary increase in amounts related to that entry...",
        };
        struct Example {
            std::array<const char*, 2> text;
            std::array<const char*, 5> values;
        };
        // Nine steps lead from the first row to the tenth: 10 + 9 x .25 = 12.25 percent, 100,000 +
        // 9 x 1,000 = 109,000, and 16 + 9 = 25 years. A new start or step needs a new text as
        // well.
        const std::array<Example, 3> examples = {{
            {{" Example 1. Shows the result of varying the mortgage rate from",
              " 10% to 12.25% in increments of .25%."},
             {"100,00.00", "    10.00%", "       25", "        2", "      .25 "}},
            {{" Example 2. Shows the result of varying the amount of mortgage from",
              " 100,000.00 to 109,000.00 in increments of 1,000.00."},
             {"100,000.00", "     10.00%", "        25", "         1", "  1,000.00"}},
            {{" Example 3. Shows the result of varying the period in years from",
              " 16 to 25 years in increments of 1 year."},
             {"100,000.00", "     10.00%", "        16", "         3", "         1 "}},
        }};
        std::vector<ExampleLines> result;
        for (const auto& example : examples) {
            ExampleLines page(example.text.begin(), example.text.end());
            page.emplace_back();
            for (std::size_t k = 0; k < labels.size(); ++k) {
                // The first operand must be made a string, since two character pointers cannot be
                // joined with a plus.
                page.push_back(std::string(labels[k]) + example.values[k]);
            }
            result.push_back(std::move(page));
        }
        return result;
    }();
    return pages;
}


// The variable is a 16-bit whole number; halves go to the even neighbour.
std::int16_t readVariable(FinplanState& state) {
    state.console.locate(8, EntryColumn);
    const float entered = screenkit::readNumberField(state);
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    float rounded = std::nearbyint(entered);
    // Tested while still a float, because converting a value outside the 16-bit range is
    // undefined. Written as a negation so that a NaN, which fails both comparisons, is caught too.
    // 32767.4 rounds to 32767 and passes; 32767.5 rounds to 32768 and raises the overflow.
    if (!(rounded >= -32768.0f && rounded <= 32767.0f)) {
        screenkit::raiseError(state, screenkit::ErrorOverflow);
        rounded = 0;  // only if the handler lets the entry go on
    }
    const auto variable = static_cast<std::int16_t>(rounded);
    // The rounded number is written over what was typed. One outside 1 to 3 is not refused at this
    // point; showComparisonTable then leaves the increment as it was typed.
    state.console.locate(8, EntryColumn);
    state.console.printLine(formatPicture(YearsPicture, {static_cast<float>(variable)}));
    return variable;
}

ComparisonInputs drawAndReadEntries(FinplanState& state) {
    auto& console = state.console;
    console.clearScreen();
    printTitleBox(console, "         Compares Canadian Monthly Mortgage Payments          ");
    console.printLine();
    // The box and the empty line take rows 1 to 4, so these labels stand on rows 5 to 9, where the
    // entries are read.
    console.printLine(" (1) Amount of Mortgage ..........................");
    console.printLine(" (2) Annual Interest rate in percent .............");
    console.printLine(" (3) Amortization period in years ................");
    console.printLine(" Choose 1, 2, or 3 as the variable entry .........");
    console.printLine(" Vary increase in amounts related to that entry ..");

    // Comes before the first read, so the examples can be looked at while no figure has been typed
    // yet.
    showExamplesScreen(state, 12, introduction(), examplePages(), " Next sample screen. ");

    ComparisonInputs entries;
    entries.amount = static_cast<double>(readFigure(state, 5, EntryColumn, AmountPicture));
    entries.annualRate = readFigure(state, 6, EntryColumn, RatePicture);
    entries.years = readFigure(state, 7, EntryColumn, YearsPicture);
    entries.variable = readVariable(state);
    // Read as a line, not through the number field: text that is not a number
    // counts as the number it begins with, 0 when it begins with none.
    console.locate(9, EntryColumn);
    entries.increment = static_cast<float>(screenkit::textToNumber(console.inputField("")));
    return entries;
}

// The increment shown through its variable's picture, the headings and the rows
// computed before any arithmetic error.
void showComparisonTable(FinplanState& state, const ComparisonInputs& entries,
                         const MortgageComparison& comparison) {
    auto& console = state.console;
    if (entries.variable >= 1 && entries.variable <= 3) {
        // The increment has the unit of the figure it varies: 1,000 is shown as an amount for
        // choice 1, .25 as a rate for 2 and 1 as years for 3. That is why it is not shown again
        // until now.
        std::string_view picture = entries.variable == 1   ? AmountPicture
                                     : entries.variable == 2 ? RatePicture
                                                             : YearsPicture;
        console.locate(9, EntryColumn);
        console.print(formatPicture(picture, {entries.increment}));
    }
    // From row 10 whatever the entry left behind: a "Redo from start" must not push
    // the table down onto the prompt row.
    console.locate(10, 1);
    // Moves on to row 11, so that two headings, the rule and ten rows end on row 23, clear of the
    // prompt row 25.
    console.newLine();
    screenkit::showOnScreen(console, comparisonTable(comparison));
}

}  // namespace

screenkit::Printout comparisonTable(const MortgageComparison& comparison) {
    screenkit::Printout lines = {
        {" Number  Interest      Mortgage       Monthly           Total            Total"},
        {" Years       Rate        Amount         P + I        Interest         Payments"},
        {screenkit::Console::repeatChar(77, 196), 2},
    };
    // The values must follow the picture's fields from left to right. After an arithmetic error
    // there are fewer rows, and with none the headings stand alone.
    for (const ComparisonRow& row : comparison.rows) {
        lines.push_back({formatPicture(ComparisonRowPicture, {row.years, row.annualRate, row.amount, row.payment,
                                                              row.totalInterest, row.totalPayments})});
    }
    return lines;
}

void compareMortgages(FinplanState& state) {
    for (;;) {
        const ComparisonInputs entries = drawAndReadEntries(state);
        const MortgageComparison comparison = compareMortgageFigures(entries);
        if (comparison.missingEntry) {
            showMissingEntryMessage(state);
            return;
        }
        showComparisonTable(state, entries, comparison);
        // Should the handler go on, the comparison ends with the rows before the error.
        if (comparison.error) {
            screenkit::raiseError(state, screenkit::ErrorOverflow);
            return;
        }
        // A yes draws the entry screen afresh and asks for all five figures again; any other
        // answer goes back to the caller.
        if (!screenkit::isYes(screenkit::askAnotherCalculation(state))) return;
    }
}

}  // namespace finplan
