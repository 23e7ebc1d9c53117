#include "finplan/retirement_income.h"
#include "finplan/year_table.h"
#include "finplan/figure_entry.h"
#include "finplan/finplan_pictures.h"

#include <array>
#include <string>

#include "finplan/examples_screen.h"
#include "screenkit/screens/error_handler.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace finplan {

namespace {

constexpr const char* ColumnHeader =
    "    Year      Interest/Growth         Annual Income        Current Value ";

constexpr std::array<const char*, 4> EntryLabels = {
    " Current Value of your Investments on Retirement ...",
    " Annual Interest/Growth Rate (%) ...................",
    " Annual Income Withdrawn as (%) of Current Value ...",
    " Term in Years .....................................",
};
constexpr std::array<std::string_view, 4> EntryPictures = {AmountPicture, RatePicture, RatePicture, YearsPicture};

const ExampleLines& introduction() {
    static const ExampleLines lines = {
        " There is one Example, which shows how to enter the figures for Retirement",
        " income withdrawal and can be used to become familiar with the program.",
        "",
        " Enter Y to go through the Examples and when you find one you wish to use",
        " press <ENTER> and then either copy it or use your own figures at the prompt ?.",
        "",
        " You can only enter numbers, other keyboard input not accepted except for",
        " backspace to erase errors. Where the entry calls for 00.00 just hit <ENTER>  ",
        " and they will be automatically inserted.",
    };
    return lines;
}

const std::vector<ExampleLines>& examplePages() {
    static const std::vector<ExampleLines> pages = {{
        " Example 1.  Shows $100,000.00 lump sum invested on retirement at 20% ",
        " growth rate compounded annually for 25 years amd taking out 15% at",
        " the end of each year from the previous years remaining balance.",
        " Notice that both the income withdrawn and current value each increase",
        " by 5% annually.",
        "",
        " Current Value of your Investments on Retirement...   $100,000.00",
        " Annual Interest/Growth Rate (%)...................         20.00%",
        " Annual Income Withdrawn as (%) of Current Value...         15.00%",
        " Term in Years.....................................            25",
    }};
    return pages;
}

}  // namespace

YearTableHeading retirementHeading(const RetirementFigures& figures) {
    return {enteredFiguresPrintout("                   Retirement Income Calculation",
                                   {{EntryLabels[0], EntryPictures[0], figures.startingValue},
                                    {EntryLabels[1], EntryPictures[1], figures.growthRate},
                                    {EntryLabels[2], EntryPictures[2], figures.withdrawalRate},
                                    {EntryLabels[3], EntryPictures[3], figures.term}}),
            yearColumnsPrintout(ColumnHeader)};
}

std::string retirementRowLine(const RetirementRow& row) {
    return screenkit::formatPicture(TableRowPicture, {row.year, row.interest, row.income, row.value});
}

std::string retirementTotalLine(const RetirementTotals& totals) {
    return screenkit::formatPicture(TableTotalPicture, {totals.interest, totals.income, totals.lastValue});
}

void retirementIncomeCalculator(FinplanState& state) {
    auto& console = state.console;
    for (;;) {
        screenkit::askPrintout(state, false);
        const bool printing = state.printoutOn == 1;
        console.clearScreen();
        console.printLine();
        for (const char* label : EntryLabels) console.printLine(label);
        showExamplesScreen(state, 10, introduction(), examplePages(), " Next sample screen.");

        std::array<float, 4> typed{};
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const int row = 2 + static_cast<int>(i);
            typed[i] = readFigure(state, row, 53, EntryPictures[i], i == 0 ? FigureKind::Amount : FigureKind::Single);
        }
        const RetirementFigures figures{typed[0], typed[1], typed[2], typed[3]};

        const YearTableHeading heading = retirementHeading(figures);
        if (printing) screenkit::sendToPrinter(console, heading.figures);

        RetirementRun run = startRetirementIncome(figures);
        if (run.error) raiseCalculationError(state);

        console.printLine();
        console.printLine();
        console.printLine(ColumnHeader);
        screenkit::screenRuleLine(state);
        console.setPrintWindow(10, 23);
        console.clearScreen();
        if (printing) screenkit::sendToPrinter(console, heading.columns);

        showYearRows(state, printing, run, nextRetirementRow, retirementRowLine);
        if (!closeYearTable(state, printing, retirementTotalLine(run.totals))) return;
    }
}

}  // namespace finplan
