/*
 * Fits the savings calculation into the generic yearly calculator: it supplies the example texts,
 * the conversion of typed values and the formatting, while runYearCalculator drives the dialogue.
 * Typed values become SavingsFigures, startSavingsGrowth turns those into a run, nextSavingsRow
 * draws one year at a time from it, and the formatting functions turn rows and totals into lines.
 * The order of SavingsFields ties the parts together, because typed values and the printed heading
 * are matched to it by position.
 */
#include "finplan/savings_growth.h"

#include <array>
#include <span>
#include <string>

#include "finplan/year_calculator.h"
#include "screenkit/text/pictures.h"

namespace finplan {

namespace {

// Serves as both the screen heading and the printed one, so its columns have to stay above those
// of TableRowPicture.
constexpr const char* ColumnHeader =
    "    Year    Annual Investment       Interest/Growth        Current Value";

// Built on the first call and kept for the life of the program. YearCalculator stores only a
// reference to it, so a local would dangle.
const ExampleLines& introduction() {
    static const ExampleLines lines = introductionOf(
        {
            " There are 7 Examples, which show how to enter data in the calculator.",
            "",
            " Each one shows different ways to enter the figures for savings and can",
            " be used to become familiar with the program.",
            "",
        },
        {
            " backspace to erase errors. Where the entry calls for 00.00 just hit <ENTER>",
            " and they will be automatically inserted.",
        });
    return lines;
}

// The figures are display text, not input to the calculation, so a change in the arithmetic does
// not show up here.
const std::vector<ExampleLines>& examplePages() {
    static const std::vector<ExampleLines> pages = [] {
        // These labels are separate from those in SavingsFields, so a reworded field has to be
        // changed in both places.
        const std::array<const char*, 5> labels = {
            " Starting Amount Invested or Lump Sum..............",
            " Annual Amount of Savings Invested.................",
            " Annual Interest/Growth Rate (%)...................",
            " Term in Years.....................................",
            " Adjust for Annual Inflation Rate (%)..............",
        };
        const std::array<ExampleLines, 7> texts = {{
            {" Example 1.  Shows $1,000.00 invested each year at 20% growth rate",
             " compounded annually for 25 years. In future dollars - not corrected",
             " for inflation."},
            {" Example 2.  Shows $1,000.00 invested each year in current dollars and",
             " increased by a 5% annual inflation rate each year with a 20% growth rate",
             " compounded annually for 25 years in future dollars."},
            {" Example 3.  Shows $1,000.00 invested each year at a 20% growth rate",
             " compounded annually, less 5% annual inflation rate, for 25 years.",
             " In current dollars - corrected for inflation."},
            {" Example 4.  Shows $1,000.00 lump sum invested at 20% growth rate",
             " compounded annually for 25 years in future dollars."},
            {" Example 5.  Shows $1,000.00 lump sum invested at 20% growth rate",
             " compounded annually, less 5% annual inflation rate, for 25 years in",
             " current dollars."},
            {" Example 6.  Shows $30,000.00 at 5% annual inflation rate for 25 years",
             " in future dollars. What it would have to be worth in future dollars to",
             " to have the same purchasing power as today. If your income were this amount",
             " today what it would have to grow to in 25 years to purchase the same goods."},
            {" Example 7.  Shows $30,000.00 less 5% inflation rate for 25 years in",
             " current dollars. What its future purchasing power is compared to today."},
        }};
        // Row e belongs to text e and column i to label i. An entry left out would be a null
        // pointer, which the string concatenation below cannot take.
        const std::array<std::array<const char*, 5>, 7> values = {{
            {"     $1,000.00", "     $1,000.00", "         20.00%", "         25.00", "          0.00%"},
            {"     $1,000.00", "     $1,000.00", "         20.00%", "         25.00", "          5.00%"},
            {"     $1,000.00", "     $1,000.00", "         20.00%", "         25.00", "         -5.00%"},
            {"     $1,000.00", "          0.00", "         20.00%", "         25.00", "          0.00%"},
            {"     $1,000.00", "          0.00", "         20.00%", "         25.00", "          5.00%"},
            {"    $30,000.00", "          0.00", "         00.00%", "         25.00", "          5.00%"},
            {"    $30,000.00", "          0.00", "          0.00%", "         25.00", "         -5.00%"},
        }};
        std::vector<ExampleLines> built;
        for (std::size_t e = 0; e < texts.size(); ++e) {
            ExampleLines page = texts[e];
            // The empty string separates text from figures: example 1 becomes 3 + 1 + 5 = 9 lines,
            // example 6, with four lines of text, 10.
            page.emplace_back();
            for (std::size_t i = 0; i < labels.size(); ++i)
                page.push_back(std::string(labels[i]) + values[e][i]);
            built.push_back(std::move(page));
        }
        return built;
    }();
    return pages;
}

}  // namespace

void savingsGrowthCalculator(FinplanState& state) {
    runYearCalculator(state, YearCalculator<SavingsFigures, SavingsRun, SavingsRow, SavingsTotals>{
                                 SavingsFields, 46, introduction(), examplePages(), " Next sample screen. ",
                                 ColumnHeader, 1,
                                 [](std::span<const float> typed) {
                                     // The indexes are unchecked: typed must hold five values in
                                     // the order of SavingsFields.
                                     return SavingsFigures{typed[0], typed[1], typed[2], typed[3], typed[4]};
                                 },
                                 savingsHeading, startSavingsGrowth, nextSavingsRow, savingsRowLine,
                                 savingsTotalLine});
}

double savingsFutureValue(FinplanState& state, const SavingsFigures& figures) {
    const SavingsFutureValue future = computeSavingsFutureValue(figures);
    // The error is raised before the value is handed out; should the handler return, the caller
    // gets the value as computed.
    if (future.error) raiseCalculationError(state);
    return future.value;
}

// Two printouts rather than one, because runYearCalculator sends the figures before the
// computation starts and the columns after it. The list of values must follow SavingsFields, or a
// figure would print beside another's label.
YearTableHeading savingsHeading(const SavingsFigures& figures) {
    return {enteredFiguresPrintout("                           Savings Growth Calculation", SavingsFields,
                                   {figures.startingAmount, figures.annualAmount, figures.growthRate, figures.term,
                                    figures.inflationRate}),
            yearColumnsPrintout(ColumnHeader)};
}

std::string savingsRowLine(const SavingsRow& row) {
    return screenkit::formatPicture(TableRowPicture, {row.year, row.investment, row.growth, row.value});
}

std::string savingsTotalLine(const SavingsTotals& totals) {
    return screenkit::formatPicture(TableTotalPicture, {totals.invested, totals.growth, totals.lastValue});
}

}  // namespace finplan
