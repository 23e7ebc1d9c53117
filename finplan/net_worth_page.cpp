/*
 * Turns a computed net worth statement into a page with three key figures, a table and a stacked
 * bar chart. One lambda walks the assets and then the liabilities, adding to the same table and
 * chart, so the order of its two calls sets the order of rows and bars. The net worth row and the
 * chart's description come after both calls, since they close the table and count the finished
 * bars. The statement's error is not looked at here, so callers must test it first.
 */
#include "finplan/net_worth_page.h"

#include "screenkit/text/cp437.h"
#include "screenkit/text/html_page.h"

namespace finplan {

std::string netWorthPageHtml(const NetWorthStatement& statement, const std::string& file) {
    screenkit::HtmlPage html("Statement of net worth: " + file);
    screenkit::HtmlTable table{"The statement", {"List", "Name", "Value"}, {false, false, true}, {}};
    screenkit::Chart chart{screenkit::ChartKind::StackedBars, "Assets against liabilities, by category", "", {},
                           {{"Assets", {}}, {"Liabilities", {}}}, "$", true};
    const auto list = [&](const StatementList& part, std::string_view name, std::size_t series) {
        for (const StatementLine& line : part.lines) {
            const bool subTotal = line.kind == StatementLineKind::SubTotal;
            // As on the screen, a line of value 0 shows no figure: a heading, or an empty sub-total.
            const std::string value = line.value != 0 ? screenkit::moneyText(line.value) : "";
            table.rows.push_back({{{std::string(name)},
                                   {screenkit::cp437ToUtf8(line.name), "name"},
                                   {value, "value", true}},
                                  subTotal ? "subtotal" : "category"});
            // Sub-totals stay out of the chart because their money is already in the category
            // bars; lines without a value would only add empty bars.
            if (subTotal || line.value == 0) continue;
            chart.points.push_back(screenkit::cp437ToUtf8(line.name));
            chart.series[series].values.push_back(line.value);
            // Both series need a value at each point, or later bars would slip to the wrong label.
            // An asset of 500 puts 500 in series 0 and 0 in series 1; a liability does the
            // reverse. The 1 - series index works only with exactly two series.
            chart.series[1 - series].values.push_back(0);
        }
        table.rows.push_back(
            {{{std::string(name)},
              {"Total " + std::string(name), ""},
              {screenkit::moneyText(part.total), "value", true}},
             "total",
             true});
    };
    list(statement.assets, "Assets", 0);
    list(statement.liabilities, "Liabilities", 1);
    table.rows.push_back(
        {{{""}, {"Net worth", ""}, {screenkit::moneyText(statement.netWorth), "value", true}}, "net_worth", true});
    // Must follow both list calls, because the number of points is final only then: four assets
    // and two liabilities with values give 6.
    chart.description = "Bars: the value of each category of assets, then of each category of liabilities (" +
                        std::to_string(chart.points.size()) +
                        " categories with a value), from the statement beside it. Total assets " +
                        screenkit::moneyText(statement.assets.total) + ", total liabilities " +
                        screenkit::moneyText(statement.liabilities.total) + ", net worth " +
                        screenkit::moneyText(statement.netWorth) + ".";
    html.figures({{"Total assets", screenkit::moneyText(statement.assets.total)},
                  {"Total liabilities", screenkit::moneyText(statement.liabilities.total)},
                  {"Net worth", screenkit::moneyText(statement.netWorth)}});
    html.section("Assets and liabilities").chart(chart, table);
    return html.finish();
}

}  // namespace finplan
