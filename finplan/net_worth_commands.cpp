// The statement of net worth of a net worth file, as its printout or as a table.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "finplan/calc/net_worth_file.h"
#include "finplan/calc/net_worth_statement.h"
#include "finplan/command_support.h"
#include "finplan/net_worth_page.h"
#include "finplan/net_worth_statement.h"
#include "screenkit/files/data_files.h"
#include "screenkit/files/disk_file.h"
#include "screenkit/text/cp437.h"

namespace finplan::commands {

namespace {

// Read as the load dialog reads it, with its bound, so that the same files are refused.
NetWorthSheet sheetOf(const std::string& content, const std::string& label) {
    // Checked before parsing, so that content without data gets its own message instead of being
    // called damaged. The label opens each message, because the content alone does not tell where
    // it came from.
    if (screenkit::holdsNoData(content)) throw CommandFailure(label + ": holds no data");
    NetWorthSheet sheet;
    if (!loadNetWorthFile(content, sheet)) throw CommandFailure(label + ": not a net worth file, or damaged");
    return sheet;
}

// Read as the load dialog reads it, with its bound, so that the same files are refused;
// "-" is standard input.
NetWorthSheet readSheet(const CommandArguments& args, const std::string& name) {
    if (name == "-") return sheetOf(args.standardInput(LargestNetWorthFile), "standard input");
    // No path means that no file was found under the name; a path that will not open is reported
    // separately below as unreadable.
    const std::optional<std::filesystem::path> path = screenkit::findNamedDataFile(name, ".BAL");
    if (!path) throw CommandFailure(name + ": no such file");
    screenkit::FileForReading file(*path);
    if (!file.isOpen()) throw CommandFailure(name + ": cannot be read");
    const std::optional<std::string> content = file.readAll(LargestNetWorthFile);
    if (!content) {
        // An empty result from readAll can mean an oversized file or a failed read. The file's
        // size tells the two apart, so the user learns which it was.
        const bool tooLarge = static_cast<std::uint64_t>(file.identity().size) > LargestNetWorthFile;
        throw CommandFailure(name + (tooLarge ? ": larger than a net worth file can be" : ": cannot be read"));
    }
    return sheetOf(*content, name);
}

// Says where the arithmetic failed, in words for the error message. The slot serves both as the
// index into the sheet's list and as the number shown, so slot 3 of the assets gives "asset 3" and
// that category's name in quotes. A fault in the net worth itself has no category to name and
// leaves the switch for the fixed text at the end.
std::string statementErrorPlace(const NetWorthSheet& sheet, const StatementError& error) {
    const auto slot = static_cast<std::size_t>(error.slot);
    switch (error.part) {
        case StatementPart::Assets:
            return "asset " + std::to_string(slot) + " \"" + screenkit::cp437ToUtf8Exactly(sheet.assets[slot].name) +
                   "\"";
        case StatementPart::Liabilities:
            return "liability " + std::to_string(slot) + " \"" +
                   screenkit::cp437ToUtf8Exactly(sheet.liabilities[slot].name) + "\"";
        case StatementPart::NetWorth: break;
    }
    return "the net worth line";
}

std::string statementCsv(const CommandArguments& args, const NetWorthStatement& statement) {
    TableWriter csv{args.tableForm(), {"row", "list", "name", "value"}};
    // Shared by both lists; the name passed in fills the "list" column, so that a category can be
    // told apart from one of the same name in the other list.
    const auto list = [&csv](const StatementList& part, std::string_view name) {
        for (const StatementLine& line : part.lines) {
            csv.text(line.kind == StatementLineKind::SubTotal ? "subtotal" : "category").text(name).text(line.name);
            // As on the screen, a line of value 0 shows no figure: a heading, or an empty sub-total.
            if (line.value != 0) csv.figure(line.value, MoneyPlaces);
            csv.endRow();
        }
        // Unlike the lines above it, a total is written even when it is 0. Its name column is
        // blank because the row stands for the whole list.
        csv.text("total").text(name).blank().figure(part.total, MoneyPlaces).endRow();
    };
    list(statement.assets, "assets");
    list(statement.liabilities, "liabilities");
    // Belongs to neither list, so both the list and name cells are blank, which keeps the figure
    // in the fourth column.
    csv.text("net_worth").blank().blank().figure(statement.netWorth, MoneyPlaces).endRow();
    return csv.finish();
}

}  // namespace

// Needs at least one operand. The error is tested before a form of output is chosen, because the
// printout is meant for statements without one. If both html and csv are set, html wins.
std::string netWorthCommand(const CommandArguments& args) {
    const std::string file = args.operands[0] == "-" ? "standard input" : args.operands[0];
    const NetWorthSheet sheet = readSheet(args, args.operands[0]);
    const NetWorthStatement statement = computeNetWorthStatement(sheet);
    if (statement.error) {
        throw CommandFailure(file + ": arithmetic error (" + screenkit::faultName(statement.error->fault) + ") at " +
                             statementErrorPlace(sheet, *statement.error));
    }
    if (args.html) return netWorthPageHtml(statement, args.operands[0] == "-" ? "standard input" : file);
    if (args.csv) return statementCsv(args, statement);
    return screenkit::commandLineText(netWorthPrintout(statement));
}

}  // namespace finplan::commands
