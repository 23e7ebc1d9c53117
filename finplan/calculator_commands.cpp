// The calculators on the command line: the yearly tables of savings, capital and
// retirement, written as their rows are worked out, and the compound growth rate.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "finplan/build_capital.h"
#include "finplan/calc/compound_growth.h"
#include "finplan/command_support.h"
#include "finplan/compound_growth.h"
#include "finplan/retirement_income.h"
#include "finplan/savings_growth.h"
#include "finplan/year_table.h"
#include "finplan/year_table_page.h"
#include "screenkit/text/svg_chart.h"
#include "screenkit/screens/printout.h"

namespace finplan::commands {

// yearly tables -----------------------------------------------------------------

namespace {

// A yearly table's rows as its run gives them, in the printout's lines or as CSV.
template <typename Run, typename Row, typename Totals>
struct YearTableForms {
    // Plain function pointers, so a lambda that captures nothing can fill them. nextRow advances
    // the run it is given, so a second pass over the rows needs its own copy.
    std::optional<Row> (*nextRow)(Run&);
    std::string (*rowLine)(const Row&);
    std::string (*totalLine)(const Totals&);
    // The CSV's three money columns after the year: their names, a row's and the totals' figures.
    std::array<std::string_view, 3> columns;
    std::array<double, 3> (*rowFigures)(const Row&);
    std::array<double, 3> (*totalFigures)(const Totals&);
};

// Expects the cells before the money columns to be filled already, then writes the three figures
// in order and closes the row. Year rows and the total row both end here, which keeps them lined
// up.
void moneyFigures(TableWriter& csv, const std::array<double, 3>& figures) {
    for (double money : figures) csv.figure(money, MoneyPlaces);
    csv.endRow();
}

// The page of a yearly table: a first run counts the years, a second keeps those the
// page shows, so that a term of millions of years is never held.
template <typename Run, typename Row, typename Totals>
std::string yearTablePage(const Run& start, const YearTableHeading& heading,
                          const YearTableForms<Run, Row, Totals>& forms, const std::vector<Input>& inputs) {
    std::size_t years = 0;
    // Counting works on a copy, which leaves start at its first year for the pass that keeps rows.
    // The row stride below depends on this count, so it has to come first.
    for (Run count = start; forms.nextRow(count);) ++years;
    YearTablePage page{printoutTitle(heading.figures), givenFigures(inputs), printoutHeadings(heading.columns),
                       forms.columns, {}, screenkit::rowStride(years), {}};
    labelGivenFigures(page.given, printoutLabels(heading.figures));
    // A heading the printout leaves blank falls back on the CSV's column name.
    for (std::size_t c = 0; c < 3; ++c)
        if (page.headings[c].empty()) page.headings[c] = std::string(forms.columns[c]);
    Run run = start;
    // k counts from 1 and moves on for skipped rows too, so rowShown gets each row's true place
    // among the years. The loop has to run to the end even when few rows are kept, because the
    // totals are read from the run afterwards.
    for (std::size_t k = 1; const auto row = forms.nextRow(run); ++k)
        if (screenkit::rowShown(k, years, page.yearsPerRow))
            page.rows.push_back({static_cast<long>(row->year), forms.rowFigures(*row)});
    page.totals = forms.totalFigures(run.totals);
    return yearTablePageHtml(page);
}

// Writes one yearly table in the form the arguments ask for: the page, CSV or, with neither, the
// printout's lines. The page wins when both flags are set. start is never advanced; the error
// check and the output each begin from it afresh.
template <typename Run, typename Row, typename Totals>
void writeYearTable(const CommandArguments& args, const OutputSink& write, const Run& start,
                    const YearTableHeading& heading, const YearTableForms<Run, Row, Totals>& forms,
                    const std::vector<Input>& inputs) {
    // The error is looked for before the first write, and arithmeticFailure throws, so a table
    // that fails in, say, year 12 gives a message naming "year 12" and no rows at all.
    if (const auto error = errorOfRun(start, forms.nextRow))
        arithmeticFailure(error->fault, rowLabel("year", error->row));
    Run run = start;
    if (args.html) {
        write(yearTablePage(start, heading, forms, inputs));
        return;
    }
    if (args.csv) {
        TableWriter csv =
            tableWithInputs(args, {"row", "year", forms.columns[0], forms.columns[1], forms.columns[2]}, inputs);
        while (const auto row = forms.nextRow(run)) {
            moneyFigures(csv.text("year").figure(row->year, WholePlaces), forms.rowFigures(*row));
            write(csv.take());
        }
        // The blank stands in the year column, so that the totals fall under the same money
        // columns as the rows. run.totals is read only now that the loop has used up the run.
        moneyFigures(csv.text("total").blank(), forms.totalFigures(run.totals));
        write(csv.finish());
        return;
    }
    screenkit::CommandLineTextStream text(write);
    text.add(heading.figures);
    text.add(heading.columns);
    while (const auto row = forms.nextRow(run)) text.add({{forms.rowLine(*row)}});
    text.add(yearTotalPrintout(forms.totalLine(run.totals)));
}

}  // namespace

void savingsCommand(const CommandArguments& args, const OutputSink& write) {
    // The values are positional and must follow the member order of SavingsFigures, where the term
    // comes before inflation. Without an inflation option that rate is 0.
    const SavingsFigures figures{amount(args, "start"), amount(args, "annual"), figure(args, "rate"),
                                 term(args, "years"), args.has("inflation") ? figure(args, "inflation") : 0.0f};
    const YearTableForms<SavingsRun, SavingsRow, SavingsTotals> forms{
        nextSavingsRow,
        savingsRowLine,
        savingsTotalLine,
        {"investment", "growth", "value"},
        [](const SavingsRow& row) { return std::array{row.investment, row.growth, row.value}; },
        [](const SavingsTotals& totals) { return std::array{totals.invested, totals.growth, totals.lastValue}; },
    };
    // Casting an amount back to single loses nothing, since amount() widened it from one; the
    // echoed figure is the one the table was started from.
    writeYearTable(args, write, startSavingsGrowth(figures), savingsHeading(figures), forms,
                   {{"start", static_cast<float>(figures.startingAmount)},
                    {"annual", static_cast<float>(figures.annualAmount)},
                    {"rate", figures.growthRate},
                    {"years", figures.term},
                    {"inflation", figures.inflationRate}});
}

void capitalCommand(const CommandArguments& args, const OutputSink& write) {
    const CapitalFigures figures{amount(args, "capital"), term(args, "years"), figure(args, "rate")};
    // Checked before the run is started: a missing entry throws, and nothing is written.
    requireEntries(isMissingEntry(figures), "--capital, --years and --rate");
    // The lambdas spell out the array type because deducing it would need all three members to be
    // exactly double.
    const YearTableForms<CapitalRun, CapitalRow, CapitalTotals> forms{
        nextCapitalRow,
        capitalRowLine,
        capitalTotalLine,
        {"saving", "interest", "value"},
        [](const CapitalRow& row) { return std::array<double, 3>{row.exactSaving, row.interest, row.value}; },
        [](const CapitalTotals& totals) { return std::array<double, 3>{totals.saved, totals.interest, totals.value}; },
    };
    writeYearTable(
        args, write, startBuildCapital(figures), capitalHeading(figures), forms,
        {{"capital", static_cast<float>(figures.capital)}, {"years", figures.years}, {"rate", figures.rate}});
}

void retirementCommand(const CommandArguments& args, const OutputSink& write) {
    // Positional again, growth rate before withdrawal rate. Both are singles, so swapping them
    // would compile and quietly give another table.
    const RetirementFigures figures{amount(args, "start"), figure(args, "rate"), figure(args, "withdraw"),
                                    term(args, "years")};
    const YearTableForms<RetirementRun, RetirementRow, RetirementTotals> forms{
        nextRetirementRow,
        retirementRowLine,
        retirementTotalLine,
        {"interest", "income", "value"},
        [](const RetirementRow& row) { return std::array{row.interest, row.income, row.value}; },
        [](const RetirementTotals& totals) { return std::array{totals.interest, totals.income, totals.lastValue}; },
    };
    writeYearTable(args, write, startRetirementIncome(figures), retirementHeading(figures), forms,
                   {{"start", static_cast<float>(figures.startingValue)},
                    {"rate", figures.growthRate},
                    {"withdraw", figures.withdrawalRate},
                    {"years", figures.term}});
}

// compound growth ---------------------------------------------------------------

std::string growthCommand(const CommandArguments& args) {
    const double cost = amount(args, "cost");
    const double value = amount(args, "value");
    const float years = term(args, "years");
    // Worked out before the entries are checked, so the percentage must not be used until the
    // missing-entry and fault tests below have passed; each of them throws.
    const CompoundGrowth growth = computeCompoundGrowth(cost, value, years);
    requireEntries(growth.missingEntry, "--cost, --value and --years");
    if (growth.fault) arithmeticFailure(*growth.fault, "the result line");
    const std::vector<Input> given{
        {"cost", static_cast<float>(cost)}, {"value", static_cast<float>(value)}, {"years", years}};
    if (args.html) {
        std::vector<GivenFigure> figures = givenFigures(given);
        labelGivenFigures(figures, {"Initial Cost", "Current/Future Value", "# of Years"});
        return growthPageHtml({figures, years, cost, growth.growthPercent, value});
    }
    if (!args.csv) return screenkit::commandLineText(compoundGrowthResult(cost, value, years, growth.growthPercent));
    TableWriter csv = tableWithInputs(args, {"row", "years", "cost", "growth_percent", "value"}, given);
    // The cells follow the column order named above, with the percentage between cost and value
    // and given its own number of places.
    csv.text("result").figure(years, WholePlaces).figure(cost, MoneyPlaces);
    csv.figure(growth.growthPercent, GrowthPlaces).figure(value, MoneyPlaces).endRow();
    return csv.finish();
}

}  // namespace finplan::commands
