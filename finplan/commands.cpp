/*
 * Builds the description of finplan's command line as one value: the program's name and, for each
 * command, its options, its help and the function that runs it. finplanCommandLine appends the
 * commands one after another, then a last pass over the list marks those that also give an HTML
 * page. Nothing is parsed or computed here: main hands the value to screenkit::handleCommandLine,
 * and the full-screen program starts only when that returns no status. The option names are plain
 * strings which the command functions look up again, so a name changed here must be changed there
 * too.
 */
#include "finplan/commands.h"

#include "finplan/command_support.h"

// The command table: each command's words, options and help, in the order --help lists
// them. The commands themselves are in calculator_commands.cpp, schedule_commands.cpp and
// net_worth_commands.cpp.
namespace finplan {

namespace {

// The help line of every calculator: its table says what it was computed from.
constexpr const char* InputsHelp = "--csv and --json begin with a row \"input\" per figure (input, input_value).";

// The help line every table that can run to millions of rows carries.
constexpr const char* LongTermHelp = "Rows are written as they are worked out; a row past 16,777,215 is an overflow.";

}  // namespace

screenkit::CommandLineProgram finplanCommandLine() {
    using screenkit::CsvOutput;
    screenkit::CommandLineProgram program{
        "finplan", "finplan, the financial calculator: savings, loans, mortgages and a net worth statement.", {}};
    // The fields go by position: the name, the words given without an option, the options, the CSV
    // choice, a summary, the help lines, then two places for the handler. The first takes a
    // function that returns its whole output, the second one that writes through a sink; nullptr
    // skips the first. In an option, the closing `true` makes it required, which is why the
    // inflation rate has none.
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
        commands::savingsCommand,
    });
    // The result is a single row, so the handler returns its text and sits in the first place,
    // with the second left out.
    program.commands.push_back({
        "growth",
        {},
        {{"cost", "C", "cost of the investment", true},
         {"value", "V", "its present or future value", true},
         {"years", "N", "number of years it has been or will be held", true}},
        CsvOutput::Optional,
        "The annual compound growth rate from cost to value.",
        {"The lines are the result as the screen shows it. --csv gives the row \"result\".", InputsHelp},
        commands::growthCommand,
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
        commands::capitalCommand,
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
        commands::retirementCommand,
    });
    // By these help lines a loan of 30 months gives 30 rows "month", sub-totals after months 12
    // and 24, and a "total" for the six months left; one of 24 months ends on its sub-total and
    // has no "total".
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
        commands::loanCommand,
    });
    // Only the first three options are required, so the plain mortgage needs nothing else.
    // "american" has no value name because it is a flag whose presence alone counts. "term" and
    // "renew-rate" end in `false, true`: not required, but may be repeated. They pair up in the
    // order given: --term 5 --renew-rate 6 --term 3 --renew-rate 7 renews at 6 percent after 5
    // years and at 7 percent after 8.
    program.commands.push_back({
        "mortgage",
        {},
        {{"principal", "P", "principal amount of the mortgage", true},
         {"rate", "R", "annual rate of interest in percent", true},
         {"years", "N", "amortized over how many years", true},
         {"american", "", "an American mortgage (compounded monthly) instead of a Canadian one (semi-annually)"},
         {"frequency", "F",
          "monthly, semi-monthly, bi-weekly, weekly, accelerated-bi-weekly or accelerated-weekly"},
         {"start", "YYYY-MM-DD", "the first payment's date: every payment gets its date"},
         {"lump-sum", "AMOUNT", "a prepayment once a year, never more than the balance"},
         {"lump-month", "M", "the lump sum with the first payment in month M (1 to 12) of each year"},
         {"increase", "PERCENT", "the regular payment raised by this much from the first year"},
         {"term", "YEARS", "a term at the rate in force, after which the mortgage is renewed", false, true},
         {"renew-rate", "RATE", "the rate of the renewal after the --term before it", false, true}},
        CsvOutput::Optional,
        "A detailed Canadian or American mortgage: payment and monthly schedule.",
        {"The lines are those of the printout; --csv gives the rows of the loan command.",
         "With --frequency other than monthly, --start, --lump-sum, --increase or --term,",
         "the schedule goes by payment, with sub-totals by year, and ends with the plain",
         "monthly mortgage beside it: the interest and the time saved. Its regular payment",
         "is rounded to the cent and the last payment is what is left. --csv gives the",
         "rows \"payment\", \"period\", \"renewal\", \"subtotal\", \"schedule\",",
         "\"plain_monthly\" and \"saved\".",
         LongTermHelp, InputsHelp},
        nullptr,
        commands::mortgageCommand,
    });
    // The loop at the end picks this command out by its name. If the name changes here and not
    // there, the command is marked as giving an HTML page.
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
        commands::compareMortgagesCommand,
    });
    // The one command that takes a word instead of options. Its data comes from a file and not
    // from typed figures, so InputsHelp is left out of its help.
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
        commands::netWorthCommand,
    });
    // Each of these also gives its report as an HTML page with its charts.
    for (screenkit::CommandSpec& command : program.commands)
        if (command.name != "compare-mortgages") command.html = true;
    // The loop has to stay behind the last push_back: a command appended after it would miss its
    // html mark.
    return program;
}

}  // namespace finplan
