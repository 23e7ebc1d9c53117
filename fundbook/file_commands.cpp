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

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/holdings.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/calc/record_sort.h"
#include "fundbook/command_support.h"
#include "fundbook/fund_names.h"
#include "screenkit/text/csv.h"
#include "screenkit/text/data_file_text.h"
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

float asTheFileHolds(float value) {
    return static_cast<float>(screenkit::textToNumber(screenkit::fileNumberText(value)));
}

// One row of an import, its fields by column name.
class ImportRow {
public:
    ImportRow(const screenkit::CsvRow& row, const std::map<std::string, std::size_t, std::less<>>& columns,
              const std::string& label)
        : row_(row), columns_(columns), where_(label + ": line " + std::to_string(row.line)) {}

    const std::string& field(std::string_view column) const {
        return row_.fields[columns_.find(column)->second];
    }
    [[noreturn]] void refuse(const std::string& what) const { throw CommandFailure(where_ + ": " + what); }
    // A name or date as the file holds it.
    std::string text(std::string_view column) const {
        const std::string& value = field(column);
        TextReading text = readText(value, TextRules::File);
        if (!text.text)
            refuse(std::string(column) + " \"" + value + "\" is not a text the file can hold: " + text.refusal);
        return std::move(*text.text);
    }
    // An ISO date becomes the record's "YY MM DD"; any other text stands as it is, as the
    // record editor takes it.
    std::string date() const {
        const std::string& value = field("date");
        const bool iso = value.size() == 10 && value[4] == '-' && value[7] == '-' &&
                         allDigits(value.substr(0, 4) + value.substr(5, 2) + value.substr(8, 2));
        if (!iso) return text("date");
        const std::optional<CalendarDate> date = commandDate(value);
        if (!date) refuse("date \"" + value + "\" is not a real date from 1969-01-01 to 2068-12-31");
        return recordDateText(*date);
    }
    // A figure as the file will hold it (seven significant digits), so that the book cost
    // is weighed against the figures the file keeps, and a second import of the file's
    // export weighs the very same figures.
    float figure(std::string_view column) const {
        const std::string& value = field(column);
        if (value.empty()) return 0;
        const std::optional<float> figure = screenkit::exactFigureFromText(value);
        if (!figure)
            refuse(std::string(column) + " \"" + value +
                   "\" is not a figure (digits, at most one point between digits, a minus sign first)");
        return asTheFileHolds(*figure);
    }
    bool empty(std::string_view column) const { return field(column).empty(); }
    int line() const { return static_cast<int>(row_.line); }

private:
    const screenkit::CsvRow& row_;
    const std::map<std::string, std::size_t, std::less<>>& columns_;
    std::string where_;
};

// A book cost given with the figures stands when it is theirs within what the file's
// seven significant digits of each figure can move it (or to the cent): an export of any
// file, the program's own or one written by arithmetic of another order, keeps its
// costs; a changed price, number of shares or fees does not keep the old cost.
bool followsFigures(float given, float computed, const RecordBuffer& figures) {
    if (!std::isfinite(computed)) return false;
    const double difference = std::fabs(static_cast<double>(given) - static_cast<double>(computed));
    if (difference < 0.005) return true;
    const double magnitude = std::fabs(static_cast<double>(figures.pricePerShare) * figures.shares) +
                             std::fabs(static_cast<double>(figures.fees)) +
                             std::fabs(static_cast<double>(figures.cashDividends));
    return difference <= 2e-6 * magnitude;
}

}  // namespace

}  // namespace commands

using commands::allDigits;
using commands::CommandFailure;
using commands::asTheFileHolds;
using commands::followsFigures;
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

std::unique_ptr<Portfolio> importedPortfolio(std::string_view bytes, const std::string& label,
                                             const std::function<void(const std::string&)>& note) {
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
    std::vector<int> recomputed;
    bool allRecordsGiven = false;
    for (std::size_t i = 1; i < csv.rows.size(); ++i) {
        const screenkit::CsvRow& line = csv.rows[i];
        const ImportRow row(line, columns, label);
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
            portfolio->fund(portfolio->funds()) = {row.text("fund"),
                                                   screenkit::numberToText(static_cast<float>(portfolio->funds()))};
        } else if (kind == "all_records") {
            if (std::exchange(allRecordsGiven, true)) row.refuse("a second row \"all_records\"");
            portfolio->fund(AllRecordsFund) = {row.text("fund"), row.text("number")};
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
        buffer.dateText = row.date();
        buffer.pricePerShare = row.figure("price");
        buffer.shares = row.figure("shares");
        buffer.fees = row.figure("fees");
        buffer.cashDividends = row.figure("cash_dividends");
        // The book cost follows the figures, by the record editor's arithmetic, its sale
        // shares taken as written (negative).
        const float exact = recordCost(buffer);
        const float cost = std::isfinite(exact) ? asTheFileHolds(exact) : exact;
        // Figures whose cost overflows give no cost to follow: a cost given stands, as the
        // file it was exported from held it.
        const bool followed = row.empty("book_cost") || (std::isfinite(cost) && !followsFigures(row.figure("book_cost"), cost, buffer));
        if (followed) {
            if (!std::isfinite(cost)) row.refuse("its book cost overflows single precision");
            if (!row.empty("book_cost")) recomputed.push_back(row.line());
            buffer.bookCost = cost;
        } else {
            buffer.bookCost = row.figure("book_cost");
        }
        portfolio->recordBuffer = buffer;
        portfolio->currentFund = static_cast<float>(fund);
        appendRecord(*portfolio);
    }
    if (!recomputed.empty()) {
        std::string lines;
        for (const int line : recomputed) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        if (note)
            note(label + ": book cost computed from the figures, not as given, on " +
                 (recomputed.size() == 1 ? "line " : "lines ") + lines);
    }
    // The fund names' order, which the next change of a fund would make anyway.
    sortFundsByName(*portfolio);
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
    auto imported = importedPortfolio(readFile(args, source, ".CSV", LargestImportFile), fileLabel(source), args.note);
    try {
        return updatePortfolio(args, target, [&](std::unique_ptr<Portfolio>& portfolio) {
            if (portfolio && !args.has("replace")) throw CommandFailure(file + ": exists; --replace replaces it");
            portfolio = std::move(imported);
            return file + ": " + counted(portfolio->funds(), "fund", "funds") + ", " +
                   counted(portfolio->recordsHeld(), "record", "records") + "\n";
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
        return file + ": " + counted(portfolio->recordsHeld(), "record", "records") + " in date order\n";
    });
}

}  // namespace commands

}  // namespace fundbook
