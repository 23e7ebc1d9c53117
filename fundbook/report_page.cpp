#include "fundbook/report_page.h"

#include <cstdio>

#include "fundbook/command_support.h"
#include "fundbook/report_lines.h"
#include "screenkit/text/cp437.h"
#include "screenkit/text/html_page.h"
#include "screenkit/text/table_writer.h"

namespace fundbook {

namespace {

using commands::MoneyPlaces;
using commands::PercentPlaces;
using commands::SharePlaces;
using screenkit::HtmlCell;
using screenkit::moneyText;
using screenkit::percentText;
using screenkit::tableFigureText;

HtmlCell money(double value, const char* column) { return {moneyText(value, MoneyPlaces), column, true}; }

void valueSection(screenkit::HtmlPage& html, const calc::CurrentValueReport& report) {
    screenkit::HtmlTable table{"The current value of each fund",
                               {"Fund", "Shares", "Book cost", "Price", "Value", "Gain or loss", "Gain or loss %"},
                               {false, true, true, true, true, true, true},
                               {}};
    screenkit::Chart chart{screenkit::ChartKind::Bars, "Value against book cost, fund by fund", "", {},
                           {{"Book cost", {}}, {"Value", {}}}, "$", true};
    for (const calc::FundValueRow& row : report.rows) {
        const std::string name = screenkit::cp437ToUtf8(row.name);
        table.rows.push_back({{{name, "fund"},
                               {tableFigureText(row.shares, SharePlaces), "shares", true},
                               money(row.bookCost, "book_cost"),
                               money(row.price, "price"),
                               money(row.value, "value"),
                               money(row.gain, "gain"),
                               {percentText(row.gainPercent, PercentPlaces), "gain_percent", true}},
                              "fund"});
        chart.points.push_back(name);
        chart.series[0].values.push_back(row.bookCost);
        chart.series[1].values.push_back(row.value);
    }
    const calc::PortfolioValueTotals& t = report.total;
    table.rows.push_back({{{"Portfolio"},
                           {tableFigureText(t.shares, SharePlaces), "shares", true},
                           money(t.bookCost, "book_cost"),
                           {"", "price", true},
                           money(t.value, "value"),
                           money(t.gain, "gain"),
                           {percentText(t.gainPercent, PercentPlaces), "gain_percent", true}},
                          "total",
                          true});
    chart.description = "Bars side by side for each of the " + std::to_string(report.rows.size()) +
                        " funds: its book cost, then its value at the prices given, from the table beside it. "
                        "The portfolio's value is " +
                        moneyText(t.value) + " against a book cost of " + moneyText(t.bookCost) + ".";
    html.section("Value and book cost").chart(chart, table);
}

void monthSection(screenkit::HtmlPage& html, const calc::ValueByMonth& byMonth) {
    screenkit::HtmlTable table{"The portfolio at the end of each month, at the records' own prices",
                               {"Month", "Book cost", "Value"},
                               {false, true, true},
                               {}};
    screenkit::Chart chart{screenkit::ChartKind::Lines, "The portfolio's value by month", "", {},
                           {{"Book cost", {}}, {"Value", {}}}, "$"};
    chart.months = true;
    for (const calc::MonthValue& month : byMonth.months) {
        table.rows.push_back({{{monthText(month), "month"}, money(month.bookCost, "book_cost"),
                               money(month.value, "value")},
                              "month"});
        chart.points.push_back(monthText(month));
        chart.series[0].values.push_back(month.bookCost);
        chart.series[1].values.push_back(month.value);
    }
    chart.description = "Line chart of the book cost and of the value of the portfolio at the end of each of " +
                        std::to_string(byMonth.months.size()) +
                        " months, each fund at the price of its latest record by then, from the table beside it.";
    html.section("Value by month").chart(chart, table);
    if (byMonth.undatedRecords > 0)
        html.paragraph(std::to_string(byMonth.undatedRecords) +
                       " record(s) have no date the calendar knows and are left out of the months.");
}

std::string optionalPercent(const std::optional<double>& percent) {
    return percent ? percentText(*percent, PercentPlaces) : "";
}

void returnsSection(screenkit::HtmlPage& html, const std::vector<FundReturnRow>& returns) {
    screenkit::HtmlTable table{"Returns per fund, in percent a year",
                               {"Fund", "Money-weighted", "Time-weighted", "Note"},
                               {false, true, true, false},
                               {}};
    for (const FundReturnRow& row : returns)
        table.rows.push_back({{{row.fund},
                               {optionalPercent(row.moneyWeighted), "", true},
                               {optionalPercent(row.timeWeighted), "", true},
                               {row.note}}});
    html.section("Returns per fund").table(table);
}

void gainsSection(screenkit::HtmlPage& html, const RealisedGains& gains) {
    screenkit::HtmlTable table{"Gains realised in " + std::to_string(gains.year),
                               {"Fund", "Proceeds", "Cost", "Gain or loss"},
                               {false, true, true, true},
                               {}};
    for (const RealisedGainRow& row : gains.rows)
        table.rows.push_back({{{row.fund}, money(row.proceeds, ""), money(row.cost, ""), money(row.gain, "")}});
    table.rows.push_back(
        {{{"Total"}, money(gains.proceeds, ""), money(gains.cost, ""), money(gains.gain, "")}, "", true});
    html.section("Realised gains this year").table(table);
}

}  // namespace

std::string monthText(const calc::MonthValue& month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", month.year, month.month);
    return text;
}

std::string reportPageHtml(const ReportPage& page) {
    screenkit::HtmlPage html("Portfolio report: " + page.file + (page.asOf.empty() ? "" : " on " + page.asOf));
    if (page.value.rows.empty()) return html.paragraph(std::string(NoRecordsMessage)).finish();
    const calc::PortfolioValueTotals& t = page.value.total;
    html.figures({{"Book cost", moneyText(t.bookCost)},
                  {"Value", moneyText(t.value)},
                  {"Gain or loss", moneyText(t.gain)},
                  {"Gain or loss %", percentText(t.gainPercent, PercentPlaces)}});
    valueSection(html, page.value);
    if (!page.byMonth.months.empty()) monthSection(html, page.byMonth);
    else html.section("Value by month").paragraph("No record has a price, so there is no value by month to show.");
    if (!page.returns.empty()) returnsSection(html, page.returns);
    if (page.gains) gainsSection(html, *page.gains);
    return html.finish();
}

}  // namespace fundbook
