/*
 * Finds the yearly compound rate that turns a cost into a later value over a number of years, as
 * one screen dialogue. The labels are drawn first, the worked examples are stepped through below
 * them, and then the figures are read beside the labels and handed to computeCompoundGrowth. The
 * result is built as a list of rows, which takes the place of the examples on screen.
 */
#include "finplan/compound_growth.h"

#include <array>
#include <string>
#include <vector>

#include "finplan/calc/compound_growth.h"
#include "finplan/examples_screen.h"
#include "finplan/figure_entry.h"
#include "finplan/finplan_pictures.h"
#include "finplan/missing_entry.h"
#include "finplan/year_table.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

namespace {

// Typed on every other row, from row 6.
constexpr std::array<FigureField, 3> CompoundFields = {{
    {" Cost of investment ...................", AmountPicture, FigureKind::Amount},
    {" Present/Future value of investment ...", AmountPicture, FigureKind::Amount},
    {" Number of years investment held ......", DecimalTermPicture},
}};

const ExampleLines& introduction() {
    static const ExampleLines lines = {
        " To compare different investments on an annual compound yield basis. Enter the",
        " Cost of your investment, then the Present or Future Value and the term",
        " in years that it has been or will be held.",
    };
    return lines;
}

// The inner braces make one page of nine rows, not nine pages, so N on it leads back to the
// introduction. Below the rule on row 13 the page fills rows 14 to 22, inside the window that ends
// at row 23.
const std::vector<ExampleLines>& examplePages() {
    static const std::vector<ExampleLines> pages = {{
        " Example 1. Amount invested in a Mutual Fund = $1,000.00. Five years later",
        " with all dividends and capital gains re-invested it is worth $2,000.00 for ",
        " an annual compound growth rate of 14.8698%.",
        "",
        " Example 2.  House bought for $25,000.00 twenty years ago is now worth ",
        " $200,000.00 for an annual compound growth rate of 10.9569%.",
        "",
        " Example 3. Stripped Bond with a redemption value of $1,000.00 in six years",
        " bought for $500.00. Annual compound growth rate = 12.2462%.",
    }};
    return pages;
}

void drawEntryScreen(screenkit::Console& console) {
    using screenkit::Console;
    const std::string margin(7, ' ');
    console.clearScreen();
    console.printLine();
    console.printLine(margin + '\xDA' + Console::repeatChar(62, 196) + '\xBF');
    console.printLine(margin + "\xB3   Calculates annual compound interest and/or growth rate     \xB3");
    console.printLine(margin + '\xC0' + Console::repeatChar(62, 196) + '\xD9');
    console.printLine();
    // An empty row, three rows of frame and another empty row put the first label on row 6.
    // Spacing 2 then gives rows 6, 8 and 10, which must match the row and spacing passed to
    // readFigures.
    printFigureLabels(console, CompoundFields, 2);
}

}  // namespace

std::string compoundGrowthLine(double cost, double value, float years, float growthPercent) {
    // The values follow the order of the headings, not that of the parameters.
    return screenkit::formatPicture(GrowthRowPicture, {years, cost, growthPercent, value});
}

screenkit::Printout compoundGrowthResult(double cost, double value, float years, float growthPercent) {
    return {{"    # of              Initial         Compounded         Current/Future "},
            {"    Years                Cost        Annual Rate                  Value "},
            {screenkit::Console::repeatChar(68, 196), 5},
            {},
            {compoundGrowthLine(cost, value, years, growthPercent)}};
}

void annualCompoundGrowth(FinplanState& state) {
    auto& console = state.console;
    drawEntryScreen(console);
    // Runs before any figure is read, so that a chosen example is still visible while the user
    // types.
    showExamplesScreen(state, 13, introduction(), examplePages(), " Next sample screen. ");

    const std::vector<float> typed = readFigures(state, CompoundFields, 6, 40, 2);
    const double cost = typed[0];
    const double value = typed[1];
    const float years = typed[2];

    const CompoundGrowth growth = computeCompoundGrowth(cost, value, years);
    // Tested before the fault, so an entry left out gets its own message and no result rows.
    if (growth.missingEntry) {
        showMissingEntryMessage(state);
        return;
    }
    if (growth.fault) raiseCalculationError(state);

    // Clearing from row 14 keeps the examples' rule line on row 13.
    console.setPrintWindow(14, 23);
    console.clearScreen();
    // The whole screen is opened again only after the clearing, which would otherwise take the
    // entries on rows 6 to 10 with it.
    console.setPrintWindow(1, 25);
    console.locate(14, 1);
    screenkit::showOnScreen(console, compoundGrowthResult(cost, value, years, growth.growthPercent));
    screenkit::pressEnterToContinue(state);
}

}  // namespace finplan
