/*
 * Runs the calculators from the command line. finplanCommandLine declares each command with its
 * options, help and handler; a handler turns the options into the calculator's figures, has them
 * worked out, and writes either the printout's lines or a table of rows. The yearly tables share
 * writeYearTable and the loan and mortgages share writeSchedule, both of which run the whole
 * calculation once to find an error before writing. The remaining commands build their output as
 * one string and return it. Entries refused for being zero throw UsageError; arithmetic and file
 * failures throw CommandFailure.
 */
#include "finplan/commands.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "finplan/build_capital.h"
#include "finplan/calc/compound_growth.h"
#include "finplan/calc/mortgage_comparisons.h"
#include "finplan/calc/net_worth_statement.h"
#include "finplan/compound_growth.h"
#include "finplan/dialect.h"
#include "finplan/mortgage_comparisons.h"
#include "finplan/mortgage_schedule.h"
#include "finplan/calc/net_worth_file.h"
#include "finplan/net_worth_statement.h"
#include "finplan/retirement_income.h"
#include "finplan/savings_growth.h"
#include "finplan/year_table.h"
#include "screenkit/text/cp437.h"
#include "screenkit/text/csv.h"
#include "screenkit/files/disk_file.h"
#include "screenkit/files/data_files.h"
#include "screenkit/screens/printout.h"

namespace finplan {

namespace {

using screenkit::CommandArguments;
using screenkit::CommandFailure;
using screenkit::CsvWriter;
using screenkit::OutputSink;
using screenkit::UsageError;

// Places of the CSV figures, as the pictures show them.
constexpr int MoneyPlaces = 2;
constexpr int WholePlaces = 0;   // years and months
constexpr int RatePlaces = 2;    // a rate in percent
constexpr int GrowthPlaces = 4;  // the compound growth rate

// A figure as finplan's entry field reads it when typed: the same characters (a minus
// sign first included), the same single precision.
float figure(const CommandArguments& args, std::string_view option) {
    return screenkit::figureArgument(args, option, finplanDialect().entryTakesMinus);
}
// Years and months: more than 0.
float term(const CommandArguments& args, std::string_view option) {
    return screenkit::termArgument(args, option, finplanDialect().entryTakesMinus);
}
// Amounts are kept widened from the single the field gives.
double amount(const CommandArguments& args, std::string_view option) {
    return static_cast<double>(figure(args, option));
}

// A figure a table was computed from, as the option gave it.
struct Input {
    std::string_view name;  // the option's name
    float figure = 0;
    // tableWithInputs tells a choice from a figure by this being non-empty, so a choice must have
    // a name and its figure goes unused.
    std::string_view text = {};  // for a choice instead of a figure
};

// A calculator's table: its columns, then "input" and "input_value", and first a row
// "input" for every figure it was computed from, so that the table says what it shows.
CsvWriter tableWithInputs(const CommandArguments& args, std::vector<std::string_view> columns,
                          const std::vector<Input>& inputs) {
    columns.insert(columns.end(), {"input", "input_value"});
    CsvWriter csv(args.tableForm(), columns);
    for (const Input& input : inputs) {
        csv.text("input").column("input").text(input.name);
        if (input.text.empty()) csv.exactFigure(input.figure);
        else csv.text(input.text);
        csv.endRow();
    }
    // Nothing has been written yet: the header and input rows go out with the caller's first take
    // or finish.
    return csv;
}

// The screens show "Error, there must be numbers entered in 1, 2, and 3" instead.
void requireEntries(bool missing, const char* entries) {
    if (missing) throw UsageError(std::string("there must be numbers other than 0 in ") + entries);
}

// Must not return: the callers go on to write their output straight after the call, with no branch
// around it.
[[noreturn]] void arithmeticFailure(ArithmeticFault fault, const std::string& where) {
    throw CommandFailure("arithmetic error (" + std::string(screenkit::faultName(fault)) + ") at " + where);
}

// "year 12"; a table's row past what a single counts ends it as it ends the screen's.
std::string rowLabel(const std::string& unit, int row) {
    std::string label = unit + " " + std::to_string(row);
    // Tests the row against the limit yearToGive uses, so a year refused for its number alone gets
    // the explanation and an earlier overflow shows just its number.
    if (static_cast<float>(row) >= LastCountableRow) label += ", one past the last a table counts";
    return label;
}

// Every row is worked out once before anything is written, so that a failure leaves
// no output; then the rows are worked out again as they are written.
template <typename Run, typename NextRow>
std::optional<ArithmeticError> errorOfRun(Run run, NextRow nextRow) {
    // run is a copy, so walking it to the end leaves the caller's start ready for the second pass.
    // The rows are dropped as they come, which keeps a long term from filling memory.
    while (nextRow(run)) {
    }
    return run.error;
}

// yearly tables -----------------------------------------------------------------

// A yearly table's rows as its run gives them, in the printout's lines or as CSV.
template <typename Run, typename Row, typename Totals>
struct YearTableForms {
    std::optional<Row> (*nextRow)(Run&);
    std::string (*rowLine)(const Row&);
    std::string (*totalLine)(const Totals&);
    // The CSV's three money columns after the year: their names, a row's and the totals' figures.
    std::array<std::string_view, 3> columns;
    // The three figures must stand in the order of columns; the types cannot catch a swap.
    std::array<double, 3> (*rowFigures)(const Row&);
    std::array<double, 3> (*totalFigures)(const Totals&);
};

// Also ends the row, so the name and year cells must already be written.
void moneyFigures(CsvWriter& csv, const std::array<double, 3>& figures) {
    for (double money : figures) csv.figure(money, MoneyPlaces);
    csv.endRow();
}

// Shared by the yearly calculators, which supply what differs through forms, heading and inputs.
// start is not changed: it is copied for the checking pass and again for the writing pass, and
// since both begin from the same values they give the same rows.
template <typename Run, typename Row, typename Totals>
void writeYearTable(const CommandArguments& args, const OutputSink& write, const Run& start,
                    const YearTableHeading& heading, const YearTableForms<Run, Row, Totals>& forms,
                    const std::vector<Input>& inputs) {
    if (const auto error = errorOfRun(start, forms.nextRow))
        arithmeticFailure(error->fault, rowLabel("year", error->row));
    Run run = start;
    if (args.csv) {
        CsvWriter csv =
            tableWithInputs(args, {"row", "year", forms.columns[0], forms.columns[1], forms.columns[2]}, inputs);
        while (const auto row = forms.nextRow(run)) {
            moneyFigures(csv.text("year").figure(row->year, WholePlaces), forms.rowFigures(*row));
            // Each row is handed over as soon as it is complete, so the output of a long term is
            // not gathered in memory.
            write(csv.take());
        }
        // The totals are complete only now that nextRow has reached its end. A savings term of 0.5
        // has no year, and its total row then holds zeros.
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

// Zero figures are accepted here, since each has a meaning: an annual amount of 0 makes the start
// a lump sum, and with a rate of 0 as well the value simply follows inflation. The term is the
// exception, as term() requires it to be above 0.
void savingsCommand(const CommandArguments& args, const OutputSink& write) {
    // Braces fill SavingsFigures by position: growth rate, term, then inflation rate. All three
    // are singles, so a swapped pair would still compile. --inflation is read only when given.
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
    // The casts back to single lose nothing, because amount() widened both from singles. Inflation
    // is listed even when it was not given, as the 0 that was used.
    writeYearTable(args, write, startSavingsGrowth(figures), savingsHeading(figures), forms,
                   {{"start", static_cast<float>(figures.startingAmount)},
                    {"annual", static_cast<float>(figures.annualAmount)},
                    {"rate", figures.growthRate},
                    {"years", figures.term},
                    {"inflation", figures.inflationRate}});
}

void capitalCommand(const CommandArguments& args, const OutputSink& write) {
    const CapitalFigures figures{amount(args, "capital"), term(args, "years"), figure(args, "rate")};
    // Comes before startBuildCapital, so no run is started from figures with an entry missing.
    requireEntries(isMissingEntry(figures), "--capital, --years and --rate");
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

// With --withdraw 0 the income column stays 0 and the value just grows. A withdrawal share above
// the growth rate makes the value fall: 100000 at 5 percent with 8 withdrawn ends year 1 at 97000.
void retirementCommand(const CommandArguments& args, const OutputSink& write) {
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

// loans and mortgages -----------------------------------------------------------

const char* lineKindName(ScheduleLineKind kind) {
    switch (kind) {
        case ScheduleLineKind::YearTotal: return "subtotal";
        case ScheduleLineKind::ClosingTotal: return "total";
        case ScheduleLineKind::Month: break;
    }
    return "month";
}

// Shared by the loan and both mortgages. entries names the options for the missing-entry message,
// and given holds the rows that say what was entered. The order matters: the missing-entry test
// first, since then there are no terms, then the checking pass, then the output.
void writeSchedule(const CommandArguments& args, const OutputSink& write, ScheduleKind kind,
                   const ScheduleInputs& inputs, const char* entries, const std::vector<Input>& given) {
    const ScheduleRun start = startSchedule(kind, inputs);
    requireEntries(start.summary.missingEntry, entries);
    if (const auto error = errorOfRun(start, nextScheduleLine)) {
        // Row 0 marks a fault in the terms themselves, before a month was worked out, so it gets
        // words in place of a month number.
        arithmeticFailure(error->fault,
                          error->row == 0 ? "the payment, before month 1" : rowLabel("month", error->row));
    }
    ScheduleRun run = start;
    if (args.csv) {
        CsvWriter csv = tableWithInputs(
            args, {"row", "month", "interest", "principal", "balance", "payment", "total_interest"}, given);
        const ScheduleTerms& terms = start.summary.terms;
        // The four blanks stand for month, interest, principal and balance, which puts the two
        // figures under payment and total_interest. The month and total rows stop short of those
        // two columns.
        csv.text("payment").blank().blank().blank().blank();
        csv.figure(terms.payment, MoneyPlaces).figure(terms.totalInterest, MoneyPlaces).endRow();
        write(csv.take());
        // A loan of 18 months gives twelve month rows, a subtotal for month 12, six more month
        // rows and a total for month 18; one of 24 months ends on its second subtotal.
        while (const auto line = nextScheduleLine(run)) {
            // On the two total kinds, month is the last month covered and the figures are sums
            // since month 1, so adding up the whole column would count months more than once.
            csv.text(lineKindName(line->kind)).figure(line->month, WholePlaces);
            csv.figure(line->interest, MoneyPlaces).figure(line->principal, MoneyPlaces);
            // The closing total shows no balance.
            if (line->kind == ScheduleLineKind::ClosingTotal) csv.blank();
            else csv.figure(line->balance, MoneyPlaces);
            csv.endRow();
            write(csv.take());
        }
        write(csv.finish());
        return;
    }
    screenkit::CommandLineTextStream text(write);
    text.add(scheduleHeadingPrintout(start.summary));
    while (const auto line = nextScheduleLine(run)) text.add(scheduleLinePrintout(*line));
}

void loanCommand(const CommandArguments& args, const OutputSink& write) {
    // The term holds months here and years in mortgageCommand; the ScheduleKind passed along tells
    // startSchedule how to read it.
    const ScheduleInputs inputs{amount(args, "principal"), figure(args, "rate"), term(args, "months")};
    writeSchedule(
        args, write, ScheduleKind::Loan, inputs, "--principal, --rate and --months",
        {{"principal", static_cast<float>(inputs.amount)}, {"rate", inputs.annualRate}, {"months", inputs.term}});
}

void mortgageCommand(const CommandArguments& args, const OutputSink& write) {
    const ScheduleInputs inputs{amount(args, "principal"), figure(args, "rate"), term(args, "years")};
    // --american carries no value: its presence alone counts, and without it the Canadian rule of
    // compounding twice a year applies.
    const bool american = args.has("american");
    writeSchedule(args, write, american ? ScheduleKind::AmericanMortgage : ScheduleKind::CanadianMortgage, inputs,
                  "--principal, --rate and --years",
                  {{"principal", static_cast<float>(inputs.amount)},
                   {"rate", inputs.annualRate},
                   {"years", inputs.term},
                   {"compounding", 0, american ? "american" : "canadian"}});
}

// Turns the word after --vary into the number ComparisonInputs takes. The match is exact, so
// "Rate" is refused. The dereference depends on --vary being declared required in
// finplanCommandLine.
std::int16_t comparisonVariable(const CommandArguments& args) {
    const std::string& vary = *args.value("vary");
    if (vary == "amount") return 1;
    if (vary == "rate") return 2;
    if (vary == "years") return 3;
    throw UsageError("--vary \"" + vary + "\" is none of amount, rate and years");
}

// Returns its output whole instead of streaming it, as ten rows are all the table holds. Missing
// entries are tested first, then the error, and the rows are read only after both.
std::string compareMortgagesCommand(const CommandArguments& args) {
    const ComparisonInputs inputs{amount(args, "principal"), figure(args, "rate"), term(args, "years"),
                                  comparisonVariable(args), figure(args, "step")};
    const MortgageComparison comparison = compareMortgageFigures(inputs);
    requireEntries(comparison.missingEntry, "--principal, --rate and --years");
    if (comparison.error)
        arithmeticFailure(comparison.error->fault, "row " + std::to_string(comparison.error->row) + " of the table");
    if (!args.csv) return screenkit::commandLineText(comparisonTable(comparison));
    CsvWriter csv =
        tableWithInputs(args, {"row", "years", "rate", "amount", "payment", "total_interest", "total_payments"},
                        {{"principal", static_cast<float>(inputs.amount)},
                         {"rate", inputs.annualRate},
                         {"years", inputs.years},
                         {"vary", 0, *args.value("vary")},
                         {"step", inputs.increment}});
    for (const ComparisonRow& row : comparison.rows) {
        // years is written without decimals, so a fractional term or step can be read in full only
        // in the input rows, which are not cut to fixed places.
        csv.text("mortgage").figure(row.years, WholePlaces).figure(row.annualRate, RatePlaces);
        csv.figure(row.amount, MoneyPlaces).figure(row.payment, MoneyPlaces);
        csv.figure(row.totalInterest, MoneyPlaces).figure(row.totalPayments, MoneyPlaces).endRow();
    }
    return csv.finish();
}

// compound growth ---------------------------------------------------------------

std::string growthCommand(const CommandArguments& args) {
    const double cost = amount(args, "cost");
    const double value = amount(args, "value");
    const float years = term(args, "years");
    const CompoundGrowth growth = computeCompoundGrowth(cost, value, years);
    // Both tests stand before the first use of growthPercent, so a missing entry or a fault cannot
    // reach the output as a rate.
    requireEntries(growth.missingEntry, "--cost, --value and --years");
    if (growth.fault) arithmeticFailure(*growth.fault, "the result line");
    if (!args.csv) return screenkit::commandLineText(compoundGrowthResult(cost, value, years, growth.growthPercent));
    CsvWriter csv = tableWithInputs(
        args, {"row", "years", "cost", "growth_percent", "value"},
        {{"cost", static_cast<float>(cost)}, {"value", static_cast<float>(value)}, {"years", years}});
    csv.text("result").figure(years, WholePlaces).figure(cost, MoneyPlaces);
    // The rate gets four places where money gets two: 1000 growing to 2000 in 10 years is 7.1773
    // percent.
    csv.figure(growth.growthPercent, GrowthPlaces).figure(value, MoneyPlaces).endRow();
    return csv.finish();
}

// net worth ---------------------------------------------------------------------

// Read as the load dialog reads it, with its bound, so that the same files are refused.
NetWorthSheet sheetOf(const std::string& content, const std::string& label) {
    // Tested before loading, so content without data gets a message of its own and not the one for
    // a damaged file.
    if (screenkit::holdsNoData(content)) throw CommandFailure(label + ": holds no data");
    NetWorthSheet sheet;
    if (!loadNetWorthFile(content, sheet)) throw CommandFailure(label + ": not a net worth file, or damaged");
    return sheet;
}

// Read as the load dialog reads it, with its bound, so that the same files are refused;
// "-" is standard input.
NetWorthSheet readSheet(const CommandArguments& args, const std::string& name) {
    // Taken before the search for a file, so a file that is itself called "-" is not looked for.
    if (name == "-") return sheetOf(args.standardInput(LargestNetWorthFile), "standard input");
    const std::optional<std::filesystem::path> path = screenkit::findNamedDataFile(name, ".BAL");
    if (!path) throw CommandFailure(name + ": no such file");
    screenkit::FileForReading file(*path);
    if (!file.isOpen()) throw CommandFailure(name + ": cannot be read");
    const std::optional<std::string> content = file.readAll(LargestNetWorthFile);
    if (!content) {
        // readAll gives nothing both for a file over the bound and for a failed read; comparing
        // the size with the same bound tells which to report.
        const bool tooLarge = static_cast<std::uint64_t>(file.identity().size) > LargestNetWorthFile;
        throw CommandFailure(name + (tooLarge ? ": larger than a net worth file can be" : ": cannot be read"));
    }
    return sheetOf(*content, name);
}

// Turns an error's position into words, such as asset 3 "CAR". The slot serves as an index without
// adjustment because index 0 of both lists is unused; for the net worth itself it is 0 and is not
// used.
std::string statementErrorPlace(const NetWorthSheet& sheet, const StatementError& error) {
    const auto slot = static_cast<std::size_t>(error.slot);
    switch (error.part) {
        case StatementPart::Assets:
            return "asset " + std::to_string(slot) + " \"" + screenkit::cp437ToUtf8(sheet.assets[slot].name) + "\"";
        case StatementPart::Liabilities:
            return "liability " + std::to_string(slot) + " \"" + screenkit::cp437ToUtf8(sheet.liabilities[slot].name) +
                   "\"";
        case StatementPart::NetWorth: break;
    }
    return "the net worth line";
}

// Builds its writer directly and not through tableWithInputs: the figures come from a file, so
// there are no options to list as input rows.
std::string statementCsv(const CommandArguments& args, const NetWorthStatement& statement) {
    CsvWriter csv{args.tableForm(), {"row", "list", "name", "value"}};
    const auto list = [&csv](const StatementList& part, std::string_view name) {
        for (const StatementLine& line : part.lines) {
            csv.text(line.kind == StatementLineKind::SubTotal ? "subtotal" : "category").text(name).text(line.name);
            // As on the screen, a line of value 0 shows no figure: a heading, or an empty sub-total.
            if (line.value != 0) csv.figure(line.value, MoneyPlaces);
            csv.endRow();
        }
        csv.text("total").text(name).blank().figure(part.total, MoneyPlaces).endRow();
    };
    list(statement.assets, "assets");
    list(statement.liabilities, "liabilities");
    csv.text("net_worth").blank().blank().figure(statement.netWorth, MoneyPlaces).endRow();
    return csv.finish();
}

// Reads, computes and checks for an error before it builds output; a statement with an error holds
// lines up to the fault, and these are not shown.
std::string netWorthCommand(const CommandArguments& args) {
    // For messages alone; readSheet gets the operand as typed and handles "-" itself.
    const std::string file = args.operands[0] == "-" ? "standard input" : args.operands[0];
    const NetWorthSheet sheet = readSheet(args, args.operands[0]);
    const NetWorthStatement statement = computeNetWorthStatement(sheet);
    if (statement.error) {
        throw CommandFailure(file + ": arithmetic error (" + screenkit::faultName(statement.error->fault) + ") at " +
                             statementErrorPlace(sheet, *statement.error));
    }
    if (args.csv) return statementCsv(args, statement);
    return screenkit::commandLineText(netWorthPrintout(statement));
}

// The help line of every calculator: its table says what it was computed from.
constexpr const char* InputsHelp = "--csv and --json begin with a row \"input\" per figure (input, input_value).";

// The help line every table that can run to millions of rows carries.
constexpr const char* LongTermHelp = "Rows are written as they are worked out; a row past 16,777,215 is an overflow.";

}  // namespace

// Builds the list of commands. Each entry gives, in order, the name, operands, options, whether a
// table is optional, a summary, help lines and the handler. A handler that returns its output as a
// string takes the first handler place; one that writes row by row has nullptr there and follows
// it. An option ends with true when it must be given.
screenkit::CommandLineProgram finplanCommandLine() {
    using screenkit::CsvOutput;
    screenkit::CommandLineProgram program{
        "finplan", "finplan, the financial calculator: savings, loans, mortgages and a net worth statement.", {}};
    // --inflation lacks the closing true, which is why savingsCommand asks has() before reading
    // it.
    program.commands.push_back({
        "savings",
        {},
        {{"start", "A", "starting amount invested or lump sum: the first year's investment", true},
         {"annual", "B", "annual amount of savings invested, from the second year on", true},
         {"rate", "R", "annual interest/growth rate in percent", true},
         {"years", "N", "term in years: a row for each year 1, 2, ... not past N", true},
         {"inflation", "F", "annual inflation rate in percent; 0 when not given"}},
        CsvOutput::Optional,
        "Savings growth year by year, in future or in current dollars.",
        {"The lines are those of the printout. An inflation rate above 0 raises the saving",
         "each year (future dollars); for a lump sum (--annual 0) it deflates the value",
         "(current dollars), or grows it when --rate is 0. Below 0 it deflates every",
         "year's value (current dollars). --csv gives a row per year (row \"year\") and",
         "the row \"total\".",
         LongTermHelp, InputsHelp},
        nullptr,
        savingsCommand,
    });
    program.commands.push_back({
        "growth",
        {},
        {{"cost", "C", "cost of the investment", true},
         {"value", "V", "its present or future value", true},
         {"years", "N", "number of years it has been or will be held", true}},
        CsvOutput::Optional,
        "The annual compound growth rate from cost to value.",
        {"The lines are the result as the screen shows it. --csv gives the row \"result\".", InputsHelp},
        growthCommand,
    });
    program.commands.push_back({
        "capital",
        {},
        {{"capital", "C", "amount of capital required", true},
         {"years", "N", "at the end of how many years", true},
         {"rate", "R", "annual interest/growth rate in percent", true}},
        CsvOutput::Optional,
        "The saving at the start of each year that builds the capital.",
        {"The lines are those of the printout. --csv gives a row per year (row \"year\")",
         "and the row \"total\".",
         LongTermHelp, InputsHelp},
        nullptr,
        capitalCommand,
    });
    program.commands.push_back({
        "retirement",
        {},
        {{"start", "A", "value of the investments on retirement", true},
         {"rate", "R", "annual interest/growth rate in percent", true},
         {"withdraw", "W", "income withdrawn each year, in percent of the value the year starts with", true},
         {"years", "N", "term in years", true}},
        CsvOutput::Optional,
        "Retirement income and the value left, year by year.",
        {"The lines are those of the printout. --csv gives a row per year (row \"year\")",
         "and the row \"total\".",
         LongTermHelp, InputsHelp},
        nullptr,
        retirementCommand,
    });
    program.commands.push_back({
        "loan",
        {},
        {{"principal", "P", "principal amount of the loan", true},
         {"rate", "R", "annual rate of interest in percent, compounded monthly", true},
         {"months", "N", "life of the loan in months", true}},
        CsvOutput::Optional,
        "Regular monthly payments on a loan, with the payment schedule.",
        {"The lines are those of the printout. --csv gives the row \"payment\" (the monthly",
         "payment and the total interest), a row per month (row \"month\"), a row \"subtotal\"",
         "after every twelfth month and, after a part year, the row \"total\".",
         LongTermHelp, InputsHelp},
        nullptr,
        loanCommand,
    });
    // The empty value name of american marks an option that stands alone, and it has no closing
    // true because the Canadian kind is the default.
    program.commands.push_back({
        "mortgage",
        {},
        {{"principal", "P", "principal amount of the mortgage", true},
         {"rate", "R", "annual rate of interest in percent", true},
         {"years", "N", "amortized over how many years", true},
         {"american", "", "an American mortgage (compounded monthly) instead of a Canadian one (semi-annually)"}},
        CsvOutput::Optional,
        "A detailed Canadian or American mortgage: payment and monthly schedule.",
        {"The lines are those of the printout; --csv gives the rows of the loan command.", LongTermHelp,
         InputsHelp},
        nullptr,
        mortgageCommand,
    });
    // The value name of vary spells out the words comparisonVariable accepts; the two must change
    // together.
    program.commands.push_back({
        "compare-mortgages",
        {},
        {{"principal", "P", "amount of the mortgage", true},
         {"rate", "R", "annual interest rate in percent", true},
         {"years", "N", "amortization period in years", true},
         {"vary", "amount|rate|years", "the figure that steps from row to row", true},
         {"step", "S", "what is added to it after each row (a minus sign first steps down)", true}},
        CsvOutput::Optional,
        "Ten Canadian mortgages side by side, one figure stepping.",
        {"The lines are the table as the screen shows it. --csv gives a row per mortgage",
         "(row \"mortgage\").", InputsHelp},
        compareMortgagesCommand,
    });
    // The one command with an operand, which netWorthCommand reads as operands[0], and without
    // options. Its help leaves out the line on input rows because statementCsv writes none.
    program.commands.push_back({
        "networth",
        {"FILE.BAL"},
        {},
        CsvOutput::Optional,
        "The statement of net worth of a net worth file.",
        {"The lines are those of the printout, without its header. --csv gives a row per",
         "category (row \"category\", no value for a heading), per sub-total (row",
         "\"subtotal\"), the row \"total\" of each list and the row \"net_worth\".",
         "FILE.BAL \"-\" reads the file from standard input."},
        netWorthCommand,
    });
    return program;
}

}  // namespace finplan
