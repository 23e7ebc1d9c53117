/*
 * Builds the whole HTML report from a filled ReportPage and gives it back as one string.
 * reportPageHtml opens the page, shows the four headline figures, then passes the same HtmlPage to
 * one section function after another, so the order of the calls is the order on the page. The
 * section functions lay out figures that arrive already worked out. Tables are matched by
 * position: header, figureColumns and the cells of a row must change together. Fund names come in
 * code page 437 and are converted to UTF-8 before they go into a cell or a chart.
 */
#include "fundbook/report_page.h"

#include <cstdio>

#include "fundbook/command_support.h"
#include "fundbook/report_lines.h"
#include "screenkit/text/cp437.h"
#include "screenkit/text/html_page.h"
#include "screenkit/text/number_text.h"
#include "screenkit/text/table_writer.h"

namespace fundbook {

namespace {

using commands::MoneyPlaces;
using commands::PercentPlaces;
using commands::RatePlaces;
using commands::SharePlaces;
using screenkit::HtmlCell;
using screenkit::HtmlRow;
using screenkit::moneyText;
using screenkit::percentText;
using screenkit::tableFigureText;

// The second member of the cell is the column name the figure goes by, and the last marks it as a
// figure rather than text, in step with the true entries of figureColumns.
HtmlCell money(double value, const char* column) { return {moneyText(value, MoneyPlaces), column, true}; }

void valueSection(screenkit::HtmlPage& html, const calc::CurrentValueReport& report,
                  const std::vector<std::string>& priceDates) {
    screenkit::HtmlTable table{"The current value of each fund",
                               {"Fund", "Shares", "Book cost", "Price", "Value", "Gain or loss", "Gain or loss %"},
                               {false, true, true, true, true, true, true},
                               {}};
    screenkit::Chart chart{screenkit::ChartKind::Bars, "Value against book cost, fund by fund", "", {},
                           {{"Book cost", {}}, {"Value", {}}}, "$", true};
    // Price dates come for the whole table or not at all. A list that is not empty adds an eighth
    // column and is then read once for each row, so it must hold at least as many dates as the
    // report has rows.
    const bool dated = !priceDates.empty();
    if (dated) {
        table.header.push_back("Price date");
        table.figureColumns.push_back(false);
    }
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
        // chart.points has one name for each row already done, so its size is the index of this
        // row: 0 at the first fund, 1 at the second. The date must therefore be added before the
        // name is pushed below.
        if (dated) table.rows.back().cells.push_back({priceDates[chart.points.size()], "price_date"});
        chart.points.push_back(name);
        chart.series[0].values.push_back(row.bookCost);
        chart.series[1].values.push_back(row.value);
    }
    const calc::PortfolioValueTotals& t = report.total;
    // The price cell stays empty because funds with different prices have no common one, but it
    // must be there to keep value, gain and percentage under their headings.
    table.rows.push_back({{{"Portfolio"},
                           {tableFigureText(t.shares, SharePlaces), "shares", true},
                           money(t.bookCost, "book_cost"),
                           {"", "price", true},
                           money(t.value, "value"),
                           money(t.gain, "gain"),
                           {percentText(t.gainPercent, PercentPlaces), "gain_percent", true}},
                          "total",
                          true});
    // The total row needs its eighth cell as well, left empty, so that it is as long as the fund
    // rows.
    if (dated) table.rows.back().cells.push_back({"", "price_date"});
    // The chart in words, set after the loop and before the chart is handed over. It counts the
    // fund rows and takes both sums from the report's total.
    chart.description = "Bars side by side for each of the " + std::to_string(report.rows.size()) +
                        " funds: its book cost, then its value at the prices given, from the table beside it. "
                        "The portfolio's value is " +
                        moneyText(t.value) + " against a book cost of " + moneyText(t.bookCost) + ".";
    html.section("Value and book cost").chart(chart, table);
}

void monthSection(screenkit::HtmlPage& html, const calc::ValueByMonth& byMonth) {
    screenkit::HtmlTable table{"The portfolio at the end of each month, at the latest prices of the records and the price history",
                               {"Month", "Book cost", "Value"},
                               {false, true, true},
                               {}};
    screenkit::Chart chart{screenkit::ChartKind::Lines, "The portfolio's value by month", "", {},
                           {{"Book cost", {}}, {"Value", {}}}, "$"};
    // Tells the chart that its points are months; they are given as the same monthText the table
    // shows.
    chart.months = true;
    for (const calc::MonthValue& month : byMonth.months) {
        table.rows.push_back({{{monthText(month), "month"}, money(month.bookCost, "book_cost"),
                               money(month.value, "value")},
                              "month"});
        chart.points.push_back(monthText(month));
        // Series 0 is the book cost and series 1 the value, as named where the chart was made.
        // Both get one value for each point, so that the lines stay level with the months.
        chart.series[0].values.push_back(month.bookCost);
        chart.series[1].values.push_back(month.value);
    }
    chart.description = "Line chart of the book cost and of the value of the portfolio at the end of each of " +
                        std::to_string(byMonth.months.size()) +
                        " months, each fund at its latest price by then, of its records or of the price history, from the table "
                        "beside it.";
    html.section("Value by month").chart(chart, table);
    // The count goes under the chart and table, so a reader can tell why the months may not add up
    // to all the records. With no such records nothing is written.
    if (byMonth.undatedRecords > 0)
        html.paragraph(std::to_string(byMonth.undatedRecords) +
                       " record(s) have no date the calendar knows and are left out of the months.");
}

// A rate as the CSV has it, with "%"; "-" (no figure of the CSV) where there is none.
HtmlCell rateCell(const calc::AnnualRate& rate, const char* column) {
    if (!rate.rate) return {"-", "", true};
    // The rate is a fraction, so 0.0525 is shown as 5.25 percent.
    return {percentText(*rate.rate * 100, RatePlaces), column, true};
}

void returnsSection(screenkit::HtmlPage& html, const ReportPage& page) {
    html.section("Annual returns");
    // The heading is already on the page, so a failed calculation still shows up as a section,
    // with the reason in place of the table.
    if (!page.returns) {
        html.paragraph(page.returnsProblem);
        return;
    }
    const calc::FundReturns& returns = *page.returns;
    screenkit::HtmlTable table{"Money-weighted and time-weighted returns to " + isoDateText(returns.to) +
                                   ", in percent a year",
                               {"Fund", "From", "Value", "Money-weighted", "Time-weighted", "Price", "Price date",
                                "Note"},
                               {false, false, true, true, true, true, false, false},
                               {}};
    // Lays out one line for a fund or for the portfolio. The portfolio has a fixed label with no
    // column name, its own row kind and the total flag. Five cells are set here, two for the price
    // and one for the note follow, which makes the eight of the header.
    const auto row = [&](const calc::FundReturn& r, bool total) {
        HtmlRow line{{total ? HtmlCell{"Portfolio"} : HtmlCell{screenkit::cp437ToUtf8(r.name), "fund"},
                      {isoDateText(r.from), "from"},
                      money(r.value, "value"),
                      rateCell(r.moneyWeighted, "money_weighted_percent"),
                      rateCell(r.timeWeighted, "time_weighted_percent")},
                     total ? "return_total" : "return",
                     total};
        // The date decides whether there is a price to show. Both branches add exactly two cells,
        // because otherwise the note would slide under Price or Price date.
        if (r.priceDate) {
            line.cells.push_back({"$" + screenkit::shortestFigure(r.price), "price", true});
            line.cells.push_back({isoDateText(*r.priceDate), "price_date"});
        } else {
            line.cells.push_back({"", "price", true});
            line.cells.push_back({"", "price_date"});
        }
        line.cells.push_back({commands::returnProblems(r), "problem"});
        table.rows.push_back(std::move(line));
    };
    // The funds come first and the portfolio last, as its total row.
    for (const calc::FundReturn& r : returns.funds) row(r, false);
    row(returns.portfolio, true);
    html.table(table);
}

void gainsSection(screenkit::HtmlPage& html, const ReportPage& page) {
    const std::string year = std::to_string(page.gainsYear);
    html.section("Realised gains in " + year);
    if (!page.gains) {
        html.paragraph(page.gainsProblem);
        return;
    }
    const calc::GainsReport& gains = *page.gains;
    // A year without sales loses its sales table only. The table by fund below is still written,
    // since dividends can fall in a year in which nothing was sold.
    if (gains.sales.empty()) {
        html.paragraph("No sales in " + year + ".");
    } else {
        screenkit::HtmlTable sales{"The sales of " + year + ", each at the average cost of the shares sold",
                                   {"Date", "Fund", "Shares", "Proceeds", "Cost", "Gain or loss"},
                                   {false, false, true, true, true, true},
                                   {}};
        // Fund numbers count from 1 and the names from 0, so a sale of fund 3 takes page.funds[2].
        // The list must reach as far as the highest fund number among the sales.
        for (const calc::SaleGain& sale : gains.sales)
            sales.rows.push_back(
                {{{isoDateText(sale.date), "date"},
                  {screenkit::cp437ToUtf8(page.funds[static_cast<std::size_t>(sale.fund - 1)]), "fund"},
                  {tableFigureText(sale.shares, SharePlaces), "shares", true},
                  money(sale.proceeds, "proceeds"),
                  money(sale.cost, "cost"),
                  money(sale.gain, "gain")},
                 "gain_sale"});
        html.table(sales);
    }
    screenkit::HtmlTable funds{"The gains and dividends of " + year + ", fund by fund",
                               {"Fund", "Proceeds", "Cost", "Gain or loss", "Cash dividends", "Share dividends"},
                               {false, true, true, true, true, true},
                               {}};
    // Serves the fund rows and the total row, which differ in name cell, row kind and total flag.
    // The name is taken by value so that it can be moved into the row.
    const auto row = [&](HtmlCell name, const calc::YearTotals& t, const char* kind, bool total) {
        funds.rows.push_back({{std::move(name), money(t.proceeds, "proceeds"), money(t.cost, "cost"),
                               money(t.gain, "gain"), money(t.cashDividends, "cash_dividends"),
                               money(t.shareDividends, "share_dividends")},
                              kind,
                              total});
    };
    // These rows carry their own names, so page.funds is not needed here.
    for (const calc::FundGains& f : gains.funds) row({screenkit::cp437ToUtf8(f.name), "fund"}, f.totals, "gain_fund", false);
    row({"Total"}, gains.total, "gains_total", true);
    html.table(funds);
}

}  // namespace

// Pads with zeros, so year 2025 and month 3 give "2025-03". snprintf stops at the size of the
// buffer and ends the text with a null.
std::string monthText(const calc::MonthValue& month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", month.year, month.month);
    return text;
}

std::string reportPageHtml(const ReportPage& page) {
    screenkit::HtmlPage html("Portfolio report: " + page.file + (page.asOf.empty() ? "" : " on " + page.asOf));
    // Without fund rows the page is its title and this message. Returns and gains are not looked
    // at, even if they are filled in.
    if (page.value.rows.empty()) return html.paragraph(std::string(NoRecordsMessage)).finish();
    const calc::PortfolioValueTotals& t = page.value.total;
    html.figures({{"Book cost", moneyText(t.bookCost)},
                  {"Value", moneyText(t.value)},
                  {"Gain or loss", moneyText(t.gain)},
                  {"Gain or loss %", percentText(t.gainPercent, PercentPlaces)}});
    valueSection(html, page.value, page.priceDates);
    // The section keeps its heading either way, with a sentence in place of an empty chart.
    if (!page.byMonth.months.empty()) monthSection(html, page.byMonth);
    else html.section("Value by month").paragraph("Neither the records nor the price history give a price, so there is no value by month to show.");
    // With either one filled the section has something to print: the table, or the reason there is
    // none. The gains below follow the same rule.
    if (page.returns || !page.returnsProblem.empty()) returnsSection(html, page);
    if (page.gains || !page.gainsProblem.empty()) gainsSection(html, page);
    return html.finish();
}

}  // namespace fundbook
