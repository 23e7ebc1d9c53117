/*
 * Reads option values as numbers, echoes them as CSV rows or page figures, and turns missing
 * entries and failed arithmetic into exceptions. Numbers are read as singles, the dialect deciding
 * whether a minus sign is taken, and amounts are widened only afterwards. Because failures throw,
 * a command needs no check after calling these helpers.
 */
#include "finplan/command_support.h"

#include "finplan/dialect.h"
#include "screenkit/text/number_text.h"

namespace finplan::commands {

float figure(const CommandArguments& args, std::string_view option) {
    return screenkit::figureArgument(args, option, finplanDialect().entryTakesMinus);
}
float term(const CommandArguments& args, std::string_view option) {
    return screenkit::termArgument(args, option, finplanDialect().entryTakesMinus);
}
// The double still carries single precision: 0.1 comes back as about 0.10000000149.
double amount(const CommandArguments& args, std::string_view option) {
    return static_cast<double>(figure(args, option));
}

TableWriter tableWithInputs(const CommandArguments& args, std::vector<std::string_view> columns,
                            const std::vector<Input>& inputs) {
    columns.insert(columns.end(), {"input", "input_value"});
    TableWriter csv(args.tableForm(), columns);
    for (const Input& input : inputs) {
        // Moving to the input column passes over the table's own columns; the name and its value
        // then take the last two.
        csv.text("input").column("input").text(input.name);
        if (input.text.empty()) csv.exactFigure(input.figure);
        else csv.text(input.text);
        csv.endRow();
    }
    return csv;
}

std::vector<GivenFigure> givenFigures(const std::vector<Input>& inputs) {
    std::vector<GivenFigure> given;
    for (const Input& input : inputs)
        given.push_back({"", std::string(input.name),
                         input.text.empty() ? screenkit::shortestFigure(input.figure) : std::string(input.text)});
    return given;
}

void requireEntries(bool missing, const char* entries) {
    if (missing) throw UsageError(std::string("there must be numbers other than 0 in ") + entries);
}

[[noreturn]] void arithmeticFailure(ArithmeticFault fault, const std::string& where) {
    throw CommandFailure("arithmetic error (" + std::string(screenkit::faultName(fault)) + ") at " + where);
}

std::string rowLabel(const std::string& unit, int row) {
    std::string label = unit + " " + std::to_string(row);
    // yearToGive reports a year too large to count past as an overflow at that year, so the label
    // says why the table stopped there.
    if (static_cast<float>(row) >= LastCountableRow) label += ", one past the last a table counts";
    return label;
}

}  // namespace finplan::commands
