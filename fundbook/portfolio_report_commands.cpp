// The portfolio report: the current value report of every fund at the prices given, or
// at the price history's on the report's day, with the portfolio's value at the end of
// each month at the records' and the history's prices, the annual returns to the day and
// the gains realised in its year up to it; as lines, as a table, or as an HTML page with
// its charts.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/current_value.h"
#include "fundbook/calc/gains.h"
#include "fundbook/calc/history.h"
#include "fundbook/calc/returns.h"
#include "fundbook/calc/value_by_month.h"
#include "fundbook/command_support.h"
#include "fundbook/report_lines.h"
#include "fundbook/report_page.h"

namespace fundbook::commands {

namespace {

TableWriter reportCsvHeader(const CommandArguments& args) {
    return TableWriter{args.tableForm(),
                       {"row", "fund", "shares", "book_cost", "price", "value", "gain", "gain_percent", "price_date",
                        "month", "from", "to", "money_weighted_percent", "time_weighted_percent", "price_from",
                        "problem", "date", "proceeds", "cost", "cash_dividends", "share_dividends"}};
}

// The returns and the gains as the report has them: their figures, or why there are none.
struct Earnings {
    std::optional<calc::FundReturns> returns;
    std::string returnsProblem;
    std::optional<calc::GainsReport> gains;
    std::string gainsProblem;
    int year = 0;
    std::vector<std::string> funds;  // names by number
};

std::string undatedWords(const Portfolio& portfolio, const calc::UndatedRecord& r) {
    return recordLabel(portfolio, r.position) + ": its date \"" + shown(portfolio.record(r.position).dateText) +
           "\" is not a date (YY MM DD)";
}

// As returns and gains give them, on `day` and in its year up to it; a fault that would
// stop those commands is said instead of the section's figures.
Earnings earningsOf(const Portfolio& portfolio, const calc::PriceHistory& history, const CalendarDate& day,
                    std::span<const std::optional<float>> given) {
    Earnings e;
    e.year = day.year;
    calc::FundHistory records = calc::historyOf(portfolio);
    e.funds = records.funds;
    const calc::FundReturns returns = calc::returnsOf(records, history, day, given);
    if (returns.fault == calc::ReturnsFault::UndatedRecord)
        e.returnsProblem = "No returns: " + undatedWords(portfolio, returns.undated) + ".";
    else if (returns.fault == calc::ReturnsFault::NoPrice)
        e.returnsProblem = "No returns: no price of " + fundLabel(portfolio, returns.unpricedFund) + " on or before " +
                           isoDateText(day) + ".";
    else
        e.returns = returns;
    // The records after the day are not yet there; an undated one stays, to be said.
    std::erase_if(records.records, [&day](const calc::HistoryRecord& r) {
        const std::optional<CalendarDate> date = recordDate(r.record.dateText);
        return date && *date > day;
    });
    const calc::GainsReport gains = calc::gainsOf(records, e.year);
    if (gains.fault == calc::GainsFault::UndatedRecord)
        e.gainsProblem = "No gains: " + undatedWords(portfolio, gains.record) + ".";
    else if (gains.fault == calc::GainsFault::Oversold)
        e.gainsProblem = "No gains: " + recordLabel(portfolio, gains.record.position) +
                         " sells more shares than the fund held.";
    else
        e.gains = gains;
    return e;
}

void writeEarningsRows(TableWriter& csv, const Earnings& e) {
    if (e.returns) {
        const calc::FundReturns& returns = *e.returns;
        const auto row = [&](const char* kind, const calc::FundReturn& r) {
            csv.text(kind);
            if (r.fund != 0) csv.text(r.name);
            csv.column("shares").figure(r.shares, SharePlaces);
            if (r.priceDate) csv.column("price").exactFigure(r.price);
            csv.column("value").figure(r.value, MoneyPlaces);
            if (r.priceDate) csv.column("price_date").text(isoDateText(*r.priceDate));
            csv.column("from").text(isoDateText(r.from)).text(isoDateText(returns.to));
            rateField(csv, r.moneyWeighted);
            rateField(csv, r.timeWeighted);
            if (r.priceDate) csv.text(priceSourceName(r.source));
            const std::string problem = returnProblems(r);
            if (!problem.empty()) csv.column("problem").text(problem);
            csv.endRow();
        };
        for (const calc::FundReturn& r : returns.funds) row("return", r);
        row("return_total", returns.portfolio);
    } else {
        csv.text("return_total").column("problem").text(e.returnsProblem).endRow();
    }
    if (!e.gains) {
        csv.text("gains_total").column("problem").text(e.gainsProblem).endRow();
        return;
    }
    for (const calc::SaleGain& s : e.gains->sales) {
        csv.text("gain_sale").text(e.funds[static_cast<std::size_t>(s.fund - 1)]).figure(s.shares, SharePlaces);
        csv.column("gain").figure(s.gain, MoneyPlaces).column("date").text(isoDateText(s.date));
        csv.figure(s.proceeds, MoneyPlaces).figure(s.cost, MoneyPlaces).endRow();
    }
    const auto totals = [&](const calc::YearTotals& t) {
        csv.column("gain").figure(t.gain, MoneyPlaces).column("proceeds").figure(t.proceeds, MoneyPlaces);
        csv.figure(t.cost, MoneyPlaces).figure(t.cashDividends, MoneyPlaces).figure(t.shareDividends, MoneyPlaces);
        csv.endRow();
    };
    for (const calc::FundGains& f : e.gains->funds) {
        csv.text("gain_fund").text(f.name);
        totals(f.totals);
    }
    csv.text("gains_total");
    totals(e.gains->total);
}

std::string reportCsv(const CommandArguments& args, const calc::CurrentValueReport& report,
                      const std::vector<DatedPrice>* dated, const calc::ValueByMonth& byMonth, const Earnings& e) {
    TableWriter csv = reportCsvHeader(args);
    writeValueRows(csv, report, dated);
    for (const calc::MonthValue& month : byMonth.months) {
        csv.text("month").column("book_cost").figure(month.bookCost, MoneyPlaces).column("value");
        csv.figure(month.value, MoneyPlaces).column("month").text(monthText(month)).endRow();
    }
    writeEarningsRows(csv, e);
    return csv.finish();
}

std::string rightAligned(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string monthLines(const calc::ValueByMonth& byMonth) {
    if (byMonth.months.empty()) return {};
    std::string lines = "\n MONTH          BOOK COST            VALUE\n";
    for (const calc::MonthValue& month : byMonth.months)
        lines += " " + monthText(month) + rightAligned(screenkit::tableFigureText(month.bookCost, MoneyPlaces), 19) +
                 rightAligned(screenkit::tableFigureText(month.value, MoneyPlaces), 17) + "\n";
    return lines;
}

std::string earningsLines(const Earnings& e, const CalendarDate& day) {
    const std::string returns = e.returns ? returnsLines(*e.returns)
                                          : "ANNUAL RETURNS TO " + isoDateText(day) + "\n" + e.returnsProblem + "\n";
    const std::string gains = e.gains ? gainsLines(*e.gains, e.funds)
                                      : "REALISED GAINS " + std::to_string(e.year) + ", AVERAGE COST\n" +
                                            e.gainsProblem + "\n";
    return "\n" + returns + "\n" + gains;
}

}  // namespace

std::string reportCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    // Without a prices file, the prices are the history's on or before the report's day.
    const std::string* pricesFile = args.value("prices");
    refuseTwoStandardInputs(file, pricesFile);
    std::optional<CalendarDate> asOf;
    if (const std::string* date = args.value("date")) {
        asOf = commandDate(*date);
        if (!asOf) throw UsageError("--date \"" + *date + "\" is not a date: \"YY MM DD\" or YYYY-MM-DD, 1969 to 2068");
    }
    // The day of the returns, of the gains' year and of the history's prices: --date, else today.
    const CalendarDate day = asOf ? *asOf : dateArgument(args, "date");
    if (!pricesFile) priceHistoryPath(file);  // standard input has none: refused before it is read
    const std::unique_ptr<Portfolio> whole = readPortfolio(args, file);
    // On a day, the records dated after it are not yet there.
    std::vector<int> positions;
    const auto dated = asOf ? std::make_unique<Portfolio>(calc::recordsUpTo(*whole, *asOf, &positions)) : nullptr;
    const Portfolio& portfolio = dated ? *dated : *whole;
    const std::string title = file == StandardInputName ? "standard input" : file;
    const std::string dayText = asOf ? isoDateText(*asOf) : "";
    if (portfolio.recordsHeld() == 0) {
        if (args.html) return reportPageHtml({title, dayText, {}, {}, {}, {}, {}, {}, {}, 0, {}});
        return args.csv ? reportCsvHeader(args).finish() : std::string(NoRecordsMessage) + "\n";
    }

    const calc::PriceHistory history = file == StandardInputName ? calc::PriceHistory{} : readPriceHistoryOf(file);
    std::vector<int> funds;
    for (int k = 1; k <= whole->funds(); ++k) funds.push_back(k);
    std::vector<float> prices;
    std::vector<DatedPrice> historyUsed;
    std::vector<std::optional<float>> given(funds.size());
    if (pricesFile) {
        prices = readPrices(args, *whole, *pricesFile, funds);
        given.assign(prices.begin(), prices.end());
    } else {
        historyUsed = historyPrices(portfolio, file, history, day, funds);
        for (const DatedPrice& p : historyUsed) prices.push_back(p.price);
    }
    const calc::CurrentValueReport report = calc::currentValue(portfolio, prices);
    if (report.error) {
        calc::ValueError error = *report.error;
        if (dated && error.step == calc::ValueStep::Accumulation)
            error.record = positions[static_cast<std::size_t>(error.record)];
        arithmeticFailure(file, error.fault, valueError(*whole, error));
    }
    const calc::ValueByMonth byMonth = calc::valueByMonth(*whole, asOf, history);
    if (byMonth.error)
        arithmeticFailure(file, byMonth.error->fault, "the value at the end of " + monthText(*byMonth.errorMonth));
    // As returns gives them with the same day and prices file.
    const Earnings earnings = earningsOf(*whole, history, day, given);

    const std::vector<DatedPrice>* datedPrices = pricesFile ? nullptr : &historyUsed;
    if (args.html) {
        ReportPage page{title, dayText, report, {}, byMonth, earnings.returns, earnings.returnsProblem,
                        earnings.gains, earnings.gainsProblem, earnings.year, earnings.funds};
        for (const DatedPrice& p : historyUsed) page.priceDates.push_back(p.date ? isoDateText(*p.date) : "");
        return reportPageHtml(page);
    }
    if (args.csv) return reportCsv(args, report, datedPrices, byMonth, earnings);
    const std::string printout = screenkit::commandLineText(currentValuePrintout(report));
    return printout + (pricesFile ? "" : pricesUsedText(portfolio, file, funds, historyUsed)) + monthLines(byMonth) +
           earningsLines(earnings, day);
}

}  // namespace fundbook::commands
