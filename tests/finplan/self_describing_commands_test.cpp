// finplan's tables on the command line: the figures they were computed from, the same
// table as JSON, and the figures and terms the command line refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "finplan/commands.h"
#include "support/command_run.h"
#include "support/strict_csv.h"
#include "support/strict_json.h"

using testing_support::CommandRun;

namespace {

// Runs the command line inside the test and returns its status, output and error text, with no
// standard input given.
CommandRun finplanCli(const std::vector<std::string>& args) {
    return testing_support::runCommand(finplan::finplanCommandLine(), args);
}

// The rows "input" of a CSV, as name and value.
std::vector<std::pair<std::string, std::string>> inputsOf(const std::string& bytes) {
    // EXPECT is used here because ASSERT cannot return from a function that has a result. The
    // early return below then keeps broken output from being indexed.
    const auto csv = testing_support::parseStrictCsv(bytes);
    EXPECT_TRUE(csv.ok()) << csv.error;
    std::vector<std::pair<std::string, std::string>> inputs;
    if (!csv.ok() || csv.records.empty()) return inputs;
    const std::vector<std::string>& header = csv.records.front();
    // The two input columns are the last ones in every table tested here. Counting back from the
    // end finds them whatever number of columns the calculator has of its own.
    EXPECT_EQ(header.end()[-2], "input");
    EXPECT_EQ(header.end()[-1], "input_value");
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const auto& row = csv.records[i];
        // The first cell names the kind of row. Rows of other kinds must leave the input name
        // empty, so a table row cannot pass for a figure that was typed in.
        if (row[0] == "input") inputs.emplace_back(row.end()[-2], row.end()[-1]);
        else EXPECT_EQ(row.end()[-2], "") << "an input row after the table began";
    }
    return inputs;
}

using Inputs = std::vector<std::pair<std::string, std::string>>;

// A command as typed and the input rows its table must hold. The order of the rows counts, since
// the two lists are compared whole.
struct Calculation {
    std::vector<std::string> args;
    Inputs inputs;
};

const std::vector<Calculation>& calculations() {
    // Options left out must still be reported, as with inflation 0 and canadian compounding. The
    // --american switch comes back as a value of compounding. Figures keep the form they were
    // typed in, so 10.1 must return as 10.1 and not with the extra digits of a binary fraction.
    static const std::vector<Calculation> all = {
        {{"savings", "--start", "1000", "--annual", "1000", "--rate", "20", "--years", "5"},
         {{"start", "1000"}, {"annual", "1000"}, {"rate", "20"}, {"years", "5"}, {"inflation", "0"}}},
        {{"savings", "--start", "30000", "--annual", "0", "--rate", "8.5", "--years", "2.5", "--inflation", "-5"},
         {{"start", "30000"}, {"annual", "0"}, {"rate", "8.5"}, {"years", "2.5"}, {"inflation", "-5"}}},
        {{"growth", "--cost", "1000", "--value", "2000", "--years", "7"},
         {{"cost", "1000"}, {"value", "2000"}, {"years", "7"}}},
        {{"capital", "--capital", "100000", "--years", "10", "--rate", "10"},
         {{"capital", "100000"}, {"years", "10"}, {"rate", "10"}}},
        {{"retirement", "--start", "100000", "--rate", "20", "--withdraw", "15", "--years", "25"},
         {{"start", "100000"}, {"rate", "20"}, {"withdraw", "15"}, {"years", "25"}}},
        {{"loan", "--principal", "10000", "--rate", "12", "--months", "30"},
         {{"principal", "10000"}, {"rate", "12"}, {"months", "30"}}},
        {{"mortgage", "--principal", "100000", "--rate", "10.1", "--years", "25", "--american"},
         {{"principal", "100000"}, {"rate", "10.1"}, {"years", "25"}, {"compounding", "american"}}},
        {{"mortgage", "--principal", "100000", "--rate", "10", "--years", "25"},
         {{"principal", "100000"}, {"rate", "10"}, {"years", "25"}, {"compounding", "canadian"}}},
        {{"compare-mortgages", "--principal", "100000", "--rate", "10", "--years", "25", "--vary", "rate", "--step",
          "0.25"},
         {{"principal", "100000"}, {"rate", "10"}, {"years", "25"}, {"vary", "rate"}, {"step", "0.25"}}},
    };
    return all;
}

}  // namespace

// A calculator's CSV says what it was computed from: a row "input" per figure, first.
TEST(FinplanTables, EveryCalculatorsTableHoldsItsInputs) {
    for (const Calculation& c : calculations()) {
        SCOPED_TRACE(c.args[0]);
        // Copied because the shared list is const and the format option has to be added at the
        // end.
        std::vector<std::string> args = c.args;
        args.push_back("--csv");
        const CommandRun csv = finplanCli(args);
        ASSERT_EQ(csv.status, 0) << csv.err;
        EXPECT_EQ(inputsOf(csv.out), c.inputs);
    }
}

// --json gives one strict JSON document with the CSV's rows and figures.
TEST(FinplanTables, JsonHoldsTheRowsAndFiguresOfTheCsv) {
    std::vector<std::vector<std::string>> commands;
    for (const Calculation& c : calculations()) commands.push_back(c.args);
    // The dash makes networth read its sheet from standard input. It joins the calculators here
    // because it has rows to compare, though no list of expected inputs.
    commands.push_back({"networth", "-"});
    std::ifstream in(std::filesystem::path(NESTEGG_SOURCE_DATADIR) / "samples" / "SAMPLE.BAL", std::ios::binary);
    const std::string sheet{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Taken by value, so the format option can be added and then swapped without touching the
    // list.
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(args[0]);
        args.push_back("--csv");
        // The sample sheet is passed to each command, though only networth asks for it on its
        // command line.
        const CommandRun csv = testing_support::runCommand(finplan::finplanCommandLine(), args, sheet);
        // Replaces --csv, so the two runs differ in nothing but the format.
        args.back() = "--json";
        const CommandRun json = testing_support::runCommand(finplan::finplanCommandLine(), args, sheet);
        ASSERT_EQ(json.status, 0) << json.err;
        const auto table = testing_support::parseJsonTable(json.out);
        ASSERT_TRUE(table.ok()) << table.error;
        const auto rows = testing_support::parseStrictCsv(csv.out);
        ASSERT_TRUE(rows.ok()) << rows.error;
        // The first CSV record holds the column names. The rest must match the JSON rows cell by
        // cell as text, so a figure written as 5 in one and 5.00 in the other would fail.
        EXPECT_EQ(table.columns, rows.records.front());
        EXPECT_EQ(table.rows, std::vector<std::vector<std::string>>(rows.records.begin() + 1, rows.records.end()));
        // Every figure is a number: only the row's kind, the list and the names are strings.
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            // Column 0 is skipped because it holds the kind of row, which is text in each of them.
            for (std::size_t k = 1; k < table.columns.size(); ++k) {
                if (table.kinds[r][k] != 's') continue;
                // The value of an input may be text, as in compounding "american" or vary "rate".
                // In any other column but the list and the name, a string means a figure was put
                // in quotes.
                EXPECT_TRUE(table.columns[k] == "input" || table.columns[k] == "input_value" ||
                            table.columns[k] == "list" || table.columns[k] == "name")
                    << table.columns[k] << " of row " << r;
            }
        }
    }
}

// What the command line took as a figure, or as a term, and no longer takes.
TEST(FinplanTables, FiguresAreStrictAndTermsAboveZero) {
    // Shared by the loan cases. The error and the usage form one line, joined by a semicolon and
    // closed by a single line end.
    const std::string loanUsage = "; usage: finplan loan --principal P --rate R --months N [--csv | --json]\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The first three values are not figures at all. The others are good figures refused as terms:
    // -5 and -3 are below zero, and 0 shows that the limit itself is shut out. An amount may be 0,
    // as --annual is in the savings case, which fails only for its years.
    const std::vector<Case> cases = {
        {{"loan", "--principal", "1000", "--rate", "1.2.3", "--months", "12"},
         "finplan loan: --rate \"1.2.3\" is not a figure (digits, at most one point between digits, a minus sign "
         "first, at most about 3.4E+38)" + loanUsage},
        {{"loan", "--principal", "1000", "--rate", ".", "--months", "12"},
         "finplan loan: --rate \".\" is not a figure (digits, at most one point between digits, a minus sign first, "
         "at most about 3.4E+38)" + loanUsage},
        {{"loan", "--principal", "1000", "--rate", "-", "--months", "12"},
         "finplan loan: --rate \"-\" is not a figure (digits, at most one point between digits, a minus sign first, "
         "at most about 3.4E+38)" + loanUsage},
        {{"loan", "--principal", "1000", "--rate", "6", "--months", "-5"},
         "finplan loan: --months \"-5\" is a term: it must be more than 0" + loanUsage},
        {{"savings", "--start", "1000", "--annual", "0", "--rate", "5", "--years", "-3"},
         "finplan savings: --years \"-3\" is a term: it must be more than 0; usage: finplan savings --start A "
         "--annual B --rate R --years N [--inflation F] [--csv | --json]\n"},
        {{"growth", "--cost", "1000", "--value", "2000", "--years", "0"},
         "finplan growth: --years \"0\" is a term: it must be more than 0; usage: finplan growth --cost C --value V "
         "--years N [--csv | --json]\n"},
    };
    for (const Case& c : cases) {
        // Argument 4 is the value of the second option. Together with the last argument it tells
        // the four loan cases apart, as in "loan 1.2.3 12" and "loan 6 -5".
        SCOPED_TRACE(c.args[0] + " " + c.args[4] + " " + c.args.back());
        const CommandRun cli = finplanCli(c.args);
        // A refused command ends with status 2 and writes only to the error stream, so a script
        // that redirects the output does not receive part of a table.
        EXPECT_EQ(cli.status, 2);
        EXPECT_EQ(cli.err, c.err);
        EXPECT_EQ(cli.out, "");
    }
}

// A balance that rounds to zero from below is "0.00" in the CSV, as in the last month
// of this loan, whose balance is a hair below 0.
TEST(FinplanTables, NoNegativeZeroInTheCsv) {
    const CommandRun loan =
        finplanCli({"loan", "--principal", "10000", "--rate", "12", "--months", "14", "--csv"});
    ASSERT_EQ(loan.status, 0) << loan.err;
    // The whole output is searched, so a negative zero in any column or row fails the test.
    EXPECT_EQ(loan.out.find("-0.00"), std::string::npos);
    // Makes sure the last month is there at all, since the check above would also pass on a table
    // that lacked it.
    EXPECT_NE(loan.out.find("month,14,"), std::string::npos);
    // The balance is followed by four empty cells, the last two of them the input columns, and
    // then by the total row. Matching across the line end ties the 0.00 to the last month and not
    // to an earlier row.
    EXPECT_NE(loan.out.find(",0.00,,,,\r\ntotal,14,"), std::string::npos) << loan.out;
}
