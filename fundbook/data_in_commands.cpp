// Records and funds put into a portfolio file, as the record editor and the fund names
// put them in.
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/holdings.h"
#include "fundbook/calc/portfolio_file.h"
#include "fundbook/command_support.h"
#include "fundbook/fund_names.h"

namespace fundbook::commands {

namespace fs = std::filesystem;

namespace {

// What the record editor's check asks of each type.
std::string typeRule(const std::string& type) {
    // Wording for the refusal in addRecord only; recordEntriesFitType makes the decision, so a
    // rule changed there needs its sentence changed here.
    if (type == "B" || type == "S") return type + ": a price and shares above 0, no cash dividends";
    if (type == "D") return "D: a price and shares above 0 without fees, or cash dividends above 0 alone";
    // No test for "F" is needed: addRecord has already refused every letter but B, S, D and F.
    return "F: fees above 0 alone";
}

// The record editor's A)dd on the portfolio the file holds.
std::string addRecord(const CommandArguments& args, const std::string& file, std::unique_ptr<Portfolio>& portfolio) {
    // The pointer is null when the file does not exist; this must come before the first use of the
    // portfolio.
    if (!portfolio) throw CommandFailure(args.operands[0] + ": no such file");
    const int fund = fundNamed(*portfolio, *args.value("fund"), file);
    // The record editor's refusals, in its order.
    if (portfolio->fund(fund).name.empty()) throw CommandFailure(file + ": No Fund in File to add a record.");
    // With 999 records one more still fits; with 1,000 the add is refused.
    if (portfolio->recordCount > MaxRecords - 1)
        throw CommandFailure(file + ": Cannot add more records, limit is 1,000.");
    // A reference, so the figures go straight into the portfolio's own buffer, filled before
    // appendRecord is called.
    RecordBuffer& buffer = portfolio->recordBuffer;
    buffer = {};
    const std::string& type = *args.value("type");
    // The length is tested first, which keeps type[0] valid for an empty value and refuses "BS".
    if (type.size() != 1 || std::string_view("BSDFbsdf").find(type[0]) == std::string_view::npos)
        throw UsageError("--type \"" + type + "\" is none of B, D, F and S");
    // Clearing bit 0x20 makes an ASCII letter a capital: 'b' (0x62) becomes 'B' (0x42), and a
    // capital stays as it is.
    buffer.typeCode = std::string(1, static_cast<char>(type[0] & ~0x20));
    if (args.has("date")) {
        const std::optional<CalendarDate> date = commandDate(*args.value("date"));
        if (!date)
            throw UsageError("--date \"" + *args.value("date") +
                             "\" is not a date (YY MM DD with a real month and day, or YYYY-MM-DD from 1969 to 2068)");
        buffer.dateText = recordDateText(*date);
    }
    const auto figure = [&](const char* option) {
        return args.has(option) ? screenkit::figureArgument(args, option, entryTakesMinus()) : 0.0f;
    };
    buffer.pricePerShare = figure("price");
    buffer.shares = figure("shares");
    buffer.fees = figure("fees");
    buffer.cashDividends = figure("dividends");
    // computeRecordBookCost without its screen.
    if (buffer.typeCode == "S") buffer.shares = 0 - buffer.shares;
    buffer.bookCost = recordCost(buffer);
    if (!std::isfinite(buffer.bookCost))
        arithmeticFailure(file, calc::ArithmeticFault::Overflow, "the new record's book cost");
    if (!recordEntriesFitType(buffer))
        throw CommandFailure(file + ": Check your entries. Data will not be saved. (" + typeRule(buffer.typeCode) +
                             ")");
    // Set before the append, with the fund's number held as a float.
    portfolio->currentFund = static_cast<float>(fund);
    appendRecord(*portfolio);
    // Read after the append, so the count is the new record's number: 13 when 12 were there.
    return file + ": record " + std::to_string(portfolio->recordsHeld()) + " added to " + fundLabel(*portfolio, fund) +
           "\n";
}

}  // namespace

std::string addCommand(const CommandArguments& args) {
    const fs::path target = portfolioPath(args.operands[0]);
    const std::string file = target.string();
    return updatePortfolio(args, target,
                           [&](std::unique_ptr<Portfolio>& portfolio) { return addRecord(args, file, portfolio); });
}

std::string addFundCommand(const CommandArguments& args) {
    const fs::path target = portfolioPath(args.operands[0]);
    const std::string file = target.string();
    TextReading name = readText(*args.value("name"), TextRules::Entry);
    // An empty name is turned into a refused reading, so the one test below covers both cases,
    // before the file is opened for updating.
    if (name.text && name.text->empty()) name = {std::nullopt, "it is empty"};
    if (!name.text)
        throw UsageError("--name \"" + *args.value("name") + "\" is not a name the entry takes: " + name.refusal);
    return updatePortfolio(args, target, [&](std::unique_ptr<Portfolio>& portfolio) {
        // A file that is not there yet starts as the program starts: an empty portfolio.
        if (!portfolio) portfolio = std::make_unique<Portfolio>();
        if (portfolio->fundCount >= MaxFunds)
            throw CommandFailure(file + ": Funds Names limit 30, cannot add more. Start a new File.");
        addFund(*portfolio, *name.text);
        // The fund's place is looked up by name because adding keeps name order: "C" added to "B"
        // and "D" becomes number 2. Among equal names the last one is reported.
        int position = 0;
        for (int k = 1; k <= portfolio->funds(); ++k)
            if (portfolio->fund(k).name == *name.text) position = k;
        return file + ": " + fundLabel(*portfolio, position) + " added\n";
    });
}

}  // namespace fundbook::commands
