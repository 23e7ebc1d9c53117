// The whole of a portfolio file: written out as a table and built from one, and its
// records put in date order.
#include "fundbook/commands.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fundbook/calc/holdings.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/calc/record_sort.h"
#include "fundbook/command_support.h"
#include "screenkit/text/csv.h"
#include "screenkit/text/number_text.h"
#include "screenkit/text/pictures.h"

namespace fundbook {

namespace commands {

namespace {

namespace fs = std::filesystem;

// An import holds a header, 31 entries of the fund table and 1,000 records, with room
// for long names and figures written in full.
constexpr std::size_t LargestImportFile = 4 << 20;

// The columns of an export, which import reads back.
const std::initializer_list<std::string_view> PortfolioColumns = {
    "row", "number", "fund", "type", "date", "price", "shares", "fees", "cash_dividends", "book_cost"};

// One row of an import, its fields by column name.
class ImportRow {
public:
    ImportRow(const screenkit::CsvRow& row, const std::map<std::string, std::size_t, std::less<>>& columns,
              std::string where)
        : row_(row), columns_(columns), where_(std::move(where)) {}

    const std::string& field(std::string_view column) const {
        return row_.fields[columns_.find(column)->second];
    }
    [[noreturn]] void refuse(const std::string& what) const { throw CommandFailure(where_ + ": " + what); }
    std::string text(std::string_view column, bool mayBeEmpty) const {
        const std::string& value = field(column);
        const std::optional<std::string> text = entryText(value);
        if (!text || (!mayBeEmpty && text->empty()))
            refuse(std::string(column) + " \"" + value + "\" is not a text the file can hold" +
                   (mayBeEmpty ? "" : " (empty)") + " (printable, no double quote, at most 255 characters)");
        return *text;
    }
    float figure(std::string_view column) const {
        const std::string& value = field(column);
        if (value.empty()) return 0;
        const std::optional<float> figure = screenkit::exactFigureFromText(value);
        if (!figure)
            refuse(std::string(column) + " \"" + value +
                   "\" is not a figure (digits, at most one point between digits, a minus sign first)");
        return *figure;
    }
    bool empty(std::string_view column) const { return field(column).empty(); }

private:
    const screenkit::CsvRow& row_;
    const std::map<std::string, std::size_t, std::less<>>& columns_;
    std::string where_;
};

}  // namespace

}  // namespace commands

using commands::allDigits;
using commands::CommandFailure;
using commands::fundMatching;
using commands::ImportRow;
using commands::PortfolioColumns;
using screenkit::TableWriter;

std::string exportedPortfolio(const Portfolio& portfolio, screenkit::TableForm form) {
    TableWriter csv{form, PortfolioColumns};
    const FundEntry& all = portfolio.fund(AllRecordsFund);
    csv.text("all_records").text(all.numberText).text(all.name).endRow();
    for (int k = 1; k <= portfolio.funds(); ++k) csv.text("fund").figure(k, 0).text(portfolio.fund(k).name).endRow();
    for (int d = 1; d <= portfolio.recordsHeld(); ++d) {
        const TransactionRecord& r = portfolio.record(d);
        const int fund = static_cast<int>(r.fundNumber + 0.5f);
        csv.text("record").figure(fund, 0).text(portfolio.fund(fund).name).text(r.typeCode).text(r.dateText);
        csv.exactFigure(r.pricePerShare).exactFigure(r.shares).exactFigure(r.fees).exactFigure(r.cashDividends);
        csv.exactFigure(r.bookCost).endRow();
    }
    return csv.finish();
}

std::unique_ptr<Portfolio> importedPortfolio(std::string_view bytes, const std::string& label) {
    const screenkit::CsvReading csv = screenkit::readCsv(bytes);
    if (csv.badLine != 0) throw CommandFailure(label + ": line " + std::to_string(csv.badLine) + " is not CSV");
    if (csv.rows.empty()) throw CommandFailure(label + ": no header row");
    std::map<std::string, std::size_t, std::less<>> columns;
    const screenkit::CsvRow& header = csv.rows.front();
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string& name = header.fields[i];
        if (std::find(PortfolioColumns.begin(), PortfolioColumns.end(), name) == PortfolioColumns.end())
            throw CommandFailure(label + ": line " + std::to_string(header.line) + ": unknown column \"" + name + "\"");
        if (!columns.emplace(name, i).second)
            throw CommandFailure(label + ": line " + std::to_string(header.line) + ": column \"" + name + "\" twice");
    }
    for (std::string_view name : PortfolioColumns)
        if (!columns.contains(name))
            throw CommandFailure(label + ": line " + std::to_string(header.line) + ": column \"" + std::string(name) +
                                 "\" missing");

    auto portfolio = std::make_unique<Portfolio>();
    // Funds first, wherever their rows stand, so that a record can name a fund listed after it.
    std::vector<ImportRow> records;
    bool allRecordsGiven = false;
    for (std::size_t i = 1; i < csv.rows.size(); ++i) {
        const screenkit::CsvRow& line = csv.rows[i];
        const ImportRow row(line, columns, label + ": line " + std::to_string(line.line));
        if (line.fields.size() != header.fields.size())
            row.refuse(std::to_string(line.fields.size()) + " fields where the header has " +
                       std::to_string(header.fields.size()));
        const std::string& kind = row.field("row");
        if (kind == "record") {
            if (records.size() == static_cast<std::size_t>(MaxRecords))
                row.refuse("more than 1,000 records, the most a portfolio holds");
            records.push_back(row);
        } else if (kind == "fund") {
            if (portfolio->funds() == MaxFunds) row.refuse("more than 30 funds, the most a portfolio holds");
            const std::string expected = std::to_string(portfolio->funds() + 1);
            if (!row.empty("number") && row.field("number") != expected)
                row.refuse("fund number \"" + row.field("number") + "\" where the funds so far make it " + expected);
            portfolio->fundCount += 1;
            portfolio->fund(portfolio->funds()) = {row.text("fund", false),
                                                   screenkit::numberToText(static_cast<float>(portfolio->funds()))};
        } else if (kind == "all_records") {
            if (std::exchange(allRecordsGiven, true)) row.refuse("a second row \"all_records\"");
            portfolio->fund(AllRecordsFund) = {row.text("fund", true), row.text("number", true)};
        } else {
            row.refuse("row \"" + kind + "\" is none of all_records, fund and record");
        }
    }
    for (const ImportRow& row : records) {
        const std::string& named = row.empty("number") ? row.field("fund") : row.field("number");
        const int fund = fundMatching(*portfolio, named);
        if (fund <= 0 || (!row.empty("number") && !allDigits(named)))
            row.refuse("no fund numbered or named \"" + named + "\"" + (fund < 0 ? " alone" : ""));
        RecordBuffer buffer;
        buffer.typeCode = row.field("type");
        if (buffer.typeCode != "B" && buffer.typeCode != "S" && buffer.typeCode != "D" && buffer.typeCode != "F")
            row.refuse("type \"" + buffer.typeCode + "\" is none of B, S, D and F");
        buffer.dateText = row.text("date", true);
        buffer.pricePerShare = row.figure("price");
        buffer.shares = row.figure("shares");
        buffer.fees = row.figure("fees");
        buffer.cashDividends = row.figure("cash_dividends");
        // A record without its book cost gets the editor's, its sale shares taken as written (negative).
        buffer.bookCost = row.empty("book_cost") ? recordCost(buffer) : row.figure("book_cost");
        if (!std::isfinite(buffer.bookCost)) row.refuse("its book cost overflows single precision");
        portfolio->recordBuffer = buffer;
        portfolio->currentFund = static_cast<float>(fund);
        appendRecord(*portfolio);
    }
    portfolio->recordBuffer = {};
    portfolio->currentFund = 0;
    portfolio->currentRecord = 0;
    return portfolio;
}

namespace commands {

std::string exportCommand(const CommandArguments& args) {
    return exportedPortfolio(*readPortfolio(args, args.operands[0]), args.tableForm());
}

std::string importCommand(const CommandArguments& args) {
    const fs::path target = portfolioPath(args.operands[0]);
    const std::string file = target.string();
    const std::string& source = args.operands[1];
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec)) && !args.has("replace"))
        throw CommandFailure(file + ": exists; --replace replaces it");
    auto imported = importedPortfolio(readFile(args, source, ".CSV", LargestImportFile), fileLabel(source));
    try {
        return updatePortfolio(args, target, [&](std::unique_ptr<Portfolio>& portfolio) {
            if (portfolio && !args.has("replace")) throw CommandFailure(file + ": exists; --replace replaces it");
            portfolio = std::move(imported);
            return file + ": " + std::to_string(portfolio->funds()) + " funds, " +
                   std::to_string(portfolio->recordsHeld()) + " records\n";
        });
    } catch (const NotAPortfolio& refused) {
        // Only a portfolio is replaced: a net worth file or a text by the same name stays.
        throw CommandFailure(std::string(refused.what()) + "; --replace replaces only a portfolio file");
    }
}

std::string sortCommand(const CommandArguments& args) {
    const fs::path target = portfolioPath(args.operands[0]);
    const std::string file = target.string();
    return updatePortfolio(args, target, [&](std::unique_ptr<Portfolio>& portfolio) {
        if (!portfolio) throw CommandFailure(args.operands[0] + ": no such file");
        sortRecordTable(*portfolio);
        return file + ": " + std::to_string(portfolio->recordsHeld()) + " records in date order\n";
    });
}

}  // namespace commands

}  // namespace fundbook
