#include "fundbook/commands.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/transactions.h"
#include "fundbook/dialect.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/report_lines.h"
#include "screenkit/text/cp437.h"
#include "screenkit/text/csv.h"
#include "screenkit/screens/file_dialogs.h"
#include "screenkit/screens/number_field.h"

namespace fundbook {

namespace {

namespace fs = std::filesystem;
using screenkit::CommandArguments;
using screenkit::CommandFailure;
using screenkit::CsvWriter;
using screenkit::UsageError;

// fundbook's entry field takes no minus sign.
bool entryTakesMinus() { return fundbookDialect().entryTakesMinus; }

// Places of the CSV figures, as the pictures of the reports show them.
constexpr int PricePlaces = 4;  // a record's price, an average cost
constexpr int SharePlaces = 4;
constexpr int MoneyPlaces = 2;
constexpr int PercentPlaces = 1;

std::string shown(std::string_view cp437) { return screenkit::cp437ToUtf8(cp437); }
std::string inQuotes(std::string_view cp437) { return "\"" + shown(cp437) + "\""; }

// A prices file lists at most the 30 funds; this leaves room for comments and other funds.
constexpr std::size_t LargestPricesFile = 1 << 20;

// Read as the load dialog reads: a file larger than its format can hold is refused unread.
std::string readFile(const std::string& name, std::string_view extension, std::size_t largest) {
    const std::optional<fs::path> path = screenkit::findNamedDataFile(name, extension);
    if (!path) throw CommandFailure(name + ": no such file");
    std::optional<std::string> content = screenkit::readWholeFile(*path, largest);
    if (content) return std::move(*content);
    std::error_code ec;
    const auto size = fs::file_size(*path, ec);
    if (!ec && size > largest) throw CommandFailure(name + ": larger than such a file can be");
    throw CommandFailure(name + ": cannot be read");
}

// Read by the load dialog's reader, so that the same files are refused.
std::unique_ptr<Portfolio> readPortfolio(const std::string& name) {
    const std::string content = readFile(name, ".FLD", LargestPortfolioFile);
    if (screenkit::holdsNoData(content)) throw CommandFailure(name + ": holds no data");
    auto portfolio = std::make_unique<Portfolio>();
    if (!loadPortfolio(content, *portfolio)) throw CommandFailure(name + ": not a portfolio file, or damaged");
    return portfolio;
}

int fundNamed(const Portfolio& portfolio, const std::string& name, const std::string& file) {
    int found = 0;
    for (int k = 1; k <= portfolio.funds(); ++k) {
        if (shown(portfolio.fund(k).name) != name) continue;
        if (found != 0) throw CommandFailure(file + ": more than one fund is named \"" + name + "\"");
        found = k;
    }
    if (found == 0) throw CommandFailure(file + ": no fund named \"" + name + "\"");
    return found;
}

std::string fundLabel(const Portfolio& portfolio, int fund) {
    return "fund " + std::to_string(fund) + " " + inQuotes(portfolio.fund(fund).name);
}

std::string recordLabel(const Portfolio& portfolio, int record) {
    const TransactionRecord& r = portfolio.record(record);
    return "record " + std::to_string(record) + " (" + shown(r.dateText) + ", " +
           fundLabel(portfolio, static_cast<int>(r.fundNumber + 0.5f)) + ")";
}

[[noreturn]] void arithmeticFailure(const std::string& file, calc::ArithmeticFault fault, const std::string& where) {
    throw CommandFailure(file + ": arithmetic error (" + calc::faultName(fault) + ") at " + where);
}

std::string noRecords(bool csv, const CsvWriter& header) {
    return csv ? header.bytes() : std::string(NoRecordsMessage) + "\n";
}

// transactions ------------------------------------------------------------------

CsvWriter transactionsCsvHeader() {
    return CsvWriter{"row",  "record",         "fund",      "type",         "date",  "price", "shares",
                     "fees", "cash_dividends", "book_cost", "average_cost", "value", "gain",  "gain_percent"};
}

std::string transactionsCsv(const Portfolio& portfolio, const calc::TransactionsReport& report,
                            const std::optional<PricedHolding>& valued) {
    CsvWriter csv = transactionsCsvHeader();
    for (const calc::TransactionRow& row : report.rows) {
        csv.text("record").figure(row.record, 0).text(portfolio.fund(row.fund).name).text(row.typeName);
        csv.text(row.dateText).figure(row.pricePerShare, PricePlaces).figure(row.shares, SharePlaces);
        csv.figure(row.fees, MoneyPlaces).figure(row.cashDividends, MoneyPlaces).figure(row.bookCost, MoneyPlaces);
        csv.endRow();
    }
    csv.text("total").blank().text(report.title).column("shares").figure(report.totals.reportShares, SharePlaces);
    csv.column("book_cost").figure(report.totals.reportBookCost, MoneyPlaces).endRow();
    if (report.averageBookCost) {
        csv.text("average").blank().text(report.title);
        csv.column("average_cost").figure(*report.averageBookCost, PricePlaces).endRow();
    }
    if (valued) {
        csv.text("value").blank().text(report.title).column("price").figure(valued->price, MoneyPlaces);
        csv.column("value").figure(valued->holding.value, MoneyPlaces).figure(valued->holding.gain, MoneyPlaces);
        csv.figure(valued->holding.percent, PercentPlaces).endRow();
    }
    return csv.bytes();
}

std::string transactionsCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    std::optional<float> price;
    if (args.has("price")) price = screenkit::figureArgument(args, "price", entryTakesMinus());
    if (price && !args.has("fund")) throw UsageError("--price values one fund: name it with --fund");
    const auto portfolio = readPortfolio(file);
    const int fund = args.has("fund") ? fundNamed(*portfolio, *args.value("fund"), file) : AllRecordsFund;
    if (portfolio->recordsHeld() == 0) return noRecords(args.csv, transactionsCsvHeader());

    const calc::TransactionsReport report = calc::fundTransactions(*portfolio, fund);
    if (report.error) {
        const calc::TransactionsError& e = *report.error;
        if (e.step == calc::TransactionsStep::AverageCost)
            arithmeticFailure(file, e.fault, "the totals row (the average book cost per share)");
        arithmeticFailure(file, e.fault,
                          recordLabel(*portfolio, e.record) + (e.step == calc::TransactionsStep::RunningTotals
                                                                   ? ", adding it to the totals"
                                                                   : ", one of its figures"));
    }
    // As on the screen, a price of 0 values nothing.
    std::optional<PricedHolding> valued;
    if (price && *price != 0) {
        const calc::Computed<calc::HoldingValue> holding = calc::valueAtPrice(report.totals, *price);
        if (holding.fault)
            arithmeticFailure(file, *holding.fault, "the value row (price " + *args.value("price") + ")");
        valued = PricedHolding{*price, holding.value};
    }
    if (args.csv) return transactionsCsv(*portfolio, report, valued);
    return screenkit::commandLineText(transactionsPrintout(report, valued));
}

// value -------------------------------------------------------------------------

CsvWriter valueCsvHeader() {
    return CsvWriter{"row", "fund", "shares", "book_cost", "price", "value", "gain", "gain_percent"};
}

// The price file's price of every fund of the portfolio, by name. A first row
// whose price is no figure is a header.
std::vector<float> readPrices(const Portfolio& portfolio, const std::string& file) {
    const screenkit::CsvReading csv = screenkit::readCsv(readFile(file, ".CSV", LargestPricesFile));
    if (csv.badLine != 0) throw CommandFailure(file + ": line " + std::to_string(csv.badLine) + " is not CSV");
    std::map<std::string, float, std::less<>> byName;
    for (const screenkit::CsvRow& row : csv.rows) {
        const std::string line = file + ": line " + std::to_string(row.line);
        if (row.fields.size() != 2) throw CommandFailure(line + ": two fields wanted, fund name and price per share");
        const std::optional<float> price = screenkit::figureFromText(row.fields[1], entryTakesMinus());
        if (!price) {
            if (&row == &csv.rows.front()) continue;
            throw CommandFailure(line + ": price \"" + row.fields[1] +
                                 "\" is not a figure the price entry takes (digits and a point)");
        }
        if (!byName.emplace(row.fields[0], *price).second)
            throw CommandFailure(line + ": fund \"" + row.fields[0] + "\" priced twice");
    }
    std::vector<float> prices;
    for (int k = 1; k <= portfolio.funds(); ++k) {
        const auto found = byName.find(shown(portfolio.fund(k).name));
        if (found == byName.end()) throw CommandFailure(file + ": no price for " + fundLabel(portfolio, k));
        prices.push_back(found->second);
    }
    return prices;
}

std::string valueError(const Portfolio& portfolio, const calc::ValueError& e) {
    switch (e.step) {
        case calc::ValueStep::Accumulation:
            return fundLabel(portfolio, e.fund) + ", adding " + recordLabel(portfolio, e.record);
        case calc::ValueStep::FundFigures:
            return fundLabel(portfolio, e.fund) + ", its value, gain or percent";
        case calc::ValueStep::PortfolioTotals:
            return fundLabel(portfolio, e.fund) + ", adding it to the totals";
        case calc::ValueStep::PortfolioPercent:
            break;
    }
    return "the totals row (the portfolio's percent)";
}

std::string valueCsv(const calc::CurrentValueReport& report) {
    CsvWriter csv = valueCsvHeader();
    for (const calc::FundValueRow& row : report.rows) {
        csv.text("fund").text(row.name).figure(row.shares, SharePlaces).figure(row.bookCost, MoneyPlaces);
        csv.figure(row.price, MoneyPlaces).figure(row.value, MoneyPlaces).figure(row.gain, MoneyPlaces);
        csv.figure(row.gainPercent, PercentPlaces).endRow();
    }
    const calc::PortfolioValueTotals& t = report.total;
    csv.text("total").blank().figure(t.shares, SharePlaces).figure(t.bookCost, MoneyPlaces).column("value");
    csv.figure(t.value, MoneyPlaces).figure(t.gain, MoneyPlaces).figure(t.gainPercent, PercentPlaces).endRow();
    return csv.bytes();
}

std::string valueCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    const auto portfolio = readPortfolio(file);
    // As on the screen, no prices are asked when there is nothing to value.
    if (portfolio->recordsHeld() == 0) return noRecords(args.csv, valueCsvHeader());
    const std::vector<float> prices = readPrices(*portfolio, *args.value("prices"));
    const calc::CurrentValueReport report = calc::currentValue(*portfolio, prices);
    if (report.error) arithmeticFailure(file, report.error->fault, valueError(*portfolio, *report.error));
    if (args.csv) return valueCsv(report);
    return screenkit::commandLineText(currentValuePrintout(report));
}

// export ------------------------------------------------------------------------

std::string exportCommand(const CommandArguments& args) {
    const auto portfolio = readPortfolio(args.operands[0]);
    CsvWriter csv{"record", "fund_number", "fund", "type", "date", "price", "shares", "fees", "cash_dividends",
                  "book_cost"};
    for (int d = 1; d <= portfolio->recordsHeld(); ++d) {
        const TransactionRecord& r = portfolio->record(d);
        csv.figure(d, 0).figure(r.fundNumber, 0).text(portfolio->fund(static_cast<int>(r.fundNumber + 0.5f)).name);
        csv.text(r.typeCode).text(r.dateText).figure(r.pricePerShare, PricePlaces).figure(r.shares, SharePlaces);
        csv.figure(r.fees, MoneyPlaces).figure(r.cashDividends, MoneyPlaces).figure(r.bookCost, MoneyPlaces);
        csv.endRow();
    }
    return csv.bytes();
}

}  // namespace

screenkit::CommandLineProgram fundbookCommandLine() {
    using screenkit::CsvOutput;
    screenkit::CommandLineProgram program{
        "fundbook", "fundbook, the fund manager: a portfolio of mutual funds kept in .FLD files.", {}};
    program.commands.push_back({
        "transactions",
        {"FILE.FLD"},
        {{"fund", "NAME", "the fund listed, by its name; every record when not given"},
         {"price", "P", "value the fund's holding at P per share, as the screen does"}},
        CsvOutput::Optional,
        "The records of one fund, or of all, with totals and average book cost.",
        {"The lines are those of the printout, without its header. --csv gives a row per",
         "record (row \"record\"), then rows \"total\", \"average\" and, with --price, \"value\"."},
        transactionsCommand,
    });
    program.commands.push_back({
        "value",
        {"FILE.FLD"},
        {{"prices", "PRICES.CSV", "a CSV file of fund name and price per share", true}},
        CsvOutput::Optional,
        "Book cost, value and gain or loss of every fund and of the portfolio.",
        {"Every fund of the portfolio needs a price, read as the price entry reads it:",
         "digits and a point. A first row whose price is no number is a header. --csv",
         "gives a row per fund (row \"fund\") and the portfolio's row \"total\"."},
        valueCommand,
    });
    program.commands.push_back({
        "export",
        {"FILE.FLD"},
        {},
        CsvOutput::Only,
        "Every record of the portfolio with its fund's name, as CSV.",
        {"Columns: record, fund_number, fund, type (B, S, D or F), date, price, shares,",
         "fees, cash_dividends, book_cost; figures as the transactions report shows them."},
        exportCommand,
    });
    return program;
}

}  // namespace fundbook
