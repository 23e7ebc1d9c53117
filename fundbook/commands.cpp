/*
 * Carries out the program's commands: each reads a portfolio into memory, works on it through the
 * calc functions, and returns its output text or writes the file back. Failures travel as
 * exceptions, UsageError for arguments and CommandFailure for files and data, so a command that
 * returns has succeeded. The commands that write finish all their checks on the portfolio in
 * memory and replace the file last, so a refusal on the way leaves the old file as it was. Names
 * and dates are held in code page 437 and converted to UTF-8 for messages and for matching against
 * arguments. The table at the end ties command and option names to these functions.
 */
#include "fundbook/commands.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/holdings.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/calc/record_sort.h"
#include "fundbook/calc/transactions.h"
#include "fundbook/dialect.h"
#include "fundbook/fund_names.h"
#include "fundbook/report_lines.h"
#include "screenkit/files/data_files.h"
#include "screenkit/text/cp437.h"
#include "screenkit/text/csv.h"
#include "screenkit/text/entry_text.h"
#include "screenkit/text/number_text.h"
#include "screenkit/text/pictures.h"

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
// The places apply when a figure is written. Totals are summed from the records' own figures, so
// printed rows need not add up to the printed total in the last place.
constexpr int SharePlaces = 4;
constexpr int MoneyPlaces = 2;
constexpr int PercentPlaces = 1;

// What the entry screens take in a fund name or a date: printable characters, no
// double quote (the file cannot hold one), at most 255 of them.
constexpr std::size_t LongestEntryText = 255;

// Arguments and CSV fields arrive as UTF-8, so stored text has to pass through here before it is
// compared with them or put in a message.
std::string shown(std::string_view cp437) { return screenkit::cp437ToUtf8(cp437); }
std::string inQuotes(std::string_view cp437) { return "\"" + shown(cp437) + "\""; }

// A prices file lists at most the 30 funds; this leaves room for comments and other funds.
constexpr std::size_t LargestPricesFile = 1 << 20;
// An import holds a header, 31 entries of the fund table and 1,000 records, with room
// for long names and figures written in full.
constexpr std::size_t LargestImportFile = 4 << 20;

// "-" names standard input.
constexpr std::string_view StandardInputName = "-";
std::string fileLabel(const std::string& name) { return name == StandardInputName ? "standard input" : name; }

// Read as the load dialog reads: a file larger than its format can hold is refused unread.
std::string readFile(const CommandArguments& args, const std::string& name, std::string_view extension,
                     std::size_t largest) {
    // Tested before the file lookup, so "-" is not searched for as a file name.
    if (name == StandardInputName) return args.standardInput(largest);
    const std::optional<fs::path> path = screenkit::findNamedDataFile(name, extension);
    if (!path) throw CommandFailure(name + ": no such file");
    std::optional<std::string> content = screenkit::readWholeFile(*path, largest);
    if (content) return std::move(*content);
    // The size is asked only after the read has failed, to choose between the two messages. The
    // error_code form keeps a failing size query from throwing; the general message is then given.
    std::error_code ec;
    const auto size = fs::file_size(*path, ec);
    if (!ec && size > largest) throw CommandFailure(name + ": larger than such a file can be");
    throw CommandFailure(name + ": cannot be read");
}

// Read by the load dialog's reader, so that the same files are refused.
std::unique_ptr<Portfolio> portfolioOf(const std::string& content, const std::string& label) {
    // Tested before the parser, so that a file without data gets its own message and is not called
    // damaged.
    if (screenkit::holdsNoData(content)) throw CommandFailure(label + ": holds no data");
    auto portfolio = std::make_unique<Portfolio>();
    if (!loadPortfolio(content, *portfolio)) throw CommandFailure(label + ": not a portfolio file, or damaged");
    return portfolio;
}

std::unique_ptr<Portfolio> readPortfolio(const CommandArguments& args, const std::string& name) {
    return portfolioOf(readFile(args, name, ".FLD", LargestPortfolioFile), fileLabel(name));
}

// The file a command writes: the one the load dialog would find, else the name as
// given, with ".FLD" added when it has no extension.
fs::path portfolioPath(const std::string& name) {
    // A command that writes needs a name to write to, so "-" is refused before any lookup.
    if (name == StandardInputName) throw UsageError("a portfolio to write cannot be standard input");
    // This lookup has to agree with the one in readFile, or a command could read one file and
    // write another.
    if (const auto found = screenkit::findNamedDataFile(name, ".FLD")) return *found;
    fs::path path(name);
    // += appends to the name itself, where /= would add a directory level: "mine" becomes
    // "mine.FLD", while "mine.dat" stays as it is.
    if (!path.has_extension()) path += ".FLD";
    return path;
}

// Saved as the save dialog saves: through a temporary file renamed over the old one,
// so that a program holding the file sees that it changed and asks before replacing it.
void writePortfolio(const fs::path& path, const Portfolio& portfolio) {
    // The bytes are complete before the file is touched. A portfolio that can be saved has at
    // least its header line, so empty bytes can only mean a refusal, and the old file is kept.
    const std::string bytes = savePortfolio(portfolio);
    if (bytes.empty()) throw CommandFailure(path.string() + ": the portfolio holds a value the file cannot keep");
    if (!screenkit::replaceFile(path, bytes)) throw CommandFailure(path.string() + ": cannot be written");
}

// Only A to Z change. The bytes of accented letters in UTF-8 lie above 127 and stay as they are,
// so names that differ in the case of such a letter remain different.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

// Empty text is no number, and neither is text with a sign, point or space; "+3" is therefore
// looked up as a name.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Both values lie outside the fund positions, which start at 1, so one int can carry either a
// position or the reason there is none. A caller that refuses both can test for 0 or less.
enum class FundMatch { None = 0, Ambiguous = -1 };

// The fund a text names: its number, or its name with letter case ignored (the exact
// spelling wins when two names differ only in case). 0 for none, -1 for more than one.
int fundMatching(const Portfolio& portfolio, const std::string& text) {
    // Two digits at most keep stoi from overflowing. A number in range wins over a name, so with
    // five funds "3" and "03" are fund 3 even if another fund is called "3". A number out of range
    // goes on to the names, so a fund called "2024" or "45" can still be found.
    if (allDigits(text) && text.size() <= 2) {
        const int number = std::stoi(text);
        if (number >= 1 && number <= portfolio.funds()) return number;
    }
    // Scans the funds with the given comparison and stops at the second match, since the answer is
    // then settled as ambiguous. The name is compared in its UTF-8 form.
    const auto unique = [&](auto&& same) {
        int found = 0;
        for (int k = 1; k <= portfolio.funds(); ++k) {
            if (!same(shown(portfolio.fund(k).name))) continue;
            if (found != 0) return static_cast<int>(FundMatch::Ambiguous);
            found = k;
        }
        return found;
    };
    // An ambiguous result is not 0 either, so two funds spelled exactly alike end the search here.
    // With funds "Alpha" and "ALPHA", the text "ALPHA" finds the second at this step, while
    // "alpha" matches neither here and both below, which gives -1.
    const int exact = unique([&](const std::string& name) { return name == text; });
    if (exact != 0) return exact;
    const std::string lower = lowerCase(text);
    return unique([&](const std::string& name) { return lowerCase(name) == lower; });
}

// Turns both special results of fundMatching into failures, so what it returns is a position from
// 1 to funds() that can index the portfolio without a further test.
int fundNamed(const Portfolio& portfolio, const std::string& text, const std::string& file) {
    const int found = fundMatching(portfolio, text);
    if (found == static_cast<int>(FundMatch::Ambiguous))
        throw CommandFailure(fileLabel(file) + ": more than one fund is named \"" + text + "\"");
    if (found == 0) throw CommandFailure(fileLabel(file) + ": no fund numbered or named \"" + text + "\"");
    return found;
}

std::string fundLabel(const Portfolio& portfolio, int fund) {
    return "fund " + std::to_string(fund) + " " + inQuotes(portfolio.fund(fund).name);
}

// The fund number is a float, so it is rounded to the nearest whole number before it serves as a
// position. The record must be one the portfolio holds.
std::string recordLabel(const Portfolio& portfolio, int record) {
    const TransactionRecord& r = portfolio.record(record);
    return "record " + std::to_string(record) + " (" + shown(r.dateText) + ", " +
           fundLabel(portfolio, static_cast<int>(r.fundNumber + 0.5f)) + ")";
}

// Because this does not return, callers go straight on to use the value whose fault they have just
// tested, without an else branch.
[[noreturn]] void arithmeticFailure(const std::string& file, calc::ArithmeticFault fault, const std::string& where) {
    throw CommandFailure(fileLabel(file) + ": arithmetic error (" + calc::faultName(fault) + ") at " + where);
}

// An empty portfolio is a normal result, not a failure. In CSV form the header row still goes out,
// so a program reading the table finds its columns and no rows.
std::string noRecords(bool csv, CsvWriter header) {
    return csv ? header.finish() : std::string(NoRecordsMessage) + "\n";
}

// A name or date as the entry screens would take it, in code page 437; nothing otherwise.
std::optional<std::string> entryText(std::string_view utf8) {
    // The length is counted after conversion, where each character is one byte: "é" takes two
    // bytes in UTF-8 but counts once towards the 255.
    std::optional<std::string> text = screenkit::utf8ToCp437(utf8);
    if (!text || text->size() > LongestEntryText) return std::nullopt;
    // Without the cast, characters above 127 would be negative where char is signed and would be
    // refused as control characters. 127 is the delete character, which does not print.
    for (char ch : *text)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127 || ch == '"') return std::nullopt;
    return text;
}

// transactions ------------------------------------------------------------------

CsvWriter transactionsCsvHeader(const CommandArguments& args) {
    // Shared by the full table and the answer for an empty portfolio, so both have the same
    // columns. The names are also what the column calls in transactionsCsv refer to; a renamed
    // column has to change in both places.
    return CsvWriter{args.tableForm(),
                     {"row", "record", "fund", "type", "date", "price", "shares", "fees", "cash_dividends", "book_cost",
                      "average_cost", "value", "gain", "gain_percent"}};
}

std::string transactionsCsv(const CommandArguments& args, const Portfolio& portfolio,
                            const calc::TransactionsReport& report, const std::optional<PricedHolding>& valued) {
    CsvWriter csv = transactionsCsvHeader(args);
    for (const calc::TransactionRow& row : report.rows) {
        // Fields are written by position, so this order must follow the header. Record rows end at
        // book_cost; the last four columns belong to the average and value rows.
        csv.text("record").figure(row.record, 0).text(portfolio.fund(row.fund).name).text(row.typeName);
        csv.text(row.dateText).figure(row.pricePerShare, PricePlaces).figure(row.shares, SharePlaces);
        csv.figure(row.fees, MoneyPlaces).figure(row.cashDividends, MoneyPlaces).figure(row.bookCost, MoneyPlaces);
        csv.endRow();
    }
    // A total has no record number, type, date or price, hence the blank and the jump to the
    // shares column.
    csv.text("total").blank().text(report.title).column("shares").figure(report.totals.reportShares, SharePlaces);
    csv.column("book_cost").figure(report.totals.reportBookCost, MoneyPlaces).endRow();
    // This row is missing when the share total is not above the threshold, so a reader of the
    // table should go by the first column and not count rows from the end.
    if (report.averageBookCost) {
        csv.text("average").blank().text(report.title);
        csv.column("average_cost").figure(*report.averageBookCost, PricePlaces).endRow();
    }
    if (valued) {
        // The price is written with two places, but the value beside it was worked out from the
        // price as entered.
        csv.text("value").blank().text(report.title).column("price").figure(valued->price, MoneyPlaces);
        csv.column("value").figure(valued->holding.value, MoneyPlaces).figure(valued->holding.gain, MoneyPlaces);
        csv.figure(valued->holding.percent, PercentPlaces).endRow();
    }
    return csv.finish();
}

std::string transactionsCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    std::optional<float> price;
    if (args.has("price")) price = screenkit::figureArgument(args, "price", entryTakesMinus());
    // One price cannot value the shares of different funds added together. The test is on whether
    // the option was given, so --price 0 without --fund is refused too, and this happens before
    // any file is read.
    if (price && !args.has("fund")) throw UsageError("--price values one fund: name it with --fund");
    const auto portfolio = readPortfolio(args, file);
    const int fund = args.has("fund") ? fundNamed(*portfolio, *args.value("fund"), file) : AllRecordsFund;
    // The fund is looked up first, so an unknown name fails even when the portfolio is empty. A
    // fund without records in a portfolio that has some is still reported, with no rows and zero
    // totals.
    if (portfolio->recordsHeld() == 0) return noRecords(args.csv, transactionsCsvHeader(args));

    const calc::TransactionsReport report = calc::fundTransactions(*portfolio, fund);
    // The rows gathered before the fault are dropped: the command gives either a complete report
    // or only the message. The average has no record to name, so it is handled before recordLabel
    // is called.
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
        // Values the totals of the finished report, so it has to follow the error check above;
        // totals from a stopped report would cover only some of the records.
        const calc::Computed<calc::HoldingValue> holding = calc::valueAtPrice(report.totals, *price);
        if (holding.fault)
            arithmeticFailure(file, *holding.fault, "the value row (price " + *args.value("price") + ")");
        valued = PricedHolding{*price, holding.value};
    }
    if (args.csv) return transactionsCsv(args, *portfolio, report, valued);
    return screenkit::commandLineText(transactionsPrintout(report, valued));
}

// value -------------------------------------------------------------------------

CsvWriter valueCsvHeader(const CommandArguments& args) {
    // valueCsv fills these columns by position, so a column added or moved here has to be matched
    // there.
    return CsvWriter{args.tableForm(),
                     {"row", "fund", "shares", "book_cost", "price", "value", "gain", "gain_percent"}};
}

// The prices file's price of every fund of the portfolio, found by number or name as
// --fund finds a fund. The first row is a header when it names no fund of the
// portfolio; any other row's price must be a figure the price entry takes.
// `funds` are the funds whose prices are wanted, in order.
std::vector<float> readPrices(const CommandArguments& args, const Portfolio& portfolio, const std::string& file,
                              const std::vector<int>& funds) {
    const std::string label = fileLabel(file);
    const screenkit::CsvReading csv = screenkit::readCsv(readFile(args, file, ".CSV", LargestPricesFile));
    // A badLine of 0 means the whole text was read as CSV. Otherwise nothing of the file is used,
    // not even the rows before that line.
    if (csv.badLine != 0) throw CommandFailure(label + ": line " + std::to_string(csv.badLine) + " is not CSV");
    std::map<int, float> byFund;
    for (const screenkit::CsvRow& row : csv.rows) {
        const std::string line = label + ": line " + std::to_string(row.line);
        if (row.fields.size() != 2) throw CommandFailure(line + ": two fields wanted, fund name and price per share");
        // Matched against the whole portfolio even when one fund is reported, so rows for the
        // other funds are recognised and checked as well.
        const int fund = fundMatching(portfolio, row.fields[0]);
        // The loop has no index, so the first row is known by its address; this works only while
        // row is a reference. A first row that does match a fund is data, and an ambiguous one
        // goes on to be refused below.
        if (fund == 0 && &row == &csv.rows.front()) continue;
        const std::string& text = row.fields[1];
        const std::optional<float> price = screenkit::isPlainFigureText(text, entryTakesMinus())
                                               ? screenkit::figureFromText(text, entryTakesMinus())
                                               : std::nullopt;
        // The price is checked before the fund result is used, so a bad figure is refused even in
        // a row for a fund this portfolio does not have.
        if (!price)
            throw CommandFailure(line + ": price \"" + text +
                                 "\" is not a figure the price entry takes (digits and a point)");
        if (fund == static_cast<int>(FundMatch::Ambiguous))
            throw CommandFailure(line + ": more than one fund is named \"" + row.fields[0] + "\"");
        // emplace does not overwrite, and its second result is false when the fund already has a
        // price. Number and name lead to the same key, so a row for "2" and another for fund 2's
        // name count as a repeat. Rows for unknown funds are passed over, which lets one prices
        // file serve several portfolios.
        if (fund != 0 && !byFund.emplace(fund, *price).second)
            throw CommandFailure(line + ": fund \"" + row.fields[0] + "\" priced twice");
    }
    std::vector<float> prices;
    // The result follows the order of `funds`, not that of the file, because currentValue gets
    // bare prices with no fund numbers beside them. A missing price is therefore a failure and not
    // a gap, which would shift the later prices to the wrong funds.
    for (int k : funds) {
        const auto found = byFund.find(k);
        if (found == byFund.end()) throw CommandFailure(label + ": no price for " + fundLabel(portfolio, k));
        prices.push_back(found->second);
    }
    return prices;
}

// Where the report stopped, named in the whole portfolio: `fund` is the fund reported
// alone (0 for all) and records[d] the whole portfolio's position of record d.
std::string valueError(const Portfolio& whole, int fund, const std::vector<int>& records, const calc::ValueError& e) {
    // A report of one fund sees it as fund 1, so the fund in the error must be translated. With
    // --fund 7 the error says fund 1 and the message names fund 7; a fault at its record 3 is
    // named by records[3].
    const int inWhole = fund != 0 ? fund : e.fund;
    switch (e.step) {
        case calc::ValueStep::Accumulation:
            return fundLabel(whole, inWhole) + ", adding " +
                   recordLabel(whole, fund != 0 ? records[static_cast<std::size_t>(e.record)] : e.record);
        case calc::ValueStep::FundFigures:
            return fundLabel(whole, inWhole) + ", its value, gain or percent";
        case calc::ValueStep::PortfolioTotals:
            return fundLabel(whole, inWhole) + ", adding it to the totals";
        // The percent of the totals belongs to no fund or record, so it leaves the switch for the
        // general text below.
        case calc::ValueStep::PortfolioPercent:
            break;
    }
    return "the totals row (the portfolio's percent)";
}

std::string valueCsv(const CommandArguments& args, const calc::CurrentValueReport& report) {
    CsvWriter csv = valueCsvHeader(args);
    for (const calc::FundValueRow& row : report.rows) {
        csv.text("fund").text(row.name).figure(row.shares, SharePlaces).figure(row.bookCost, MoneyPlaces);
        csv.figure(row.price, MoneyPlaces).figure(row.value, MoneyPlaces).figure(row.gain, MoneyPlaces);
        csv.figure(row.gainPercent, PercentPlaces).endRow();
    }
    const calc::PortfolioValueTotals& t = report.total;
    // The total row has no fund name, and the jump to the value column leaves the price empty,
    // since prices of different funds have no meaningful sum.
    csv.text("total").blank().figure(t.shares, SharePlaces).figure(t.bookCost, MoneyPlaces).column("value");
    csv.figure(t.value, MoneyPlaces).figure(t.gain, MoneyPlaces).figure(t.gainPercent, PercentPlaces).endRow();
    return csv.finish();
}

// The portfolio of one fund: that fund as fund 1 with its records in their order.
// `records` receives each record's position in the whole portfolio.
std::unique_ptr<Portfolio> oneFund(const Portfolio& whole, int fund, std::vector<int>& records) {
    // Builds a separate copy, so the whole portfolio keeps its own numbering for the price lookup
    // and for error messages.
    auto part = std::make_unique<Portfolio>();
    part->fund(AllRecordsFund) = whole.fund(AllRecordsFund);
    part->fundCount = 1;
    part->fund(1) = {whole.fund(fund).name, screenkit::numberToText(1.0f)};
    // Entry 0 is a filler that makes positions start at 1, as records do. If the fund's records
    // stand at 2, 5 and 9, the list ends as 0, 2, 5, 9, and records[2] is 5.
    records.assign(1, 0);
    for (int d = 1; d <= whole.recordsHeld(); ++d) {
        if (whole.record(d).fundNumber != static_cast<float>(fund)) continue;
        // The count goes up first, so that recordsHeld() is already the position of the new record
        // on the next line.
        part->recordCount += 1;
        TransactionRecord& record = part->record(part->recordsHeld());
        record = whole.record(d);
        // Has to follow the copy, which brings the old fund number with it. The fund is number 1
        // in this portfolio, and records with any other number would not belong to it.
        record.fundNumber = 1;
        records.push_back(d);
    }
    return part;
}

std::string valueCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    const std::string& pricesFile = *args.value("prices");
    // Standard input can be read only once, so the second reader would find nothing left.
    if (file == StandardInputName && pricesFile == StandardInputName)
        throw UsageError("the portfolio and the prices cannot both be standard input");
    const std::unique_ptr<Portfolio> whole = readPortfolio(args, file);
    // With --fund the report is that fund's alone, as a portfolio of that one fund.
    const int fund = args.has("fund") ? fundNamed(*whole, *args.value("fund"), file) : 0;
    // Filled only when one fund is reported. For the whole portfolio it stays empty, and
    // valueError then uses the record number as it is.
    std::vector<int> records;
    const std::unique_ptr<Portfolio> part = fund != 0 ? oneFund(*whole, fund, records) : nullptr;
    // Refers to whichever of the two portfolios is reported. Both owners live until the end of the
    // function, so the reference stays valid.
    const Portfolio& portfolio = part ? *part : *whole;
    // As on the screen, no prices are asked when there is nothing to value.
    if (portfolio.recordsHeld() == 0) return noRecords(args.csv, valueCsvHeader(args));
    std::vector<int> priced;
    // Fund numbers here are those of the whole portfolio, as readPrices expects. With --fund 7 the
    // list holds just 7, and its single price lines up with fund 1 of the part.
    for (int k = 1; k <= whole->funds(); ++k)
        if (fund == 0 || k == fund) priced.push_back(k);
    const std::vector<float> prices = readPrices(args, *whole, pricesFile, priced);
    const calc::CurrentValueReport report = calc::currentValue(portfolio, prices);
    if (report.error) arithmeticFailure(file, report.error->fault, valueError(*whole, fund, records, *report.error));
    if (args.csv) return valueCsv(args, report);
    return screenkit::commandLineText(currentValuePrintout(report));
}

// funds -------------------------------------------------------------------------

int recordsOfFund(const Portfolio& portfolio, int fund) {
    // Scans every record on each call. With at most 30 funds and 1,000 records, a full listing
    // costs 30,000 comparisons, so no index is kept.
    int count = 0;
    for (int d = 1; d <= portfolio.recordsHeld(); ++d)
        if (portfolio.record(d).fundNumber == static_cast<float>(fund)) ++count;
    return count;
}

std::string fundsCommand(const CommandArguments& args) {
    const auto portfolio = readPortfolio(args, args.operands[0]);
    if (args.csv) {
        CsvWriter csv{args.tableForm(), {"row", "number", "name", "records"}};
        for (int k = 1; k <= portfolio->funds(); ++k) {
            csv.text("fund").figure(k, 0).text(portfolio->fund(k).name);
            csv.figure(recordsOfFund(*portfolio, k), 0).endRow();
        }
        return csv.finish();
    }
    std::string text = "FUND  RECORDS  NAME\n";
    for (int k = 1; k <= portfolio->funds(); ++k) {
        const std::string number = std::to_string(k);
        const std::string records = std::to_string(recordsOfFund(*portfolio, k));
        // Right-aligns the number in 4 places and the record count in 9, the widths of "FUND" and
        // of "RECORDS" with its two leading spaces. Fund 3 with 12 records gets three spaces
        // before the 3 and seven before the 12. The limits of 30 funds and 1,000 records keep both
        // subtractions above zero; a longer number would wrap round to a huge length. The name
        // comes last, so its length disturbs no column.
        text += std::string(4 - number.size(), ' ') + number + std::string(9 - records.size(), ' ') + records + "  " +
                shown(portfolio->fund(k).name) + "\n";
    }
    return text;
}

// export and import -------------------------------------------------------------

// The columns of an export, which import reads back.
const std::initializer_list<std::string_view> PortfolioColumns = {
    "row", "number", "fund", "type", "date", "price", "shares", "fees", "cash_dividends", "book_cost"};

std::string exportCommand(const CommandArguments& args) {
    return exportedPortfolio(*readPortfolio(args, args.operands[0]), args.tableForm());
}

// One row of an import, its fields by column name.
class ImportRow {
public:
    ImportRow(const screenkit::CsvRow& row, const std::map<std::string, std::size_t, std::less<>>& columns,
              std::string where)
        : row_(row), columns_(columns), where_(std::move(where)) {}

    const std::string& field(std::string_view column) const {
        // The lookup is not tested, so the column must exist and the row must have as many fields
        // as the header. importedPortfolio checks both before it calls field.
        return row_.fields[columns_.find(column)->second];
    }
    // Because this does not return, text and figure can use their optional values right after the
    // test.
    [[noreturn]] void refuse(const std::string& what) const { throw CommandFailure(where_ + ": " + what); }
    // Returns the text in code page 437, ready to be stored, while the message quotes the field as
    // it was given.
    std::string text(std::string_view column, bool mayBeEmpty) const {
        const std::string& value = field(column);
        const std::optional<std::string> text = entryText(value);
        if (!text || (!mayBeEmpty && text->empty()))
            refuse(std::string(column) + " \"" + value + "\" is not a text the file can hold" +
                   (mayBeEmpty ? "" : " (empty)") + " (printable, no double quote, at most 255 characters)");
        return *text;
    }
    // An empty field is 0, which suits figures a record type does not use. Where empty must mean
    // something else, as for the book cost, the caller asks empty() first.
    float figure(std::string_view column) const {
        const std::string& value = field(column);
        if (value.empty()) return 0;
        const std::optional<float> figure = screenkit::exactFigure(value);
        if (!figure)
            refuse(std::string(column) + " \"" + value +
                   "\" is not a figure (digits, at most one point between digits, a minus sign first)");
        return *figure;
    }
    bool empty(std::string_view column) const { return field(column).empty(); }

private:
    // Both references point into data owned by importedPortfolio. Rows can be copied cheaply into
    // its list, but none may outlive the parsed CSV or the column map.
    const screenkit::CsvRow& row_;
    const std::map<std::string, std::size_t, std::less<>>& columns_;
    std::string where_;
};

std::string importCommand(const CommandArguments& args) {
    const fs::path target = portfolioPath(args.operands[0]);
    const std::string& source = args.operands[1];
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone also counts as existing
    // and is not replaced without --replace. The test comes before the source is read, so a
    // refusal costs no work.
    if (fs::exists(fs::symlink_status(target, ec)) && !args.has("replace"))
        throw CommandFailure(target.string() + ": exists; --replace replaces it");
    // The whole CSV is checked and turned into a portfolio before anything is written. An error in
    // the last row therefore leaves an existing target unchanged.
    const auto portfolio =
        importedPortfolio(readFile(args, source, ".CSV", LargestImportFile), fileLabel(source));
    writePortfolio(target, *portfolio);
    return target.string() + ": " + std::to_string(portfolio->funds()) + " funds, " +
           std::to_string(portfolio->recordsHeld()) + " records\n";
}

// add, add-fund and sort ---------------------------------------------------------

// What the record editor's check asks of each type.
std::string typeRule(const std::string& type) {
    // Only words the message; the test itself is recordEntriesFitType. The type must already be
    // one of the four capital letters, because whatever is not B, S or D gets the text for F.
    if (type == "B" || type == "S") return type + ": a price and shares above 0, no cash dividends";
    if (type == "D") return "D: a price and shares above 0 without fees, or cash dividends above 0 alone";
    return "F: fees above 0 alone";
}

std::string addCommand(const CommandArguments& args) {
    const fs::path target = portfolioPath(args.operands[0]);
    const std::string file = target.string();
    // Reads the path already settled for writing, so that reading, writing and messages all
    // concern the same file.
    auto portfolio = portfolioOf(readFile(args, file, ".FLD", LargestPortfolioFile), file);
    const int fund = fundNamed(*portfolio, *args.value("fund"), file);
    // The record editor's refusals, in its order.
    if (portfolio->fund(fund).name.empty()) throw CommandFailure(file + ": No Fund in File to add a record.");
    // With 999 records one more fits and becomes record 1,000; with 1,000 the command stops here.
    if (portfolio->recordCount > MaxRecords - 1)
        throw CommandFailure(file + ": Cannot add more records, limit is 1,000.");
    // A reference into the portfolio, not a copy: appendRecord is handed only the portfolio, so
    // the new record has to be put together in its buffer. Clearing it first leaves options that
    // were not given at their defaults.
    RecordBuffer& buffer = portfolio->recordBuffer;
    buffer = {};
    const std::string& type = *args.value("type");
    // The length is tested first, so type[0] is read only when there is exactly one character.
    if (type.size() != 1 || std::string_view("BSDFbsdf").find(type[0]) == std::string_view::npos)
        throw UsageError("--type \"" + type + "\" is none of B, D, F and S");
    // Clearing this bit turns an ASCII small letter into its capital and leaves a capital alone: b
    // is 0x62 and becomes 0x42, B. That holds for letters only, which the test above has made
    // certain.
    buffer.typeCode = std::string(1, static_cast<char>(type[0] & ~0x20));
    if (args.has("date")) {
        const std::optional<std::string> date = entryText(*args.value("date"));
        if (!date)
            throw UsageError("--date \"" + *args.value("date") +
                             "\" is not a date the entry takes (printable, no double quote, at most 255 characters)");
        buffer.dateText = *date;
    }
    // An option that was not given counts as 0. Whether a 0 is acceptable depends on the type, and
    // recordEntriesFitType decides that once all figures are in.
    const auto figure = [&](const char* option) {
        return args.has(option) ? screenkit::figureArgument(args, option, entryTakesMinus()) : 0.0f;
    };
    buffer.pricePerShare = figure("price");
    buffer.shares = figure("shares");
    buffer.fees = figure("fees");
    buffer.cashDividends = figure("dividends");
    // computeRecordBookCost without its screen.
    if (buffer.typeCode == "S") buffer.shares = 0 - buffer.shares;
    // Has to follow the change of sign: a sale entered as 10 shares is costed, and later stored,
    // as -10.
    buffer.bookCost = recordCost(buffer);
    // Catches infinity and NaN before the record can reach the table; both are reported as an
    // overflow.
    if (!std::isfinite(buffer.bookCost))
        arithmeticFailure(file, calc::ArithmeticFault::Overflow, "the new record's book cost");
    if (!recordEntriesFitType(buffer))
        throw CommandFailure(file + ": Check your entries. Data will not be saved. (" + typeRule(buffer.typeCode) +
                             ")");
    // The buffer carries no fund number set here, so the fund is passed through currentFund, which
    // must be set before appendRecord is called.
    portfolio->currentFund = static_cast<float>(fund);
    appendRecord(*portfolio);
    writePortfolio(target, *portfolio);
    // The new record is the last one, so the count after the addition is also its position.
    return file + ": record " + std::to_string(portfolio->recordsHeld()) + " added to " + fundLabel(*portfolio, fund) +
           "\n";
}

std::string addFundCommand(const CommandArguments& args) {
    const fs::path target = portfolioPath(args.operands[0]);
    const std::string file = target.string();
    // A file that is not there yet starts as the program starts: an empty portfolio.
    std::error_code ec;
    // Only a file that is absent starts a new portfolio. One that exists but is damaged or
    // unreadable is refused and not overwritten, and a link whose target is gone counts as
    // existing.
    auto portfolio = fs::exists(fs::symlink_status(target, ec))
                         ? portfolioOf(readFile(args, file, ".FLD", LargestPortfolioFile), file)
                         : std::make_unique<Portfolio>();
    const std::optional<std::string> name = entryText(*args.value("name"));
    if (!name || name->empty())
        throw UsageError("--name \"" + *args.value("name") +
                         "\" is not a name the entry takes (printable, no double quote, at most 255 characters)");
    // Checked before addFund, so a full portfolio is neither changed nor written.
    if (portfolio->fundCount >= MaxFunds)
        throw CommandFailure(file + ": Funds Names limit 30, cannot add more. Start a new File.");
    addFund(*portfolio, *name);
    writePortfolio(target, *portfolio);
    int position = 0;
    // The new fund need not be the last, since the funds are put in name order, so its position is
    // searched for. Both names are in code page 437, which makes a direct comparison right; the
    // UTF-8 argument would miss a name with accents. If several funds have this name, the highest
    // position is reported.
    for (int k = 1; k <= portfolio->funds(); ++k)
        if (portfolio->fund(k).name == *name) position = k;
    return file + ": " + fundLabel(*portfolio, position) + " added\n";
}

std::string sortCommand(const CommandArguments& args) {
    const fs::path target = portfolioPath(args.operands[0]);
    const std::string file = target.string();
    auto portfolio = portfolioOf(readFile(args, file, ".FLD", LargestPortfolioFile), file);
    // No record is marked here, so the returned position is 0 and can be ignored. The file is
    // written again even when the records were already in order.
    sortRecordTable(*portfolio);
    writePortfolio(target, *portfolio);
    return file + ": " + std::to_string(portfolio->recordsHeld()) + " records in date order\n";
}

}  // namespace

std::string exportedPortfolio(const Portfolio& portfolio, screenkit::TableForm form) {
    CsvWriter csv{form, PortfolioColumns};
    const FundEntry& all = portfolio.fund(AllRecordsFund);
    // The number of this entry is written as the text it is, not as a figure, so that import can
    // put back the same characters.
    csv.text("all_records").text(all.numberText).text(all.name).endRow();
    for (int k = 1; k <= portfolio.funds(); ++k) csv.text("fund").figure(k, 0).text(portfolio.fund(k).name).endRow();
    for (int d = 1; d <= portfolio.recordsHeld(); ++d) {
        const TransactionRecord& r = portfolio.record(d);
        // Rounded to a whole number because it is used as a position to fetch the fund's name as
        // well as being written.
        const int fund = static_cast<int>(r.fundNumber + 0.5f);
        csv.text("record").figure(fund, 0).text(portfolio.fund(fund).name).text(r.typeCode).text(r.dateText);
        // These figures are written exactly and not to the places of the reports: a price rounded
        // to four places would read back as a different number.
        csv.exactFigure(r.pricePerShare).exactFigure(r.shares).exactFigure(r.fees).exactFigure(r.cashDividends);
        csv.exactFigure(r.bookCost).endRow();
    }
    return csv.finish();
}

// Works in two passes over the parsed rows: the first takes the funds and sets the record rows
// aside, the second turns those into records. Any breach throws, so the caller gets a complete
// portfolio or none.
std::unique_ptr<Portfolio> importedPortfolio(std::string_view bytes, const std::string& label) {
    const screenkit::CsvReading csv = screenkit::readCsv(bytes);
    if (csv.badLine != 0) throw CommandFailure(label + ": line " + std::to_string(csv.badLine) + " is not CSV");
    // Must come before front(), which is undefined for an empty list.
    if (csv.rows.empty()) throw CommandFailure(label + ": no header row");
    // std::less<> allows lookups with a string_view, so field and the check for missing columns
    // need not build a string each time.
    std::map<std::string, std::size_t, std::less<>> columns;
    const screenkit::CsvRow& header = csv.rows.front();
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string& name = header.fields[i];
        // A misspelled heading is refused here, so it cannot pass as a column that is merely
        // ignored.
        if (std::find(PortfolioColumns.begin(), PortfolioColumns.end(), name) == PortfolioColumns.end())
            throw CommandFailure(label + ": line " + std::to_string(header.line) + ": unknown column \"" + name + "\"");
        if (!columns.emplace(name, i).second)
            throw CommandFailure(label + ": line " + std::to_string(header.line) + ": column \"" + name + "\" twice");
    }
    // With unknown and repeated names already refused, passing this loop means that the header has
    // exactly the ten columns, in whatever order. ImportRow::field depends on that.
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
        // Built before the field count is checked, because refuse needs the line number. No field
        // may be read until that check has passed.
        const ImportRow row(line, columns, label + ": line " + std::to_string(line.line));
        if (line.fields.size() != header.fields.size())
            row.refuse(std::to_string(line.fields.size()) + " fields where the header has " +
                       std::to_string(header.fields.size()));
        const std::string& kind = row.field("row");
        if (kind == "record") {
            // The test comes before the row is added, so the 1,000th record is accepted and the
            // next one refused.
            if (records.size() == static_cast<std::size_t>(MaxRecords))
                row.refuse("more than 1,000 records, the most a portfolio holds");
            records.push_back(row);
        } else if (kind == "fund") {
            if (portfolio->funds() == MaxFunds) row.refuse("more than 30 funds, the most a portfolio holds");
            // Funds are numbered by the order of their rows. The third fund row may say "3" or
            // leave the number empty, but "4" is refused, because record rows refer to funds by
            // these numbers.
            const std::string expected = std::to_string(portfolio->funds() + 1);
            if (!row.empty("number") && row.field("number") != expected)
                row.refuse("fund number \"" + row.field("number") + "\" where the funds so far make it " + expected);
            // Raised first, so that funds() on the next lines is the position of the new fund.
            portfolio->fundCount += 1;
            portfolio->fund(portfolio->funds()) = {row.text("fund", false),
                                                   screenkit::numberToText(static_cast<float>(portfolio->funds()))};
        } else if (kind == "all_records") {
            // exchange sets the flag and returns its old value, so the first such row passes and a
            // second is refused. The row may be left out, and the entry then stays as a new
            // portfolio has it.
            if (std::exchange(allRecordsGiven, true)) row.refuse("a second row \"all_records\"");
            portfolio->fund(AllRecordsFund) = {row.text("fund", true), row.text("number", true)};
        } else {
            row.refuse("row \"" + kind + "\" is none of all_records, fund and record");
        }
    }
    for (const ImportRow& row : records) {
        // The number decides when it is given, and the name beside it is then not looked at. The
        // name is used only when the number is empty.
        const std::string& named = row.empty("number") ? row.field("fund") : row.field("number");
        const int fund = fundMatching(*portfolio, named);
        // fundMatching also accepts names, so the digits test keeps a name out of the number
        // column. A negative result means several funds share the name, which the added word
        // "alone" tells the user.
        if (fund <= 0 || (!row.empty("number") && !allDigits(named)))
            row.refuse("no fund numbered or named \"" + named + "\"" + (fund < 0 ? " alone" : ""));
        // A new buffer for each row, so that nothing carries over from the record before.
        RecordBuffer buffer;
        buffer.typeCode = row.field("type");
        // Only capital letters pass here, as export writes them; the add command is the one that
        // takes small letters.
        if (buffer.typeCode != "B" && buffer.typeCode != "S" && buffer.typeCode != "D" && buffer.typeCode != "F")
            row.refuse("type \"" + buffer.typeCode + "\" is none of B, S, D and F");
        buffer.dateText = row.text("date", true);
        buffer.pricePerShare = row.figure("price");
        buffer.shares = row.figure("shares");
        buffer.fees = row.figure("fees");
        buffer.cashDividends = row.figure("cash_dividends");
        // A record without its book cost gets the editor's, its sale shares taken as written (negative).
        buffer.bookCost = row.empty("book_cost") ? recordCost(buffer) : row.figure("book_cost");
        // Applies to a book cost given in the file as well as to one worked out.
        if (!std::isfinite(buffer.bookCost)) row.refuse("its book cost overflows single precision");
        portfolio->recordBuffer = buffer;
        portfolio->currentFund = static_cast<float>(fund);
        appendRecord(*portfolio);
    }
    // The loop uses these fields to hand each record to appendRecord. They are cleared so that the
    // finished portfolio keeps no trace of the last row in its working state.
    portfolio->recordBuffer = {};
    portfolio->currentFund = 0;
    portfolio->currentRecord = 0;
    return portfolio;
}

screenkit::CommandLineProgram fundbookCommandLine() {
    using screenkit::CsvOutput;
    // In each entry below, the option names are the keys the command functions pass to has, value
    // and figureArgument, so a change must be made in both places. The options marked true are
    // those whose value a command reads without asking has first.
    screenkit::CommandLineProgram program{
        "fundbook", "fundbook, the fund manager: a portfolio of mutual funds kept in .FLD files.", {}};
    program.commands.push_back({
        "transactions",
        {"FILE.FLD"},
        {{"fund", "FUND", "the fund listed, by number or name; every record when not given"},
         {"price", "P", "value the fund's holding at P per share, as the screen does"}},
        CsvOutput::Optional,
        "The records of one fund, or of all, with totals and average book cost.",
        {"The lines are those of the printout, without its header. --csv gives a row per",
         "record (row \"record\"), then rows \"total\", \"average\" and, with --price, \"value\".",
         "FILE.FLD \"-\" reads the portfolio from standard input."},
        transactionsCommand,
    });
    program.commands.push_back({
        "value",
        {"FILE.FLD"},
        {{"prices", "PRICES.CSV", "a CSV file of fund and price per share (\"-\": standard input)", true},
         {"fund", "FUND", "the report of this fund alone, by number or name"}},
        CsvOutput::Optional,
        "Book cost, value and gain or loss of every fund and of the portfolio.",
        {"Every fund reported needs a price. A fund is named by its number or its name,",
         "the price read as the price entry reads it: digits and a point. The first row",
         "is a header when it names no fund of the portfolio. --csv gives a row per fund",
         "(row \"fund\") and the portfolio's row \"total\"."},
        valueCommand,
    });
    program.commands.push_back({
        "funds",
        {"FILE.FLD"},
        {},
        CsvOutput::Optional,
        "Every fund: its number, its name and how many records it has.",
        {"--csv gives a row per fund (row \"fund\"): number, name, records."},
        fundsCommand,
    });
    // exportCommand does not look at args.csv, since it has no other form of output to offer.
    program.commands.push_back({
        "export",
        {"FILE.FLD"},
        {},
        CsvOutput::Only,
        "The whole portfolio as CSV, which import reads back into the same file.",
        {"Rows: \"all_records\" (the file's entry for all records), \"fund\" for each fund",
         "(number, name), \"record\" for each record in file order (its fund's number and",
         "name, type, date, price, shares, fees, cash_dividends, book_cost). Figures are",
         "the shortest that read back to the file's own: nothing is rounded."},
        exportCommand,
    });
    // The order of the two names matters: importCommand takes the first as the file to write and
    // the second as the CSV to read.
    program.commands.push_back({
        "import",
        {"FILE.FLD", "PORTFOLIO.CSV"},
        {{"replace", "", "replace FILE.FLD when it exists"}},
        CsvOutput::None,
        "Builds a portfolio file from a CSV as export writes it.",
        {"Columns as export gives them, in any order. A record names its fund by number,",
         "or by name when the number is empty; a figure left empty is 0, an empty book",
         "cost the record editor's. Nothing is written when a row breaks a rule of the",
         "file (30 funds, 1,000 records, type B, S, D or F, a date or name the file can",
         "hold, plain figures); the message gives its line. PORTFOLIO.CSV \"-\" is",
         "standard input."},
        importCommand,
    });
    // Fund and type are marked true because addCommand uses both values directly; the date and the
    // figures may be left out and then stay blank or 0.
    program.commands.push_back({
        "add",
        {"FILE.FLD"},
        {{"fund", "FUND", "the fund, by its number or name (letter case ignored)", true},
         {"type", "T", "B bought, S sold, D dividend, F fees", true},
         {"date", "\"YY MM DD\"", "the date, as the record editor takes it"},
         {"price", "P", "price of each share; 0 when not given"},
         {"shares", "N", "number of shares (of a sale too: it is stored negative)"},
         {"fees", "F", "commission or fees"},
         {"dividends", "D", "total of cash dividends"}},
        CsvOutput::None,
        "Adds a record to a fund, as the record editor's A)dd does.",
        {"The same figures, the same checks and the same book cost as the editor; the",
         "record goes last (the sort command puts records in date order). The file is",
         "saved as the save dialog saves it."},
        addCommand,
    });
    program.commands.push_back({
        "add-fund",
        {"FILE.FLD"},
        {{"name", "NAME", "the new fund's name", true}},
        CsvOutput::None,
        "Adds a fund as the fund names' A)dd does; a new FILE.FLD is started.",
        {"The funds are then in name order, their records with them."},
        addFundCommand,
    });
    program.commands.push_back({
        "sort",
        {"FILE.FLD"},
        {},
        CsvOutput::None,
        "Puts the records in date order, as the main menu's Sort Records does.",
        {"Two-digit years 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068."},
        sortCommand,
    });
    return program;
}

}  // namespace fundbook
