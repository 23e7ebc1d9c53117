/*
 * Supplies what the shared year calculator needs for the retirement table: the entry fields, the
 * help pages, the functions that work out the rows and those that turn them into text. The typed
 * numbers arrive as a plain span and become a figures record, which the calculation and the
 * heading both take. Row and total texts are built in one place, so screen and printer agree.
 */
#include "finplan/retirement_income.h"

#include <array>
#include <span>
#include <string>

#include "finplan/finplan_pictures.h"
#include "finplan/year_calculator.h"
#include "screenkit/text/pictures.h"

namespace finplan {

namespace {

constexpr const char* ColumnHeader =
    "    Year      Interest/Growth         Annual Income        Current Value ";

// The order is fixed: the conversion in retirementIncomeCalculator() and the list in
// retirementHeading() both rely on value, growth rate, withdrawal rate, term. Dots pad the labels
// to one width so that the entries line up.
constexpr std::array<FigureField, 4> RetirementFields = {{
    {" Current Value of your Investments on Retirement ...", AmountPicture, FigureKind::Amount},
    {" Annual Interest/Growth Rate (%) ...................", RatePicture},
    {" Annual Income Withdrawn as (%) of Current Value ...", RatePicture},
    {" Term in Years .....................................", YearsPicture},
}};

// The text is built on the first call and kept until the program ends, so the reference handed out
// stays valid.
const ExampleLines& introduction() {
    static const ExampleLines lines = introductionOf(
        {
            " There is one Example, which shows how to enter the figures for Retirement",
            " income withdrawal and can be used to become familiar with the program.",
            "",
        },
        {
            " backspace to erase errors. Where the entry calls for 00.00 just hit <ENTER>  ",
            " and they will be automatically inserted.",
        });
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

void retirementIncomeCalculator(FinplanState& state) {
    runYearCalculator(state, YearCalculator<RetirementFigures, RetirementRun, RetirementRow, RetirementTotals>{
                                 RetirementFields, 53, introduction(), examplePages(), " Next sample screen.",
                                 ColumnHeader, 2,
                                 [](std::span<const float> typed) {
                                     // The span must hold at least four numbers in the order of
                                     // the fields. They are floats alike, so two swapped ones
                                     // would compile and quietly give a wrong table.
                                     return RetirementFigures{typed[0], typed[1], typed[2], typed[3]};
                                 },
                                 retirementHeading, startRetirementIncome, nextRetirementRow, retirementRowLine,
                                 retirementTotalLine});
}

YearTableHeading retirementHeading(const RetirementFigures& figures) {
    return {enteredFiguresPrintout("                   Retirement Income Calculation", RetirementFields,
                                   {figures.startingValue, figures.growthRate, figures.withdrawalRate, figures.term}),
            yearColumnsPrintout(ColumnHeader)};
}

std::string retirementRowLine(const RetirementRow& row) {
    // The values follow the columns of ColumnHeader: year, growth, income, current value.
    return screenkit::formatPicture(TableRowPicture, {row.year, row.interest, row.income, row.value});
}

std::string retirementTotalLine(const RetirementTotals& totals) {
    // Interest and income are totals over the years, but the last column gets the closing value,
    // since yearly balances make no meaningful sum.
    return screenkit::formatPicture(TableTotalPicture, {totals.interest, totals.income, totals.lastValue});
}

}  // namespace finplan
