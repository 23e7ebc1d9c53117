// The portfolio report: the current value report of every fund at the prices given, on a
// day when one is given, with the portfolio's value at the end of each month at the
// records' own prices; as lines, as a table, or as an HTML page with its charts.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/current_value.h"
#include "fundbook/calc/value_by_month.h"
#include "fundbook/command_support.h"
#include "fundbook/report_lines.h"
#include "fundbook/report_page.h"

namespace fundbook::commands {

namespace {

TableWriter reportCsvHeader(const CommandArguments& args) {
    return TableWriter{args.tableForm(),
                       {"row", "fund", "shares", "book_cost", "price", "value", "gain", "gain_percent", "month"}};
}

std::string reportCsv(const CommandArguments& args, const calc::CurrentValueReport& report,
                      const calc::ValueByMonth& byMonth) {
    TableWriter csv = reportCsvHeader(args);
    writeValueRows(csv, report);
    for (const calc::MonthValue& month : byMonth.months) {
        csv.text("month").column("book_cost").figure(month.bookCost, MoneyPlaces).column("value");
        csv.figure(month.value, MoneyPlaces).column("month").text(monthText(month)).endRow();
    }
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

}  // namespace

std::string reportCommand(const CommandArguments& args) {
    const std::string& file = args.operands[0];
    const std::string& pricesFile = *args.value("prices");
    if (file == StandardInputName && pricesFile == StandardInputName)
        throw UsageError("the portfolio and the prices cannot both be standard input");
    std::optional<CalendarDate> asOf;
    if (const std::string* date = args.value("date")) {
        asOf = commandDate(*date);
        if (!asOf) throw UsageError("--date \"" + *date + "\" is not a date: \"YY MM DD\" or YYYY-MM-DD, 1969 to 2068");
    }
    const std::unique_ptr<Portfolio> whole = readPortfolio(args, file);
    // On a day, the records dated after it are not yet there.
    std::vector<int> positions;
    const auto dated = asOf ? std::make_unique<Portfolio>(calc::recordsUpTo(*whole, *asOf, &positions)) : nullptr;
    const Portfolio& portfolio = dated ? *dated : *whole;
    const std::string title = file == StandardInputName ? "standard input" : file;
    const std::string day = asOf ? isoDateText(*asOf) : "";
    if (portfolio.recordsHeld() == 0) {
        if (args.html) return reportPageHtml({title, day, {}, {}, {}, {}});
        return args.csv ? reportCsvHeader(args).finish() : std::string(NoRecordsMessage) + "\n";
    }

    std::vector<int> funds;
    for (int k = 1; k <= whole->funds(); ++k) funds.push_back(k);
    const calc::CurrentValueReport report = calc::currentValue(portfolio, readPrices(args, *whole, pricesFile, funds));
    if (report.error) {
        calc::ValueError error = *report.error;
        if (dated && error.step == calc::ValueStep::Accumulation)
            error.record = positions[static_cast<std::size_t>(error.record)];
        arithmeticFailure(file, error.fault, valueError(*whole, error));
    }
    const calc::ValueByMonth byMonth = calc::valueByMonth(*whole, asOf);
    if (byMonth.error)
        arithmeticFailure(file, byMonth.error->fault, "the value at the end of " + monthText(*byMonth.errorMonth));

    if (args.html) return reportPageHtml({title, day, report, byMonth, {}, {}});
    if (args.csv) return reportCsv(args, report, byMonth);
    return screenkit::commandLineText(currentValuePrintout(report)) + monthLines(byMonth);
}

}  // namespace fundbook::commands
