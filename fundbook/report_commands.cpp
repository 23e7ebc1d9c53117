// The reports on standard output: transactions and value, as their printouts or as
// tables, and the list of funds.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/transactions.h"
#include "fundbook/command_support.h"
#include "fundbook/report_lines.h"
#include "screenkit/text/csv.h"
#include "screenkit/text/entry_text.h"
#include "screenkit/text/number_text.h"
#include "screenkit/text/pictures.h"

namespace fundbook::commands {

namespace {

// A prices file lists at most the 30 funds; this leaves room for comments and other funds.
constexpr std::size_t LargestPricesFile = 1 << 20;

// The header comes in as a table with its columns set and no rows, so finishing it gives a valid
// empty table; the printout form gives the screen's message instead.
std::string noRecords(bool csv, TableWriter header) {
    return csv ? header.finish() : std::string(NoRecordsMessage) + "\n";
}

// transactions ------------------------------------------------------------------

TableWriter transactionsCsvHeader(const CommandArguments& args) {
    // transactionsCsv fills its rows by position, so a column moved or inserted here has to be
    // matched there. The empty table is built from the same list.
    return TableWriter{args.tableForm(),
                     {"row", "record", "fund", "type", "date", "price", "shares", "fees", "cash_dividends", "book_cost",
                      "average_cost", "value", "gain", "gain_percent"}};
}

// The first column tells the kinds of row apart: "record", then one "total", then "average" and
// "value" when there is something to put in them.
std::string transactionsCsv(const CommandArguments& args, const Portfolio& portfolio,
                            const calc::TransactionsReport& report, const std::optional<PricedHolding>& valued) {
    TableWriter csv = transactionsCsvHeader(args);
    for (const calc::TransactionRow& row : report.rows) {
        // These fields follow the header's order from "row" to "book_cost". The last four columns,
        // from average_cost on, have no figure for a single record and are left to endRow.
        csv.text("record").figure(row.record, 0).text(portfolio.fund(row.fund).name).text(row.typeName);
        csv.text(row.dateText).figure(row.pricePerShare, PricePlaces).figure(row.shares, SharePlaces);
        csv.figure(row.fees, MoneyPlaces).figure(row.cashDividends, MoneyPlaces).figure(row.bookCost, MoneyPlaces);
        csv.endRow();
    }
    // The blank stands for the record number, and the report's title takes the fund column. Naming
    // the column then skips type, date and price, which a total does not have.
    csv.text("total").blank().text(report.title).column("shares").figure(report.totals.reportShares, SharePlaces);
    csv.column("book_cost").figure(report.totals.reportBookCost, MoneyPlaces).endRow();
    if (report.averageBookCost) {
        csv.text("average").blank().text(report.title);
        csv.column("average_cost").figure(*report.averageBookCost, PricePlaces).endRow();
    }
    if (valued) {
        csv.text("value").blank().text(report.title).column("price").figure(valued->price, MoneyPlaces);
        // The gain and its percent come straight after "value" in the header, so one jump to that
        // column is enough for all three.
        csv.column("value").figure(valued->holding.value, MoneyPlaces).figure(valued->holding.gain, MoneyPlaces);
        csv.figure(valued->holding.percent, PercentPlaces).endRow();
    }
    return csv.finish();
}

}  // namespace

std::string transactionsCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    std::optional<float> price;
    // The price is read and checked against --fund before the portfolio is opened, so a wrong
    // command line fails without touching the file.
    if (args.has("price")) price = screenkit::figureArgument(args, "price", entryTakesMinus());
    if (price && !args.has("fund")) throw UsageError("--price values one fund: name it with --fund");
    const auto portfolio = readPortfolio(args, file);
    const int fund = args.has("fund") ? fundNamed(*portfolio, *args.value("fund"), file) : AllRecordsFund;
    // An empty portfolio ends here, before the computation, with the same columns a full table
    // would have.
    if (portfolio->recordsHeld() == 0) return noRecords(args.csv, transactionsCsvHeader(args));

    const calc::TransactionsReport report = calc::fundTransactions(*portfolio, fund);
    if (report.error) {
        // The average is taken from the totals, so a fault there is put down to the totals row.
        // The other steps concern one record, which the message below names along with what was
        // being done to it.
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
        // The totals are those of a single fund, because --price was refused without --fund. The
        // fault has to be looked at before the value is used.
        const calc::Computed<calc::HoldingValue> holding = calc::valueAtPrice(report.totals, *price);
        if (holding.fault)
            arithmeticFailure(file, *holding.fault, "the value row (price " + *args.value("price") + ")");
        valued = PricedHolding{*price, holding.value};
    }
    if (args.csv) return transactionsCsv(args, *portfolio, report, valued);
    return screenkit::commandLineText(transactionsPrintout(report, valued));
}

// value -------------------------------------------------------------------------

namespace {

// With prices from the history, a last column gives the date of each fund's price.
TableWriter valueCsvHeader(const CommandArguments& args, bool priceDates = false) {
    // The views refer to string literals, so they stay valid whatever happens to the vector. The
    // date column goes last to leave the positions of the others unchanged, as writeValueRows
    // fills most of them in order.
    std::vector<std::string_view> columns = {"row", "fund", "shares", "book_cost", "price", "value", "gain",
                                             "gain_percent"};
    if (priceDates) columns.push_back("price_date");
    return TableWriter{args.tableForm(), columns};
}

}  // namespace

// Standard input can be read through once, so it cannot supply both files. A null pricesFile means
// that --prices was not given, and passes.
void refuseTwoStandardInputs(const std::string& file, const std::string* pricesFile) {
    if (file == StandardInputName && pricesFile && *pricesFile == StandardInputName)
        throw UsageError("the portfolio and the prices cannot both be standard input");
}

// Returns the prices in the order of `funds`, whatever the order of the rows. They are first
// gathered by fund number, which also exposes a fund priced twice.
std::vector<float> readPrices(const CommandArguments& args, const Portfolio& portfolio, const std::string& file,
                              const std::vector<int>& funds) {
    const std::string label = fileLabel(file);
    const screenkit::CsvReading csv = screenkit::readCsv(readFile(args, file, ".CSV", LargestPricesFile));
    if (csv.badLine != 0) throw CommandFailure(label + ": line " + std::to_string(csv.badLine) + " is not CSV");
    std::map<int, float> byFund;
    for (const screenkit::CsvRow& row : csv.rows) {
        const std::string line = label + ": line " + std::to_string(row.line);
        if (row.fields.size() != 2 && row.fields.size() != 3)
            throw CommandFailure(line + ": two fields wanted, fund name and price per share (and its date)");
        const int fund = fundMatching(portfolio, row.fields[0]);
        // A first row whose name matches no fund is taken for a heading such as "fund,price" and
        // skipped before its price is looked at. The test compares addresses, so the loop variable
        // must stay a reference into csv.rows. A later row with an unknown name still needs a
        // readable price, though it is not kept.
        if (fund == 0 && &row == &csv.rows.front()) continue;
        const std::string& text = row.fields[1];
        // The text has to pass as a plain figure before it is converted; either step failing
        // leaves the price empty and the row refused.
        const std::optional<float> price = screenkit::isPlainFigureText(text, entryTakesMinus())
                                               ? screenkit::figureFromText(text, entryTakesMinus())
                                               : std::nullopt;
        if (!price)
            throw CommandFailure(line + ": price \"" + text +
                                 "\" is not a figure the price entry takes (digits and a point)");
        // This has to come before the next test, which takes whatever is not 0 for a fund number
        // and would file the price under the ambiguity code.
        if (fund == static_cast<int>(FundMatch::Ambiguous))
            throw CommandFailure(line + ": more than one fund is named \"" + row.fields[0] + "\"");
        // emplace leaves an existing entry alone and reports false, which is how a second price
        // shows. Rows of funds the portfolio lacks stop at the first half of the condition.
        if (fund != 0 && !byFund.emplace(fund, *price).second)
            throw CommandFailure(line + ": fund \"" + row.fields[0] + "\" priced twice");
    }
    std::vector<float> prices;
    // For funds 1 and 3 and a file that lists 3 before 1, the result is the price of 1, then that
    // of 3. Prices of funds not asked for are dropped without complaint.
    for (int k : funds) {
        const auto found = byFund.find(k);
        if (found == byFund.end()) throw CommandFailure(label + ": no price for " + fundLabel(portfolio, k));
        prices.push_back(found->second);
    }
    return prices;
}

// `dated` is null when the prices came from a prices file. Otherwise it must run parallel to
// report.rows, and the table must have been made with the price_date column.
void writeValueRows(TableWriter& csv, const calc::CurrentValueReport& report, const std::vector<DatedPrice>* dated) {
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
        const calc::FundValueRow& row = report.rows[i];
        csv.text("fund").text(row.name).figure(row.shares, SharePlaces).figure(row.bookCost, MoneyPlaces);
        csv.figure(row.price, MoneyPlaces).figure(row.value, MoneyPlaces).figure(row.gain, MoneyPlaces);
        csv.figure(row.gainPercent, PercentPlaces);
        // A fund without a dated price leaves this cell unfilled.
        if (dated && (*dated)[i].date) csv.column("price_date").text(isoDateText(*(*dated)[i].date));
        csv.endRow();
    }
    const calc::PortfolioValueTotals& t = report.total;
    // The blank is the fund's name. The jump to "value" passes over the price, as a sum over funds
    // has no price per share.
    csv.text("total").blank().figure(t.shares, SharePlaces).figure(t.bookCost, MoneyPlaces).column("value");
    csv.figure(t.value, MoneyPlaces).figure(t.gain, MoneyPlaces).figure(t.gainPercent, PercentPlaces).endRow();
}

// Names the place of a fault for the failure message. Accumulation is the one step that also has a
// record to name.
std::string valueError(const Portfolio& portfolio, const calc::ValueError& e) {
    switch (e.step) {
        case calc::ValueStep::Accumulation:
            return fundLabel(portfolio, e.fund) + ", adding " + recordLabel(portfolio, e.record);
        case calc::ValueStep::FundFigures:
            return fundLabel(portfolio, e.fund) + ", its value, gain or percent";
        case calc::ValueStep::PortfolioTotals:
            return fundLabel(portfolio, e.fund) + ", adding it to the totals";
        case calc::ValueStep::PortfolioPercent:
            // The portfolio's percent belongs to no single fund, so this case leaves the switch
            // for the text after it.
            break;
    }
    return "the totals row (the portfolio's percent)";
}

namespace {

// The one pointer decides both the header and the rows, so the price_date column is there exactly
// when dates are passed.
std::string valueCsv(const CommandArguments& args, const calc::CurrentValueReport& report,
                     const std::vector<DatedPrice>* dated) {
    TableWriter csv = valueCsvHeader(args, dated != nullptr);
    writeValueRows(csv, report, dated);
    return csv.finish();
}

}  // namespace

// Both sources of prices end in one list, `prices`, parallel to the fund numbers in `priced`, and
// the computation does not know which was used. `dated` is filled from the history alone and
// afterwards supplies the table's date column or the list under the printout.
std::string valueCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    // Without a prices file, the prices are the history's on or before --date.
    const std::string* pricesFile = args.value("prices");
    if (pricesFile && args.has("date")) throw UsageError("--date picks prices of the history: not with --prices");
    refuseTwoStandardInputs(file, pricesFile);
    // Holds a date exactly when there is no prices file, which is what allows *date further down.
    // Being read here, a bad date fails before the portfolio is opened.
    const std::optional<CalendarDate> date =
        pricesFile ? std::nullopt : std::optional<CalendarDate>(dateArgument(args, "date"));
    const std::unique_ptr<Portfolio> whole = readPortfolio(args, file);
    // With --fund the report is that fund's row as the whole report gives it.
    const int fund = args.has("fund") ? fundNamed(*whole, *args.value("fund"), file) : 0;
    // As on the screen, no prices are asked when there is nothing to value.
    if (whole->recordsHeld() == 0) return noRecords(args.csv, valueCsvHeader(args));
    // With three funds this is 1, 2, 3, or just 2 when --fund names the second. Prices are
    // demanded for these funds alone, so a prices file need not cover the rest.
    std::vector<int> priced;
    for (int k = 1; k <= whole->funds(); ++k)
        if (fund == 0 || k == fund) priced.push_back(k);
    std::vector<DatedPrice> dated;
    std::vector<float> prices;
    if (pricesFile) {
        prices = readPrices(args, *whole, *pricesFile, priced);
    } else {
        dated = historyPrices(*whole, file, readPriceHistoryOf(file), *date, priced);
        for (const DatedPrice& p : dated) prices.push_back(p.price);
    }
    // For one fund the list has a single price, its first. For the whole portfolio it has one for
    // each fund, starting with fund 1.
    const calc::CurrentValueReport report =
        fund != 0 ? calc::currentValueOfFund(*whole, fund, prices.front()) : calc::currentValue(*whole, prices);
    if (report.error) arithmeticFailure(file, report.error->fault, valueError(*whole, *report.error));
    // With a prices file `dated` is empty, so a null pointer has to be passed; a pointer to the
    // empty list would be indexed for each row.
    if (args.csv) return valueCsv(args, report, pricesFile ? nullptr : &dated);
    const std::string printout = screenkit::commandLineText(currentValuePrintout(report));
    // The list of prices used is added to the printout alone; the table has the dates in its own
    // column.
    return pricesFile ? printout : printout + pricesUsedText(*whole, file, priced, dated);
}

// funds -------------------------------------------------------------------------

namespace {

// Goes through all the records on each call, and fundsCommand calls it once per fund. Comparing
// floats for equality works here because small whole numbers are exact in a float.
int recordsOfFund(const Portfolio& portfolio, int fund) {
    int count = 0;
    for (int d = 1; d <= portfolio.recordsHeld(); ++d)
        if (portfolio.record(d).fundNumber == static_cast<float>(fund)) ++count;
    return count;
}

}  // namespace

std::string fundsCommand(const CommandArguments& args) {
    const auto portfolio = readPortfolio(args, args.operands[0]);
    if (args.csv) {
        TableWriter csv{args.tableForm(), {"row", "number", "name", "records"}};
        for (int k = 1; k <= portfolio->funds(); ++k) {
            // The table carries the name as stored, while the text form below passes it through
            // shown().
            csv.text("fund").figure(k, 0).text(portfolio->fund(k).name);
            csv.figure(recordsOfFund(*portfolio, k), 0).endRow();
        }
        return csv.finish();
    }
    std::string text = "FUND  RECORDS  NAME\n";
    for (int k = 1; k <= portfolio->funds(); ++k) {
        const std::string number = std::to_string(k);
        const std::string records = std::to_string(recordsOfFund(*portfolio, k));
        // Right-aligns the figures under the heading: 4 places for "FUND" and 9 for "  RECORDS".
        // Fund 12 with 7 records gets 2 spaces before the 12 and 8 before the 7. The subtractions
        // are unsigned, so neither text may be longer than its width.
        text += std::string(4 - number.size(), ' ') + number + std::string(9 - records.size(), ' ') + records + "  " +
                shown(portfolio->fund(k).name) + "\n";
    }
    return text;
}

}  // namespace fundbook::commands
