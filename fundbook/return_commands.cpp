// What the portfolio earned: the annual returns of each fund and in all, and the gains
// realised in a year with its dividends. Both read the portfolio joined to its archives.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/gains.h"
#include "fundbook/calc/history.h"
#include "fundbook/calc/returns.h"
#include "fundbook/command_support.h"
#include "screenkit/text/pictures.h"

namespace fundbook::commands {

namespace {

// The portfolio after its archives, oldest first, as one history.
struct JoinedFiles {
    // Runs parallel to portfolios: the same index gives a file's name and its contents, and it is
    // also the file number that an UndatedRecord carries.
    std::vector<std::string> names;
    std::vector<std::unique_ptr<Portfolio>> portfolios;
    calc::FundHistory history;

    // joinedFiles adds the command's own file after the archives, so the last portfolio is the
    // live one and there is at least one.
    const Portfolio& live() const { return *portfolios.back(); }
    // Names a record for an error message by its file and its place there, since with archives the
    // record may not be in the file the user named.
    std::string recordName(const calc::UndatedRecord& r) const {
        return fileLabel(names[static_cast<std::size_t>(r.file)]) + ": " +
               recordLabel(*portfolios[static_cast<std::size_t>(r.file)], r.position);
    }
    std::string dateOf(const calc::UndatedRecord& r) const {
        return shown(portfolios[static_cast<std::size_t>(r.file)]->record(r.position).dateText);
    }
};

// Reads the archives and then the live file, and joins their histories in that order. The whole
// list of names is checked before the first file is opened, so a mistake in it is reported as a
// usage error.
JoinedFiles joinedFiles(const CommandArguments& args, const std::string& file) {
    JoinedFiles joined;
    if (const std::string* list = args.value("archive")) {
        std::size_t start = 0;
        // The test allows start to equal the size so that a comma at the end is noticed: "a,"
        // gives "a", then start is 2 and the name is empty, which is refused. After the last name,
        // start is size plus 1 and the loop ends.
        while (start <= list->size()) {
            const std::size_t comma = std::min(list->find(',', start), list->size());
            const std::string name = list->substr(start, comma - start);
            if (name.empty()) throw UsageError("--archive \"" + *list + "\" names an empty file");
            if (name == StandardInputName) throw UsageError("an archive cannot be standard input");
            joined.names.push_back(name);
            start = comma + 1;
        }
    }
    joined.names.push_back(file);
    std::vector<calc::FundHistory> files;
    for (std::size_t f = 0; f < joined.names.size(); ++f) {
        joined.portfolios.push_back(readPortfolio(args, joined.names[f]));
        // The index goes into the history as its file number, which is how a later fault finds its
        // way back to names and portfolios.
        files.push_back(calc::historyOf(*joined.portfolios.back(), static_cast<int>(f)));
    }
    calc::JoinedHistory all = calc::joinHistories(files);
    if (all.unmatched) {
        // The message names this file and the one before it, so it counts on the number being at
        // least 1. The first file has no earlier one to disagree with.
        const std::size_t f = static_cast<std::size_t>(*all.unmatched);
        throw CommandFailure(fileLabel(joined.names[f]) + ": its opening records do not stand for the records of " +
                             joined.names[f - 1] + " (give the archives oldest first, each as archive made it)");
    }
    joined.history = std::move(all.history);
    return joined;
}

// Gives a fund number of the joined history, not of the live portfolio, with 0 for all funds. The
// user's choice is looked up in the live portfolio first, and the fund's name then leads from one
// numbering to the other.
int historyFund(const CommandArguments& args, const JoinedFiles& joined, const std::string& file) {
    if (!args.has("fund")) return 0;
    const int fund = fundNamed(joined.live(), *args.value("fund"), file);
    return joined.history.fundNamed(joined.live().fund(fund).name);
}

[[noreturn]] void undatedFailure(const JoinedFiles& joined, const calc::UndatedRecord& r) {
    throw CommandFailure(joined.recordName(r) + ": its date \"" + joined.dateOf(r) +
                         "\" is not a date (YY MM DD)");
}

// Text that is already wide enough comes back whole, so a large figure pushes its line out rather
// than losing digits. "COST" at width 12, set to the right, gets eight spaces in front.
std::string padded(std::string text, std::size_t width, bool right = false) {
    if (text.size() >= width) return text;
    return right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

// The fund's name cut to `width` characters of code page 437, then as UTF-8.
std::string nameColumn(const std::string& cp437, std::size_t width) {
    // Cutting and padding come before the conversion because code page 437 has one byte for a
    // character, while UTF-8 can take several. Done afterwards, the widths would be wrong and a
    // character could be split.
    return shown(padded(cp437.substr(0, width), width));
}

std::string money(double value) { return screenkit::plainDecimal(value, MoneyPlaces); }

// returns -----------------------------------------------------------------------

std::string rateText(const calc::AnnualRate& rate) {
    return rate.rate ? screenkit::plainDecimal(*rate.rate * 100, RatePlaces) + "%" : std::string("-");
}

}  // namespace

// The words of the CSV's price_from column. There is no default case; a value outside the three
// falls through to the empty text.
const char* priceSourceName(calc::PriceSource source) {
    switch (source) {
        case calc::PriceSource::Given: return "prices file";
        case calc::PriceSource::History: return "history";
        case calc::PriceSource::Record: return "record";
    }
    return "";
}

// A missing rate still takes up its column, so that the fields after it stay under their headings.
void rateField(TableWriter& csv, const calc::AnnualRate& rate) {
    if (rate.rate) csv.figure(*rate.rate * 100, RatePlaces);
    else csv.blank();
}

// The money-weighted problem comes first. The "; " is added only when both have one, so a single
// problem stands alone and none gives an empty text.
std::string returnProblems(const calc::FundReturn& row) {
    std::string text = row.moneyWeighted.problem;
    if (!row.timeWeighted.problem.empty()) text += (text.empty() ? "" : "; ") + row.timeWeighted.problem;
    return text;
}

std::string returnsLines(const calc::FundReturns& returns) {
    // A line of the fund's name, then one of its figures, as the value report lays them out.
    std::string text = "ANNUAL RETURNS TO " + isoDateText(returns.to) + "\n";
    text += "FUND\n  " + padded("FROM", 10) + padded("VALUE", 14, true) + padded("MONEY-W", 10, true) +
            padded("TIME-W", 10, true) + padded("PRICE", 11, true) + "  PRICE DATE\n";
    // Problems are gathered here while the lines are made and put after the total, so that they do
    // not break up the table.
    std::string notes;
    const auto line = [&](const std::string& name, const calc::FundReturn& r, const std::string& price) {
        // The start date needs no padding: in the form "2025-01-31" it fills the ten characters of
        // FROM by itself.
        text += shown(name) + "\n  " + isoDateText(r.from) + padded(money(r.value), 14, true) +
                padded(rateText(r.moneyWeighted), 10, true) + padded(rateText(r.timeWeighted), 10, true) + price +
                "\n";
        const std::string label = name == "TOTAL" ? std::string("the portfolio") : inQuotes(name);
        if (!r.moneyWeighted.problem.empty()) notes += label + ": " + r.moneyWeighted.problem + "\n";
        if (!r.timeWeighted.problem.empty()) notes += label + ": " + r.timeWeighted.problem + "\n";
    };
    // A fund without a price date gets "-" in the price column and no date after it. The portfolio
    // line below passes an empty text, as it has no price of its own.
    for (const calc::FundReturn& r : returns.funds)
        line(r.name, r,
             r.priceDate ? padded(screenkit::plainDecimal(r.price, PricePlaces), 11, true) + "  " +
                               isoDateText(*r.priceDate)
                         : padded("-", 11, true));
    line("TOTAL", returns.portfolio, "");
    return text + notes;
}

// `funds` holds the names by fund number, the first for fund 1. Both tables come to 80 columns: 10
// + 2 + 20 + 4 times 12 for the sales, and 20 + 5 times 12 for the funds.
std::string gainsLines(const calc::GainsReport& gains, const std::vector<std::string>& funds) {
    const std::string year = std::to_string(gains.year);
    std::string text = "REALISED GAINS " + year + ", AVERAGE COST\n";
    if (gains.sales.empty()) {
        text += "No sales in " + year + ".\n";
    } else {
        text += padded("DATE", 10) + "  " + padded("FUND", 20) + padded("SHARES", 12, true) +
                padded("PROCEEDS", 12, true) + padded("COST", 12, true) + padded("GAIN/LOSS", 12, true) + "\n";
        for (const calc::SaleGain& s : gains.sales)
            text += isoDateText(s.date) + "  " + nameColumn(funds[static_cast<std::size_t>(s.fund - 1)], 20) +
                    padded(screenkit::plainDecimal(s.shares, SharePlaces), 12, true) +
                    padded(money(s.proceeds), 12, true) + padded(money(s.cost), 12, true) +
                    padded(money(s.gain), 12, true) + "\n";
    }
    text += "\n" + padded("FUND", 20) + padded("PROCEEDS", 12, true) + padded("COST", 12, true) +
            padded("GAIN/LOSS", 12, true) + padded("CASH DIVS", 12, true) + padded("SHARE DIVS", 12, true) + "\n";
    const auto totals = [&](const std::string& name, const calc::YearTotals& t) {
        text += nameColumn(name, 20) + padded(money(t.proceeds), 12, true) + padded(money(t.cost), 12, true) +
                padded(money(t.gain), 12, true) + padded(money(t.cashDividends), 12, true) +
                padded(money(t.shareDividends), 12, true) + "\n";
    };
    for (const calc::FundGains& f : gains.funds) totals(f.name, f.totals);
    totals("TOTAL", gains.total);
    return text;
}

std::string returnsCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    const CalendarDate date = dateArgument(args, "date");
    const JoinedFiles joined = joinedFiles(args, file);
    const Portfolio& live = joined.live();
    const int fund = historyFund(args, joined, file);
    // Standard input has no file name by which a price history could be found, so an empty history
    // stands in.
    const calc::PriceHistory history = file == StandardInputName ? calc::PriceHistory{} : readPriceHistoryOf(file);
    // One place for each fund of the joined history, at its number less 1. A place left without a
    // value means that no price was given for that fund.
    std::vector<std::optional<float>> given(static_cast<std::size_t>(joined.history.fundCount()));
    if (const std::string* pricesFile = args.value("prices")) {
        refuseTwoStandardInputs(file, pricesFile);
        // Holds numbers of the live portfolio, narrowed to one fund where --fund was given, so
        // that prices are asked for just the funds the report needs. readPrices answers in the
        // same order, which lets prices[i] be paired with priced[i] below.
        std::vector<int> priced;
        for (int k = 1; k <= live.funds(); ++k)
            if (fund == 0 || joined.history.fundNamed(live.fund(k).name) == fund) priced.push_back(k);
        const std::vector<float> prices = readPrices(args, live, *pricesFile, priced);
        // Goes from the live number through the name to the history's number: a fund that is 2 in
        // the live file and 5 in the history fills given[4].
        for (std::size_t i = 0; i < priced.size(); ++i)
            given[static_cast<std::size_t>(joined.history.fundNamed(live.fund(priced[i]).name) - 1)] = prices[i];
    }
    const calc::FundReturns returns = calc::returnsOf(joined.history, history, date, given, fund);
    // Faults are dealt with before any line is made, so a failing command gives an error and no
    // half-written report.
    if (returns.fault == calc::ReturnsFault::UndatedRecord) undatedFailure(joined, returns.undated);
    if (returns.fault == calc::ReturnsFault::NoPrice)
        throw CommandFailure(fileLabel(file) + ": no price of fund " +
                             inQuotes(joined.history.fundName(returns.unpricedFund)) + " on or before " +
                             isoDateText(date) + " (record one with fundbook price, or give --prices)");
    if (args.csv) {
        TableWriter csv{args.tableForm(),
                        {"row", "fund", "from", "to", "shares", "value", "money_weighted_percent",
                         "time_weighted_percent", "price", "price_date", "price_from", "problem"}};
        // The calls follow the order of the header, since fields are placed one after another.
        // Price, date and source are written together or left blank together, and the problem
        // comes last, where there is one.
        const auto row = [&](const char* kind, const calc::FundReturn& r) {
            csv.text(kind).text(r.name);
            csv.text(isoDateText(r.from)).text(isoDateText(returns.to)).figure(r.shares, SharePlaces);
            csv.figure(r.value, MoneyPlaces);
            rateField(csv, r.moneyWeighted);
            rateField(csv, r.timeWeighted);
            if (r.priceDate) csv.exactFigure(r.price).text(isoDateText(*r.priceDate)).text(priceSourceName(r.source));
            else csv.blank().blank().blank();
            if (!returnProblems(r).empty()) csv.text(returnProblems(r));
            csv.endRow();
        };
        for (const calc::FundReturn& r : returns.funds) row("fund", r);
        // With no funds there is nothing to sum, so the total row is left out too.
        if (!returns.funds.empty()) row("total", returns.portfolio);
        return csv.finish();
    }
    if (returns.funds.empty()) return "No records on or before " + isoDateText(date) + ".\n";
    return returnsLines(returns);
}

// gains -------------------------------------------------------------------------

std::string gainsCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    const std::string& yearText = *args.value("year");
    // Anything but four digits becomes 0, which is below the first year, so the range test below
    // refuses it as well: "99" ends there just like "1900". The length test also keeps stoi from
    // being given a number too large for an int.
    const int year = allDigits(yearText) && yearText.size() == 4 ? std::stoi(yearText) : 0;
    if (year < FirstRecordYear || year > LastRecordYear)
        throw UsageError("--year \"" + yearText + "\" is not a year a record can hold (1969 to 2068)");
    const JoinedFiles joined = joinedFiles(args, file);
    const int fund = historyFund(args, joined, file);
    const calc::GainsReport gains = calc::gainsOf(joined.history, year, fund);
    // Both faults point to their record through gains.record, and both end the command before any
    // output.
    if (gains.fault == calc::GainsFault::UndatedRecord) undatedFailure(joined, gains.record);
    if (gains.fault == calc::GainsFault::Oversold)
        throw CommandFailure(joined.recordName(gains.record) + " sells more shares than the fund held");
    if (args.csv) {
        TableWriter csv{args.tableForm(),
                        {"row", "date", "fund", "shares", "proceeds", "cost", "gain", "cash_dividends",
                         "share_dividends"}};
        for (const calc::SaleGain& s : gains.sales) {
            csv.text("sale").text(isoDateText(s.date)).text(joined.history.fundName(s.fund));
            csv.figure(s.shares, SharePlaces).figure(s.proceeds, MoneyPlaces).figure(s.cost, MoneyPlaces);
            csv.figure(s.gain, MoneyPlaces).endRow();
        }
        // Moves to the proceeds column by name, so it can follow a fund row, which has filled
        // three columns, as well as the total row, which has filled one. It also ends the row.
        const auto totals = [&](const calc::YearTotals& t) {
            csv.column("proceeds").figure(t.proceeds, MoneyPlaces).figure(t.cost, MoneyPlaces);
            csv.figure(t.gain, MoneyPlaces).figure(t.cashDividends, MoneyPlaces);
            csv.figure(t.shareDividends, MoneyPlaces).endRow();
        };
        for (const calc::FundGains& f : gains.funds) {
            csv.text("fund").blank().text(f.name);
            totals(f.totals);
        }
        csv.text("total");
        totals(gains.total);
        return csv.finish();
    }
    // The history's own names are passed, not those of the live portfolio, because the sales carry
    // the history's fund numbers.
    return gainsLines(gains, joined.history.funds);
}

}  // namespace fundbook::commands
