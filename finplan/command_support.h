// What finplan's commands share, for the command files only (commands.h is the entry
// point): figures read as the entry field reads them, a calculator's table beginning with
// the figures it was computed from, and the messages of a failure. Each command file
// declares its commands here; the command table in commands.cpp lists them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finplan/calc/arithmetic_error.h"
#include "finplan/given_figures.h"
#include "screenkit/cli/command_line.h"
#include "screenkit/text/table_writer.h"

namespace finplan::commands {

using screenkit::CommandArguments;
using screenkit::CommandFailure;
using screenkit::OutputSink;
using screenkit::TableWriter;
using screenkit::UsageError;

// Places of the CSV figures, as the pictures show them.
inline constexpr int MoneyPlaces = 2;
inline constexpr int WholePlaces = 0;   // years and months
inline constexpr int RatePlaces = 2;    // a rate in percent
inline constexpr int GrowthPlaces = 4;  // the compound growth rate

// A figure as finplan's entry field reads it when typed: the same characters (a minus
// sign first included), the same single precision.
float figure(const CommandArguments& args, std::string_view option);
// Years and months: more than 0.
float term(const CommandArguments& args, std::string_view option);
// Amounts are kept widened from the single the field gives.
double amount(const CommandArguments& args, std::string_view option);

// A figure a table was computed from, as the option gave it.
struct Input {
    std::string_view name;  // the option's name
    float figure = 0;
    std::string_view text = {};  // for a choice instead of a figure
};

// A calculator's table: its columns, then "input" and "input_value", and first a row
// "input" for every figure it was computed from, so that the table says what it shows.
TableWriter tableWithInputs(const CommandArguments& args, std::vector<std::string_view> columns,
                            const std::vector<Input>& inputs);

// The figures a page says it was computed from: each input's name and its CSV text.
std::vector<GivenFigure> givenFigures(const std::vector<Input>& inputs);

// The screens show "Error, there must be numbers entered in 1, 2, and 3" instead.
void requireEntries(bool missing, const char* entries);

[[noreturn]] void arithmeticFailure(ArithmeticFault fault, const std::string& where);

// "year 12"; a table's row past what a single counts ends it as it ends the screen's.
std::string rowLabel(const std::string& unit, int row);

// Every row is worked out once before anything is written, so that a failure leaves
// no output; then the rows are worked out again as they are written.
template <typename Run, typename NextRow>
std::optional<ArithmeticError> errorOfRun(Run run, NextRow nextRow) {
    while (nextRow(run)) {
    }
    return run.error;
}

// The commands, by file. A command whose table can run to millions of rows writes
// through `write` as it goes; the others give their output whole.
// calculator_commands.cpp
void savingsCommand(const CommandArguments& args, const OutputSink& write);
void capitalCommand(const CommandArguments& args, const OutputSink& write);
void retirementCommand(const CommandArguments& args, const OutputSink& write);
std::string growthCommand(const CommandArguments& args);
// schedule_commands.cpp
void loanCommand(const CommandArguments& args, const OutputSink& write);
void mortgageCommand(const CommandArguments& args, const OutputSink& write);
std::string compareMortgagesCommand(const CommandArguments& args);
// mortgage_plan_commands.cpp: a mortgage with a frequency, prepayments or renewals
bool wantsMortgagePlan(const CommandArguments& args);
void mortgagePlanCommand(const CommandArguments& args, const OutputSink& write);
// net_worth_commands.cpp
std::string netWorthCommand(const CommandArguments& args);

}  // namespace finplan::commands
