// finplan's commands against its screens: the same typed figures give the printer's
// lines, and the same figures, to the cent, as the scripted screen shows them.
#include "finplan/commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "finplan/build_capital.h"
#include "finplan/compound_growth.h"
#include "finplan/dialect.h"
#include "finplan/loans.h"
#include "finplan/mortgage_comparisons.h"
#include "finplan/net_worth_file.h"
#include "finplan/net_worth_statement.h"
#include "finplan/retirement_income.h"
#include "finplan/savings_growth.h"
#include "screenkit/text/cp437.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/text/number_text.h"
#include "calc/sheet_of.h"
#include "support/command_run.h"
#include "support/page_recorder.h"
#include "support/scripted.h"
#include "support/strict_csv.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using finplan::FinplanState;
using finplan::NetWorthSheet;
using screenkit::ReturnToMainMenu;
using testing_support::figuresIn;
using testing_support::Page;
using testing_support::pick;
using testing_support::trimRight;
using testing_support::typed;

namespace {

using Cli = testing_support::CommandRun;

// The first element of args names the command, and the rest are its options. The tests read the
// result's status as 0 for a finished run, 1 for figures or a file that could not be worked out,
// and 2 for a usage error.
Cli finplanCli(const std::vector<std::string>& args) {
    return testing_support::runCommand(finplan::finplanCommandLine(), args);
}

// Cuts at each "\n" and leaves the "\n" out. Text after the last one is dropped, so output ending
// in a newline gives no extra empty line: "a\n\nb\n" becomes "a", "" and "b". An empty line inside
// the text is kept, since the comparisons with the printer count them.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// One table row: its kind, then its figures as plain decimals.
using Row = std::vector<std::string>;

// The whole number a table row starts with (its year, month or term), if it does.
std::optional<std::string> leadingWhole(const std::string& line) {
    // The space after the digits is part of the match. It keeps out a line starting with a decimal
    // such as "5.5 " or a grouped figure such as "1,000 ", whose first digits are followed by a
    // point or a comma.
    static const std::regex whole(R"(^ *([0-9]+) )");
    std::smatch match;
    if (!std::regex_search(line, match, whole)) return std::nullopt;
    return match[1].str();
}

// Puts the parts in the order the CSV has them: kind, then the year, month, term or list if there
// is one, then the figures. Rows are compared as whole vectors, so one part too many or out of
// place makes them unequal.
Row rowOf(std::string kind, const std::vector<std::string>& figures, std::optional<std::string> first = {}) {
    Row row = {std::move(kind)};
    if (first) row.push_back(*first);
    row.insert(row.end(), figures.begin(), figures.end());
    return row;
}

// The table rows a screen shows on its pages, told apart as the CSV tells them.
using ScreenRows = std::function<std::vector<Row>(const std::vector<Page>&)>;
// The CSV's columns that hold what the screen shows, by a row's kind.
using CsvColumns = std::map<std::string, std::vector<std::size_t>>;

// Yearly tables: rows 10 to 23, a row per year, then the total line.
std::vector<Row> yearTableRows(const std::vector<Page>& pages) {
    std::vector<Row> rows;
    for (const Page& page : pages) {
        for (int r = 10; r <= 23; ++r) {
            // Screen rows count from 1 and a Page from 0, hence r - 1. Headings, rules and empty
            // lines match neither test below and add no row.
            const std::string& line = page[static_cast<std::size_t>(r - 1)];
            if (line.starts_with("    Total")) rows.push_back(rowOf("total", figuresIn(line)));
            else if (const auto year = leadingWhole(line)) rows.push_back(rowOf("year", figuresIn(line), year));
        }
    }
    return rows;
}
// Column 0 is the row's kind. A total has no year, so its field 1 is empty, as in
// "total,,5000.00,0.00,5000.00", and its three amounts are taken from column 2 on.
const CsvColumns YearTableColumns = {{"year", {1, 2, 3, 4}}, {"total", {2, 3, 4}}};

// Schedules: the payment and total interest above, then rows 11 to 24 of each year.
std::vector<Row> scheduleRows(const std::vector<Page>& pages) {
    std::vector<Row> rows;
    if (pages.empty()) return rows;
    // Indexes 4 and 6 are screen rows 5 and 7. The last figure on each line is the result,
    // whatever other figures stand before it. Each line must hold at least one figure, since
    // back() on an empty vector is undefined.
    rows.push_back({"payment", figuresIn(pages[0][4]).back(), figuresIn(pages[0][6]).back()});
    for (const Page& page : pages) {
        for (int r = 11; r <= 24; ++r) {
            const std::string& line = page[static_cast<std::size_t>(r - 1)];
            const std::vector<std::string> figures = figuresIn(line);
            // Both lines start with the same word, so the number of figures tells them apart: a
            // year's sub-total has three, the schedule's closing total has two. ScheduleColumns
            // takes three and two columns for them to match.
            if (line.starts_with("    Total")) rows.push_back(rowOf(figures.size() == 3 ? "subtotal" : "total", figures));
            else if (const auto month = leadingWhole(line)) rows.push_back(rowOf("month", figures, month));
        }
    }
    return rows;
}
// The payment row's two figures have columns of their own, 5 and 6, past those the month rows use.
// The total is read from two columns where a sub-total is read from three.
const CsvColumns ScheduleColumns = {
    {"payment", {5, 6}}, {"month", {1, 2, 3, 4}}, {"subtotal", {2, 3, 4}}, {"total", {2, 3}}};

// Reads the last page, where the finished table stands, in rows 14 to 23. There must be at least
// one page, since back() on an empty vector is undefined.
std::vector<Row> comparisonRows(const std::vector<Page>& pages) {
    std::vector<Row> rows;
    for (int r = 14; r <= 23; ++r) {
        const std::string& line = pages.back()[static_cast<std::size_t>(r - 1)];
        if (const auto years = leadingWhole(line)) rows.push_back(rowOf("mortgage", figuresIn(line), years));
    }
    return rows;
}
const CsvColumns ComparisonColumns = {{"mortgage", {1, 2, 3, 4, 5, 6}}};

// The result is the single line at screen row 18 of the first page. If that line starts with a
// decimal such as 5.5, leadingWhole finds nothing and the row holds just what figuresIn reads.
std::vector<Row> growthRows(const std::vector<Page>& pages) {
    const std::string& line = pages.front()[17];
    return {rowOf("result", figuresIn(line), leadingWhole(line))};
}
const CsvColumns GrowthColumns = {{"result", {1, 2, 3, 4}}};

// The CSV's rows, with the columns the screen shows for each kind; empty fields left out.
std::vector<Row> csvRows(const std::string& bytes, const CsvColumns& columns) {
    const auto csv = testing_support::parseStrictCsv(bytes);
    EXPECT_TRUE(csv.ok()) << csv.error;
    std::vector<Row> rows;
    // Record 0 is the header, so the rows start at 1.
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const auto& record = csv.records[i];
        // The figures the table was computed from, which the screen shows above it.
        if (record[0] == "input") continue;
        Row row = {record[0]};
        // at() throws for a kind the map does not name, so a new kind of CSV row stops the test
        // here until its columns are given.
        for (std::size_t column : columns.at(record[0]))
            if (!record[column].empty()) row.push_back(record[column]);
        rows.push_back(row);
    }
    return rows;
}

// A screen run with the printout on, its pages kept.
struct ScreenRun {
    // The console is declared before the state because members are built in the order of
    // declaration and the state is built from this console.
    testing_support::RecordedConsole t;
    FinplanState state{t.console};
    bool abandoned = false;

    ScreenRun() {
        t.console.setPrintWindow(1, 25);
        state.useTextColors();
    }
    // The screen reads the keys typed here beforehand. A ReturnToMainMenu is how a screen gives up
    // on an arithmetic error, so it is noted in abandoned rather than passed on. Other exceptions
    // are not caught here, so a screen that runs out of keys does not pass for an abandoned one.
    void run(const std::string& keys, const std::function<void(FinplanState&)>& screen) {
        t.backend.type(keys);
        try {
            screen(state);
        } catch (const ReturnToMainMenu&) {
            abandoned = true;
        }
    }
    // The printer's lines in UTF-8, without the empty lines at the end.
    std::vector<std::string> printed() const {
        std::vector<std::string> lines;
        for (const std::string& line : t.backend.printerLines()) lines.push_back(screenkit::cp437ToUtf8(line));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    // Gives rows first to last, both included and counted from 1, with the spaces at the right
    // removed. The page is the one at the last pause if the screen paused at all, because what is
    // shown after it may already have changed; otherwise it is what the console shows at the end.
    std::vector<std::string> shownRows(int first, int last) const {
        std::vector<std::string> rows;
        const Page& page = t.backend.pauses.empty() ? t.backend.shown : t.backend.pauses.back();
        for (int r = first; r <= last; ++r) rows.push_back(trimRight(page[static_cast<std::size_t>(r - 1)]));
        return rows;
    }
};

// The row an arithmetic error names, "at year 12" or "at month 300"; the schedule's
// payment comes before month 1.
int errorRow(const std::string& message) {
    static const std::regex row(R"(at (year|month) ([0-9]+))");
    std::smatch match;
    if (std::regex_search(message, match, row)) return std::stoi(match[2].str());
    // The schedule's payment counts as row 1 because nothing has been printed then: lastPrintedRow
    // gives 0, and the test expects one more than that. A message naming no row gives -1, which
    // can never equal lastPrintedRow plus 1.
    return message.find("at the payment") != std::string::npos ? 1 : -1;
}

// The last table row the printer got: the number it starts with.
int lastPrintedRow(const std::vector<std::string>& printed) {
    // Stays 0 when the error came before the first table row. Later rows replace earlier ones, so
    // a schedule's sub-total lines between the months do not disturb the result.
    int last = 0;
    for (const std::string& line : printed)
        if (const auto number = leadingWhole(line)) last = std::stoi(*number);
    return last;
}

// What the comparison needs to know about one calculator: the command and the screen to run
// against each other, where the screen leaves its text, and how its pages and the CSV are brought
// to the same rows.
struct Calculator {
    std::string command;
    std::function<void(FinplanState&)> screen;
    bool printout;  // the text is the printer's lines; else the screen's rows
    int firstRow = 0, lastRow = 0;  // where a calculator without printout shows its result
    ScreenRows screenRows;
    CsvColumns columns;
};

// Each of these copies its column map, so the maps have to be defined further up: objects in one
// source file are built in the order they are written. They last for the whole program, which lets
// a Case hold a plain pointer to one.
const Calculator Savings{"savings", finplan::savingsGrowthCalculator, true, 0, 0, yearTableRows, YearTableColumns};
const Calculator Capital{"capital", finplan::buildCapitalCalculator, true, 0, 0, yearTableRows, YearTableColumns};
const Calculator Retirement{"retirement", finplan::retirementIncomeCalculator, true, 0, 0, yearTableRows,
                            YearTableColumns};
const Calculator Loan{"loan", finplan::loanPayments, true, 0, 0, scheduleRows, ScheduleColumns};
const Calculator Mortgage{"mortgage", finplan::mortgageMenu, true, 0, 0, scheduleRows, ScheduleColumns};
// There is no printout to compare here, so the command's text is held against rows 11 to 23 of the
// screen. The rows read for the CSV, 14 to 23, lie within them.
const Calculator Comparison{"compare-mortgages", finplan::compareMortgages, false, 11, 23, comparisonRows,
                            ComparisonColumns};
const Calculator Growth{"growth", finplan::annualCompoundGrowth, false, 14, 18, growthRows, GrowthColumns};

// One calculation told twice, as keys and as arguments. The helpers below build both from the same
// list of figures, so the two cannot drift apart.
struct Case {
    std::string label;
    const Calculator* calculator;
    std::string keys;               // for the screen
    std::vector<std::string> args;  // for the command line, without --csv
};

// Enough keys for every pause of the longest table, then "no" to another calculation.
const std::string Pauses(40, '\r');

// Ends each figure with Enter, as the entry fields need: {"1000", "5"} becomes "1000\r5\r".
std::string joined(const std::vector<std::string>& figures) {
    std::string keys;
    for (const std::string& figure : figures) keys += figure + "\r";
    return keys;
}

// Pairs names and figures by position, giving for instance {"savings", "--start", "1000", ...}.
// The loop runs over the names, so there must be at least as many figures as names.
std::vector<std::string> options(const std::string& command, const std::vector<std::string>& names,
                                 const std::vector<std::string>& figures) {
    std::vector<std::string> args = {command};
    for (std::size_t i = 0; i < names.size(); ++i) args.insert(args.end(), {"--" + names[i], figures[i]});
    return args;
}

// The figures are typed in the order of f, so the option names have to stand in the order in which
// the screen asks: here the rate comes before the years. A swapped pair would still run, but on
// different figures for the screen and the command.
Case savings(std::string label, const std::vector<std::string>& f) {
    return {std::move(label), &Savings, "Y\r" + joined(f) + Pauses,
            options("savings", {"start", "annual", "rate", "years", "inflation"}, f)};
}
// The years come before the rate here, the other way round from savings. The opening "Y" is typed
// without an Enter, which savings and retirement do type.
Case capital(std::string label, const std::vector<std::string>& f) {
    return {std::move(label), &Capital, "Y" + joined(f) + Pauses, options("capital", {"capital", "years", "rate"}, f)};
}
// The order is starting amount, rate, withdrawal, years. As with savings, an Enter follows the
// "Y".
Case retirement(std::string label, const std::vector<std::string>& f) {
    return {std::move(label), &Retirement, "Y\r" + joined(f) + Pauses,
            options("retirement", {"start", "rate", "withdraw", "years"}, f)};
}
// The term is in months here, where the mortgage helper's is in years, so the same "36" would mean
// very different schedules.
Case loan(std::string label, const std::vector<std::string>& f) {
    return {std::move(label), &Loan, "Y" + joined(f) + Pauses, options("loan", {"principal", "rate", "months"}, f)};
}
// The same menu screen serves both kinds of mortgage: "3" picks the American entry and "1" the
// Canadian one. On the command line the Canadian schedule is the default and the American one
// needs the extra option, so it is added after the figures.
Case mortgage(std::string label, bool american, const std::vector<std::string>& f) {
    Case c{std::move(label), &Mortgage, (american ? "3Y" : "1Y") + joined(f) + Pauses,
           options("mortgage", {"principal", "rate", "years"}, f)};
    if (american) c.args.push_back("--american");
    return c;
}
// The variable as typed on the screen (1, 2 or 3) and named on the command line.
Case comparison(std::string label, const std::vector<std::string>& f, int variable, const std::string& step) {
    const char* names[] = {"amount", "rate", "years"};
    // The variable has to be 1, 2 or 3, since it is both typed as a digit and used as an index: 2
    // is typed as "2" and becomes names[1], "rate". The step is typed after it, as its own entry.
    Case c{std::move(label), &Comparison, "\r" + joined(f) + std::to_string(variable) + "\r" + step + "\r\r",
           options("compare-mortgages", {"principal", "rate", "years"}, f)};
    c.args.insert(c.args.end(), {"--vary", names[variable - 1], "--step", step});
    return c;
}
// This screen is started with an Enter in place of the "Y" of the printing calculators, and one
// Enter after the figures is enough, as the result is a line and not a table with pauses.
Case growth(std::string label, const std::vector<std::string>& f) {
    return {std::move(label), &Growth, "\r" + joined(f) + "\r", options("growth", {"cost", "value", "years"}, f)};
}

std::vector<Case> cases() {
    std::vector<Case> all = {
        // The worked examples of the screens and of the guide.
        savings("example 1", {"1000", "1000", "20", "25", "0"}),
        savings("example 2", {"1000", "1000", "20", "25", "5"}),
        savings("example 3", {"1000", "1000", "20", "25", "-5"}),
        savings("example 4", {"1000", "0", "20", "25", "0"}),
        savings("example 5", {"1000", "0", "20", "25", "5"}),
        savings("example 6", {"30000", "0", "0", "25", "5"}),
        savings("example 7", {"30000", "0", "0", "25", "-5"}),
        savings("first year saves nothing", {"0", "1000", "10", "12", "0"}),
        savings("a term of 2.5", {"1000", "1000", "10", "2.5", "0"}),
        savings("no term", {"1000", "1000", "10", "0", "0"}),
        savings("growing past the doubles", {"300000000000000000000000000000000000000", "0", "900", "300", "0"}),
        capital("100,000 in 10 years at 10%", {"100000", "10", "10"}),
        capital("50,000 in 5 years at 7.5%", {"50000", "5", "7.5"}),
        capital("a term of 12", {"100000", "12", "10"}),
        capital("singles overflow", {"300000000000000000000000000000000000000", "2", "-50"}),
        retirement("example", {"100000", "20", "15", "25"}),
        retirement("no withdrawal", {"100000", "20", "0", "3"}),
        retirement("withdrawal equal to growth", {"100000", "10", "10", "5"}),
        loan("36 months", {"10000", "12", "36"}),
        loan("30 months", {"10000", "12", "30"}),
        loan("no month", {"10000", "12", "-3"}),
        mortgage("Canadian", false, {"100000", "10", "25"}),
        mortgage("American", true, {"100000", "10", "25"}),
        mortgage("payment past the doubles", false, {"1", "10", "300000000000000000000000000000000000000"}),
        comparison("example 1", {"100000", "10", "25"}, 2, "0.25"),
        comparison("example 2", {"100000", "10", "25"}, 1, "1000"),
        comparison("example 3", {"100000", "10", "16"}, 3, "1"),
        comparison("no step", {"100000", "10", "25"}, 1, "0"),
        comparison("years down", {"100000", "10", "16"}, 3, "-1"),
        growth("mutual fund", {"1000", "2000", "5"}),
        growth("house", {"25000", "200000", "20"}),
        growth("stripped bond", {"500", "1000", "6"}),
        growth("a loss", {"1000", "500", "5"}),
        growth("no change", {"1000", "1000", "5"}),
        growth("five and a half years", {"1000", "2000", "5.5"}),
        growth("opposite signs", {"-1000", "2000", "5"}),
    };
    // A fixed seed gives the same draws on each run, so a failing label such as "random 7" can be
    // run again. Adding, removing or moving a draw changes the cases that come after it.
    std::mt19937 random(20240611);
    for (int i = 0; i < 25; ++i) {
        const std::string n = " " + std::to_string(i);
        // About one case in three has no inflation at all, which an even draw from -8 to 8 would
        // seldom give. It is drawn ahead of the braces below, whose elements are evaluated from
        // left to right.
        const std::string inflation = pick(random, 3) == 0 ? "0" : typed(random, -8, 8, 2);
        // Within what the pictures show whole, so that every figure can be read back.
        all.push_back(savings("random" + n, {typed(random, 0, 9999, 2), typed(random, 0, 1999, 2),
                                              typed(random, -5, 15, 2), typed(random, 0, 40, pick(random, 4) / 3),
                                              inflation}));
        // The rate starts at 1 because the capital command refuses a 0 in its figures.
        all.push_back(capital("random" + n, {typed(random, 1, 999999, 2), typed(random, 1, 40, 0),
                                              typed(random, 1, 20, 2)}));
        all.push_back(retirement("random" + n, {typed(random, 0, 99999, 2), typed(random, -5, 15, 2),
                                                 typed(random, 0, 30, 2), typed(random, 0, 40, 0)}));
        // The division is of whole numbers: a draw of 3 gives 1, and 0, 1 or 2 give 0. The last
        // argument is therefore 1 in about a quarter of the cases, for the savings and growth
        // terms as well.
        all.push_back(loan("random" + n, {typed(random, 100, 99999, 2), typed(random, 1, 25, 2),
                                          typed(random, 1, 120, pick(random, 4) / 3)}));
        // Each figure drawn on its own, in a fixed order: the order of a call's arguments is
        // the compiler's.
        const std::vector<std::string> mortgageFigures = {typed(random, 1000, 499999, 2), typed(random, 1, 20, 2),
                                                          typed(random, 1, 30, 0)};
        const bool american = pick(random, 2) == 0;
        all.push_back(mortgage("random" + n, american, mortgageFigures));
        // Gives 1, 2 or 3, the numbers that comparison() takes.
        const int variable = 1 + pick(random, 3);
        // The range of the step depends on what varies: up to 9999 for the amount, but at most 1
        // either way for the rate and from -1 to 4 for the years. Negative steps are included, so
        // the table also runs downwards.
        const std::string step = variable == 1   ? typed(random, -2000, 9999, 2)
                                 : variable == 2 ? typed(random, -1, 1, 2)
                                                 : typed(random, -1, 4, 1);
        all.push_back(comparison("random" + n,
                                 {typed(random, 10000, 499999, 2), typed(random, 2, 20, 2), typed(random, 6, 30, 0)},
                                 variable, step));
        all.push_back(growth("random" + n, {typed(random, 1000, 99999, 2), typed(random, 1, 999999, 2),
                                             typed(random, 2, 40, pick(random, 4) / 3)}));
    }
    return all;
}

// A picture too narrow for its figure shows "%" and the figure's exponent form.
bool shownWhole(const std::vector<Page>& pages) {
    // The "%" must be followed at once by a digit or a minus sign, as in "%-1.5E+10". A percent
    // sign that follows its number, as in "10% ", is not taken for an overflowing picture.
    static const std::regex overflow(R"(%[-0-9])");
    for (const Page& page : pages)
        for (int r = 10; r <= 24; ++r)
            if (std::regex_search(page[static_cast<std::size_t>(r - 1)], overflow)) return false;
    return true;
}

}  // namespace

// A term (years, months) of 0 or less, which the screens take and the command line refuses.
bool termNotAboveZero(const std::vector<std::string>& args) {
    // An option's value is the argument after it, so the search ends one before the last. An empty
    // optional compares as less than any number, so a term that cannot be read would also count as
    // not above zero. The loan case with "-3" months and the savings case with "0" years are found
    // here.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if ((args[i] == "--years" || args[i] == "--months") && screenkit::figureFromText(args[i + 1], true) <= 0.0f)
            return true;
    return false;
}

TEST(FinplanCommands, EveryCalculatorAgreesWithItsScreenAndPrinter) {
    // Counts the comparisons made to the end, by command. Reading an absent key gives 0, so a
    // calculator that was never compared fails the minimum at the end of the test.
    std::map<std::string, int> compared;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.calculator->command + ", " + c.label);
        std::vector<std::string> args = c.args;
        const Cli text = finplanCli(args);
        args.push_back("--csv");
        const Cli csv = finplanCli(args);
        // The screen accepts such a term, so there is nothing to hold the two against each other
        // for. The case checks the refusal and goes on before a screen is run.
        if (termNotAboveZero(c.args)) {
            EXPECT_EQ(text.status, 2);
            EXPECT_NE(text.err.find("is a term: it must be more than 0"), std::string::npos) << text.err;
            continue;
        }

        auto screen = std::make_unique<ScreenRun>();
        screen->run(c.keys, c.calculator->screen);
        if (screen->abandoned) {
            // The error handler was reached; the command line fails, naming the row after
            // the last one shown.
            EXPECT_EQ(text.status, 1);
            EXPECT_EQ(csv.status, 1);
            // The two outputs are joined so that one check covers both: a failed calculation must
            // not leave part of a table in either form.
            EXPECT_EQ(text.out + csv.out, "");
            EXPECT_TRUE(text.err.starts_with("finplan: arithmetic error (")) << text.err;
            EXPECT_EQ(csv.err, text.err);
            if (c.calculator->printout) {
                // The screen prints rows until the error, so the row named in the message is the
                // one after the last printed: with 11 years printed the message has to say year
                // 12.
                EXPECT_EQ(errorRow(text.err), lastPrintedRow(screen->printed()) + 1) << text.err;
            }
            ++compared["errors"];
            continue;
        }
        ASSERT_EQ(text.status, 0) << text.err;
        ASSERT_EQ(csv.status, 0) << csv.err;
        if (c.calculator->printout) {
            EXPECT_EQ(linesOf(text.out), screen->printed());
        } else {
            // shownRows removes the spaces at the right, so the command's lines are trimmed too
            // before they are compared. The printer's lines above are compared with their spaces.
            std::vector<std::string> lines;
            for (const std::string& line : linesOf(text.out)) lines.push_back(trimRight(line));
            EXPECT_EQ(lines, screen->shownRows(c.calculator->firstRow, c.calculator->lastRow));
        }
        const std::vector<Page> pages = screen->t.pages(10);
        // A figure too wide for its picture cannot be read back from the screen to the cent. The
        // text was already compared above; just the comparison with the CSV is left out, and the
        // case is not counted.
        if (!shownWhole(pages)) continue;
        EXPECT_EQ(csvRows(csv.out, c.calculator->columns), c.calculator->screenRows(pages));
        ++compared[c.calculator->command];
    }
    // Cases may be left out for their term, an error or an overflowing picture. With 25 random
    // cases for each calculator besides the worked ones, 20 leaves room for a few of those but not
    // for a calculator that is mostly skipped.
    for (const char* command : {"savings", "capital", "retirement", "loan", "mortgage", "compare-mortgages", "growth"})
        EXPECT_GE(compared[command], 20) << command;
    // A case that ends in an error leaves the loop early, so without this minimum the test would
    // pass even if no case reached the error branch any more. The worked cases with huge figures
    // and with opposite signs are there to reach it.
    EXPECT_GE(compared["errors"], 4);
}

namespace {

// The statement's lines on its pages: a row per category and sub-total with its list
// and its name as the screen cuts it, each list's total and the net worth.
std::vector<Row> statementScreenRows(const std::vector<Page>& pages) {
    std::vector<Row> rows;
    for (const Page& page : pages) {
        // The list is told by the heading in screen row 4 alone. A category may itself be called
        // "ASSETS", as some random ones are, and must not change the list when it turns up further
        // down.
        const std::string list = page[3].find("LIABILITIES") != std::string::npos ? "liabilities" : "assets";
        for (int r = 6; r <= 24; ++r) {
            const std::string& line = page[static_cast<std::size_t>(r - 1)];
            if (line.find("NET WORTH   =") != std::string::npos) {
                rows.push_back(rowOf("net_worth", figuresIn(line)));
            } else if (line.starts_with("       Total")) {
                rows.push_back(rowOf("total", figuresIn(line), list));
            } else if (!trimRight(line).empty() && line.find("─") == std::string::npos) {
                // The name fills 28 places from index 7, so "Registered Retirement Savings Plan"
                // is read as "Registered Retirement Saving". The figures are then looked for from
                // index 35 on, so that digits in a name are not taken for a value.
                const std::string name = trimRight(line.substr(7, 28));
                Row row = {name == "SUB TOTAL" || name == "Sub Total" ? "subtotal" : "category", list, name};
                // A heading shows no figure and its row ends after the name, just as
                // statementCsvRows adds nothing for an empty value field.
                for (const std::string& figure : figuresIn(line.substr(35))) row.push_back(figure);
                rows.push_back(row);
            }
        }
    }
    return rows;
}

std::vector<Row> statementCsvRows(const std::string& bytes) {
    const auto csv = testing_support::parseStrictCsv(bytes);
    EXPECT_TRUE(csv.ok()) << csv.error;
    EXPECT_EQ(csv.records.front(), (std::vector<std::string>{"row", "list", "name", "value"}));
    std::vector<Row> rows;
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const auto& r = csv.records[i];
        Row row = {r[0]};
        // Leaves out what the screen's rows do not have: the net worth belongs to no list, and a
        // total has a list but no name. So "total,liabilities,,0.00" becomes {"total",
        // "liabilities", "0.00"}.
        if (r[0] != "net_worth") row.push_back(r[1]);
        // The CSV gives the name in full, so it is cut here to the 28 places the screen has.
        // Cutting can leave a space at the end, which is trimmed as on the screen.
        if (r[0] == "category" || r[0] == "subtotal") row.push_back(trimRight(r[2].substr(0, 28)));
        if (!r[3].empty()) row.push_back(r[3]);
        rows.push_back(row);
    }
    return rows;
}

// The printer's lines as the command line prints them: no report header, and one
// empty line where the assets' page was filled.
std::vector<std::string> withoutHeaderAndPageFill(std::vector<std::string> printed) {
    // The header is four lines; min keeps the erase within a shorter printout. This has to come
    // before the search below, since erasing from a vector invalidates the iterators into it.
    printed.erase(printed.begin(), printed.begin() + std::min<std::size_t>(4, printed.size()));
    const auto liabilities = std::find(printed.begin(), printed.end(), "       LIABILITIES");
    auto fill = liabilities;
    while (fill != printed.begin() && (fill - 1)->empty()) --fill;
    // fill stands on the first of the empty lines before the heading, so the difference is their
    // number. Of five, the first four are erased and one stays; a single empty line is left as it
    // is. With no such line the difference is 0 and nothing is erased.
    if (liabilities - fill > 1) printed.erase(fill, liabilities - 1);
    return printed;
}

using Entries = std::vector<finplan::NetWorthEntry>;
using finplan_testing::sheetOf;

Entries randomEntries(std::mt19937& random) {
    static const char* const names[] = {"House",  "Cottage, Lake Joseph",  "Car",     "Chequing Account",
                                        "Boat",   "Registered Retirement Savings Plan", "Mortgage", "Line of Credit",
                                        "ASSETS", "Furniture and Contents", "Gold",    "Taxes Owing"};
    // From 0 to 30 entries, so that empty lists and lists longer than a page both come up.
    Entries entries(static_cast<std::size_t>(pick(random, 31)));
    for (auto& entry : entries) {
        // One entry in eight is a sub-total, in either spelling, and one in eight is a heading;
        // the other six carry a figure. Both special kinds can come first, last or several times
        // in a row.
        const int kind = pick(random, 8);
        if (kind == 0) entry = {pick(random, 2) == 0 ? "SUB TOTAL" : "Sub Total", 5};  // a value it ignores
        else if (kind == 1) entry = {names[pick(random, 12)], 0};                       // a heading
        else entry = {names[pick(random, 12)], screenkit::figureFromText(typed(random, -9999, 299999, 2), true).value()};
    }
    return entries;
}

// The tests write their files and name them to the command without a path, so each needs the
// temporary folder of this fixture.
class FinplanNetWorthCommand : public testing_support::InTempFolder {};

}  // namespace

TEST_F(FinplanNetWorthCommand, TheStatementAgreesWithItsScreenAndPrinter) {
    // Opened in binary so that the loader gets the file's bytes as they are, line ends and any
    // end-of-file byte included.
    std::ifstream in(fs::path(NESTEGG_SOURCE_DATADIR) / "samples" / "SAMPLE.BAL", std::ios::binary);
    NetWorthSheet sample;
    ASSERT_TRUE(finplan::loadNetWorthFile(std::string{std::istreambuf_iterator<char>(in), {}}, sample));
    std::vector<std::pair<std::string, NetWorthSheet>> sheets = {
        {"the worked example",
         sheetOf({{"House", 150000}, {"Car", 12000}, {"SUB TOTAL", 0}, {"Savings", 5000}}, {{"Mortgage", 95000}})},
        {"the sample file", sample},
        {"empty lists", {}},
        {"sub-totals first and twice", sheetOf({{"SUB TOTAL", 0}, {"A", 1}, {"SUB TOTAL", 0}, {"SUB TOTAL", 0}}, {})},
        {"a filled page", sheetOf({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}, {"H", 1}},
                                  {{"Loan", 95000}})},
        {"overflow", sheetOf({{"Gold", 3e38f}, {"SUB TOTAL", 0}, {"Silver", 3e38f}, {"Copper", 1}}, {})},
    };
    std::mt19937 random(1357911);
    for (int i = 0; i < 30; ++i) sheets.emplace_back("random " + std::to_string(i), sheetOf(randomEntries(random), randomEntries(random)));

    for (const auto& [label, sheet] : sheets) {
        SCOPED_TRACE(label);
        // The command and the screen both start from these bytes, not from the sheet itself.
        // Saving rounds the values to 7 digits, so a screen given the original sheet could differ
        // from the command by more than a cent.
        const std::string bytes = finplan::saveNetWorthFile(sheet);
        writeBytes("CASE.BAL", bytes);
        const Cli text = finplanCli({"networth", "CASE.BAL"});
        const Cli csv = finplanCli({"networth", "CASE.BAL", "--csv"});

        auto screen = std::make_unique<ScreenRun>();
        ASSERT_TRUE(finplan::loadNetWorthFile(bytes, screen->state.sheet));
        // The statement is shown directly, without a question about the printout that keys could
        // answer, so it is switched on in the state.
        screen->state.printoutOn = 1;
        screen->run(std::string(20, '\r'), finplan::showNetWorthStatement);
        // Of the named sheets the one with Gold and Silver is meant to come here: 3e38 + 3e38 is
        // 6e38, past the largest single of about 3.4e38. The message names an asset because the
        // overflow is in the assets' list.
        if (screen->abandoned) {
            EXPECT_EQ(text.status, 1);
            EXPECT_TRUE(text.err.starts_with("finplan: CASE.BAL: arithmetic error (overflow) at asset ")) << text.err;
            EXPECT_EQ(csv.err, text.err);
            continue;
        }
        ASSERT_EQ(text.status, 0) << text.err;
        ASSERT_EQ(csv.status, 0) << csv.err;
        EXPECT_EQ(linesOf(text.out), withoutHeaderAndPageFill(screen->printed()));
        EXPECT_EQ(statementCsvRows(csv.out), statementScreenRows(screen->t.pages(6)));
    }
}

TEST_F(FinplanNetWorthCommand, NamesAreWrittenInUtf8AndQuotedWhereTheyHoldACommaOrQuote) {
    // The name is in code page 437, where byte 0x82 is "é"; the output has it in UTF-8. The space
    // after \x82 also ends the escape, which would otherwise take in any hexadecimal digits that
    // follow. The command is given "cafe", so it must find the file by a name in other letter case
    // and without extension.
    writeBytes("CAFE.BAL", finplan::saveNetWorthFile(sheetOf({{"Caf\x82 \"Le Rond\", Paris", 1234567.89f}}, {})));
    const Cli cli = finplanCli({"networth", "cafe", "--csv"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    // The file keeps 7 digits; a quote, which the file cannot hold, is written as an apostrophe.
    EXPECT_EQ(cli.out,
              "row,list,name,value\r\n"
              "category,assets,\"Café 'Le Rond', Paris\",1234568.00\r\n"
              "total,assets,,1234568.00\r\n"
              "total,liabilities,,0.00\r\n"
              "net_worth,,,1234568.00\r\n");
}

// The command line refuses exactly the files the load dialog refuses.
TEST_F(FinplanNetWorthCommand, FilesAreReadByTheLoadDialogsReader) {
    const std::string good = finplan::saveNetWorthFile(sheetOf({{"House", 150000}}, {{"Mortgage", 95000}}));
    std::string largest = good;
    // Index 6 from the opening quote is just before the closing one, so the padding lengthens the
    // name and the file stays well formed. The number of x's is what the good file lacks, which
    // makes the size exactly LargestNetWorthFile; one more x below takes it past the limit.
    largest.insert(largest.find("\"House\"") + 6, finplan::LargestNetWorthFile - good.size(), 'x');
    std::string tooLarge = largest;
    tooLarge.insert(tooLarge.find("\"House") + 6, "x");
    const std::vector<std::pair<const char*, std::string>> files = {
        {"the program's own file", good},
        {"as large as the format holds", largest},
        {"a byte larger", tooLarge},
        {"cut short", good.substr(0, good.size() / 2)},
        {"31 assets", "31" + good.substr(1)},
        {"trailing garbage", good + "junk"},
        {"empty", ""},
        {"the end-of-file byte alone", "\x1a"},
    };
    // The list does not say which files must load. The dialog decides that for each, and the
    // command has to agree, so a change to the shared reader cannot make the two differ unnoticed.
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        writeBytes("CASE.BAL", bytes);
        testing_support::ScriptedConsole t;
        auto state = std::make_unique<FinplanState>(t.console);
        state->menuChoice = 1;
        t.backend.type("CASE\r\r");
        try {
            finplan::loadNetWorthDialog(*state);
        } catch (const ReturnToMainMenu&) {
        }
        // The dialog's outcome is read from the state, since it may leave by returning or by
        // ReturnToMainMenu. The state is new for each file, so a name set by an earlier file
        // cannot be mistaken for this one's.
        const bool loaded = state->currentFileName == "CASE";
        const Cli cli = finplanCli({"networth", "CASE.BAL"});
        EXPECT_EQ(cli.status, loaded ? 0 : 1) << cli.err;
        if (!loaded) {
            EXPECT_TRUE(cli.err.starts_with("finplan: CASE.BAL: ")) << cli.err;
        }
    }
}

// A plain figure on the command line is what the entry field returns for the same keys;
// anything else the field might take (".5", "-", "3.") is a usage error.
TEST(FinplanFigures, TheCommandLineReadsAPlainFigureAsTheEntryFieldDoes) {
    // Some of these test the limits of a single. 16777217 is 2^24 + 1 and rounds to 16777216.
    // Thirty-nine nines are past the largest single. The last figure lies halfway between the
    // largest single and 2^128, where rounding to nearest stops giving a finite number.
    const std::vector<std::string> texts = {"12.5", "0",  ".5", "1.2.3", "-4",  "4-",  "-",   "--4", "-.5",
                                            "-0",   "1e5", " 5", "+5",   "",    "3.", "007", "16777217",
                                            std::string(39, '9'), "-340282356779733661637539395458142568448"};
    for (const std::string& text : texts) {
        SCOPED_TRACE("\"" + text + "\"");
        const std::optional<float> typedFigure = testing_support::entryFieldFigure<FinplanState>(text);
        // The other figures are plain and the term is 1, so the status depends on the text given
        // to --start.
        const Cli cli = finplanCli({"savings", "--start", text, "--annual", "0", "--rate", "0", "--years", "1"});
        if (typedFigure && screenkit::isPlainFigureText(text, true)) {
            EXPECT_EQ(cli.status, 0) << cli.err;
            // The command's output would show the figure in cents at best, so the value is worked
            // out again with the same function and compared in full.
            const auto figure = screenkit::figureFromText(text, finplan::finplanDialect().entryTakesMinus);
            ASSERT_TRUE(figure);
            // The bits are compared because -0 and 0 are equal as floats: for "-0" a lost sign
            // would otherwise pass.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*figure), std::bit_cast<std::uint32_t>(*typedFigure));
        } else {
            EXPECT_EQ(cli.status, 2);
            EXPECT_TRUE(cli.err.starts_with("finplan savings: --start \"" + text + "\" is not a figure")) << cli.err;
        }
    }
}

TEST_F(FinplanNetWorthCommand, StatusesAndMessagesNameWhatWentWrong) {
    writeBytes("GOOD.BAL", finplan::saveNetWorthFile(sheetOf({{"House", 150000}}, {})));
    // The first line announces three assets and just one entry follows.
    writeBytes("CUT.BAL", "3,0\r\n\"A\",\"\",1,0\r\n");
    writeBytes("EMPTY.BAL", "");
    // One byte past the limit and made of spaces, so the message has to come from the size and not
    // from the contents.
    writeBytes("HUGE.BAL", std::string(finplan::LargestNetWorthFile + 1, ' '));
    // The two debts add up to -6e38, beyond a single's range of about 3.4e38 either way, so the
    // sum fails at the second entry. That is why the message names liability 2, "Card".
    writeBytes("DEBTS.BAL", finplan::saveNetWorthFile(sheetOf({}, {{"Loan", -3e38f}, {"Card", -3e38f}})));
    fs::create_directory("FOLDER.BAL");
    // Hides the Case of the calculator tests within this test. An empty outStart means that
    // nothing at all may be written to the output, not that the output is left unchecked.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
        std::string outStart = "";
    };
    const std::string savingsUsage =
        "; usage: finplan savings --start A --annual B --rate R --years N [--inflation F] [--csv | --json]\n";
    // The messages are compared whole, so a change of wording has to be made here too. The two
    // counting cases run past 2^24 = 16777216, where a single can no longer count by ones:
    // 20000000 years directly, and 2000000 years of mortgage as 24000000 months.
    const std::vector<Case> cases = {
        {{"networth", "NOPE.BAL"}, 1, "finplan: NOPE.BAL: no such file\n"},
        {{"networth", "FOLDER.BAL"}, 1, "finplan: FOLDER.BAL: cannot be read\n"},
        {{"networth", "CUT.BAL"}, 1, "finplan: CUT.BAL: not a net worth file, or damaged\n"},
        {{"networth", "EMPTY.BAL"}, 1, "finplan: EMPTY.BAL: holds no data\n"},
        {{"networth", "HUGE.BAL"}, 1, "finplan: HUGE.BAL: larger than a net worth file can be\n"},
        {{"networth", "DEBTS.BAL"}, 1,
         "finplan: DEBTS.BAL: arithmetic error (overflow) at liability 2 \"Card\"\n"},
        // The load dialog's matching of names: any letter case, the extension optional.
        {{"networth", "good"}, 0, "", "                           STATEMENT OF NET WORTH\n"},
        {{"networth"}, 2, "finplan networth: FILE.BAL missing; usage: finplan networth FILE.BAL [--csv | --json]\n"},
        {{"savings", "--start", "1000", "--annual", "0", "--rate", "5"}, 2, "finplan savings: --years N missing" +
                                                                              savingsUsage},
        {{"savings", "--start", "1,000", "--annual", "0", "--rate", "5", "--years", "3"}, 2,
         "finplan savings: --start \"1,000\" is not a figure (digits, at most one point between digits, a minus sign "
         "first, at most about 3.4E+38)" + savingsUsage},
        {{"savings", "--start", "1", "--annual", "0", "--rate", "5", "--years", "3", "--american"}, 2,
         "finplan savings: unknown option --american" + savingsUsage},
        {{"savings", "--start", "1", "--annual", "1", "--rate", "0", "--years", "20000000"}, 1,
         "finplan: arithmetic error (overflow) at year 16777216, one past the last a table counts\n"},
        {{"savings", "--start", "3e38", "--annual", "0", "--rate", "5", "--years", "3"}, 2,
         "finplan savings: --start \"3e38\" is not a figure (digits, at most one point between digits, a minus sign "
         "first, at most about 3.4E+38)" + savingsUsage},
        {{"capital", "--capital", "100000", "--years", "10", "--rate", "0"}, 2,
         "finplan capital: there must be numbers other than 0 in --capital, --years and --rate; usage: finplan "
         "capital --capital C --years N --rate R [--csv | --json]\n"},
        {{"capital", "--capital", "100000", "--years", "10", "--rate", "-100"}, 1,
         "finplan: arithmetic error (division by zero) at year 1\n"},
        {{"loan", "--principal", "0", "--rate", "12", "--months", "36"}, 2,
         "finplan loan: there must be numbers other than 0 in --principal, --rate and --months; usage: finplan loan "
         "--principal P --rate R --months N [--csv | --json]\n"},
        {{"mortgage", "--principal", "100000", "--rate", "10", "--years", "2000000"}, 1,
         "finplan: arithmetic error (overflow) at month 16777216, one past the last a table counts\n"},
        {{"mortgage", "--principal", "100000", "--rate", "-300", "--years", "25"}, 1,
         "finplan: arithmetic error (negative base under a real power) at the payment, before month 1\n"},
        {{"compare-mortgages", "--principal", "1", "--rate", "1", "--years", "1", "--vary", "term", "--step", "1"}, 2,
         "finplan compare-mortgages: --vary \"term\" is none of amount, rate and years; usage: finplan "
         "compare-mortgages --principal P --rate R --years N --vary amount|rate|years --step S [--csv | --json]\n"},
        {{"growth", "--cost", "-1000", "--value", "2000", "--years", "5"}, 1,
         "finplan: arithmetic error (negative base under a real power) at the result line\n"},
        {{"growth", "--help"}, 0, "", "Usage: finplan growth --cost C --value V --years N [--csv | --json]\n"},
        {{"--help"}, 0, "", "Usage: finplan [--help | --version]\n       finplan COMMAND ARGUMENTS...\n"},
        {{"bogus"}, 2,
         "finplan: unknown command \"bogus\"; usage: finplan [--help | --version | COMMAND ...], COMMAND one of "
         "savings, growth, capital, retirement, loan, mortgage, compare-mortgages, networth\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const Cli cli = finplanCli(c.args);
        EXPECT_EQ(cli.status, c.status);
        EXPECT_EQ(cli.err, c.err);
        EXPECT_TRUE(cli.out.starts_with(c.outStart)) << cli.out;
        // starts_with("") is true for any text, so the cases that expect no output need this check
        // of their own. It also holds for the table that fails at year 16777216: its earlier rows
        // must not have been written.
        if (c.outStart.empty()) {
            EXPECT_EQ(cli.out, "");
        }
    }
}

// A long table is written as it is worked out, and comes out as a whole.
TEST(FinplanCommands, ALongTableIsWrittenInPiecesThatMakeTheWhole) {
    const std::vector<std::string> args = {"savings", "--start", "1",     "--annual", "1",
                                           "--rate",  "0",       "--years", "5000",    "--csv"};
    std::string streamed;
    std::size_t pieces = 0;
    std::string err;
    const int status = screenkit::runCommandLine(
        finplan::finplanCommandLine(), args,
        [&](std::string_view piece) {
            // A string_view does not own its text, so each piece is copied into the whole during
            // the call.
            streamed += piece;
            ++pieces;
        },
        err);
    EXPECT_EQ(status, 0) << err;
    // More pieces than years shows that the rows are handed over as they come and not gathered
    // into a few large blocks.
    EXPECT_GT(pieces, 5000u);
    const auto csv = testing_support::parseStrictCsv(streamed);
    ASSERT_TRUE(csv.ok()) << csv.error;
    // The header, five rows ahead of year 1, 5000 years and the total make 5007. Year n is
    // therefore at index n + 5, which puts year 5000 at 5005 and the total at 5006.
    ASSERT_EQ(csv.records.size(), 5007u);
    // With no growth the value is what was paid in: 1 at the start and 1 in each of the 4999 years
    // after the first, 5000.00 together.
    EXPECT_EQ(csv.records[5005], (std::vector<std::string>{"year", "5000", "1.00", "0.00", "5000.00", "", ""}));
    EXPECT_EQ(csv.records[5006], (std::vector<std::string>{"total", "", "5000.00", "0.00", "5000.00", "", ""}));
    // The same arguments run through the helper of the other tests must give the same bytes, so
    // what those tests check holds for the streamed form too.
    EXPECT_EQ(finplanCli(args).out, streamed);
}
