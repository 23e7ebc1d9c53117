// The portfolio report's page: the sections other reports add, when they are given.
#include "fundbook/report_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A page with the value and month sections alone; returns and gains are left unset, so a test adds
// just what it needs. The figures agree with each other: 10 shares at 12 are worth 120, a gain of
// 20 on a cost of 100, or 20 percent.
fundbook::ReportPage onePortfolio() {
    fundbook::ReportPage page;
    page.file = "BOOK.FLD";
    page.value.rows.push_back({1, "Caf\x82 Fund", 10, 100, 12, 120, 20, 20});
    page.value.total = {10, 100, 120, 20, 20};
    page.byMonth.months.push_back({2024, 3, 100, 110});
    return page;
}

}  // namespace

TEST(ReportPage, ReturnsAndGainsStandOnlyWhenGiven) {
    fundbook::ReportPage page = onePortfolio();
    const std::string plain = fundbook::reportPageHtml(page);
    EXPECT_NE(plain.find("<td data-column=\"fund\">Caf\xC3\xA9 Fund</td>"), std::string::npos);  // code page 437
    EXPECT_NE(plain.find("<tr data-row=\"month\"><td data-column=\"month\">2024-03</td>"), std::string::npos);
    EXPECT_EQ(plain.find("Annual returns"), std::string::npos);
    EXPECT_EQ(plain.find("Realised gains"), std::string::npos);

    // The fund has one rate and lacks the other, so a single row shows both forms: 0.0725 is
    // printed as 7.25%, and the missing rate as a dash with its reason in the problem column.
    fundbook::calc::FundReturn fund{1, "Caf\x82 Fund", {2024, 3, 1}, 10, 120, 12, fundbook::CalendarDate{2024, 12, 31},
                                    fundbook::calc::PriceSource::History, {0.0725, ""},
                                    {std::nullopt, "no time-weighted return: the history spans no time"}};
    // The portfolio's line reuses the fund's figures but has fund number 0, no name and no price
    // date. The page must supply the word Portfolio itself.
    fundbook::calc::FundReturn all = fund;
    all.fund = 0;
    all.name.clear();
    all.priceDate.reset();
    fundbook::calc::FundReturns returns;
    returns.to = {2024, 12, 31};
    returns.funds = {fund};
    returns.portfolio = all;
    page.returns = returns;
    fundbook::calc::GainsReport gains;
    gains.year = page.gainsYear = 2024;
    // The last three figures are proceeds, cost and gain: 150 - 100 = 50. The total repeats them,
    // as this is the only sale.
    gains.sales.push_back({1, 0, 2, {2024, 6, 3}, 5, 150, 100, 50});
    gains.funds.push_back({1, "Caf\x82 Fund", {150, 100, 50, 0, 0}});
    gains.total = {150, 100, 50, 0, 0};
    page.gains = gains;
    page.funds = {"Caf\x82 Fund"};
    const std::string full = fundbook::reportPageHtml(page);
    EXPECT_NE(full.find("<h2>Annual returns</h2>"), std::string::npos);
    // A rate as the CSV has it; none is "-", with the words returns gives.
    EXPECT_NE(full.find("<td data-column=\"money_weighted_percent\" class=\"figure\">7.25%</td><td class=\"figure\">-</td>"
                        "<td data-column=\"price\" class=\"figure\">$12</td><td data-column=\"price_date\">2024-12-31</td>"
                        "<td data-column=\"problem\">no time-weighted return: the history spans no time</td>"),
              std::string::npos);
    EXPECT_NE(full.find("<tr data-row=\"return_total\" class=\"total\"><td>Portfolio</td>"), std::string::npos);
    EXPECT_NE(full.find("<tr data-row=\"gain_sale\"><td data-column=\"date\">2024-06-03</td>"
                        "<td data-column=\"fund\">Caf\xC3\xA9 Fund</td>"),
              std::string::npos);
    EXPECT_NE(full.find("<td>Total</td><td data-column=\"proceeds\" class=\"figure\">$150.00</td>"
                        "<td data-column=\"cost\" class=\"figure\">$100.00</td>"
                        "<td data-column=\"gain\" class=\"figure\">$50.00</td>"),
              std::string::npos);
    // The order of the sections is fixed as well: months, then returns, then gains.
    EXPECT_LT(full.find("Value by month"), full.find("Annual returns"));
    EXPECT_LT(full.find("Annual returns"), full.find("Realised gains in 2024"));

    // A section that cannot be given says why in one line.
    page.returns.reset();
    // With the returns reset, this text takes their place. Its double quotes must come out as
    // &quot; in the page.
    page.returnsProblem = "No returns: record 3 of fund 1: its date \"24 13 01\" is not a date (YY MM DD).";
    // The gains report itself stays set and only its list of sales is emptied, so the section
    // still appears and names the year.
    page.gains->sales.clear();
    const std::string said = fundbook::reportPageHtml(page);
    EXPECT_NE(said.find("<p>No returns: record 3 of fund 1: its date &quot;24 13 01&quot; is not a date (YY MM DD).</p>"),
              std::string::npos);
    EXPECT_NE(said.find("<p>No sales in 2024.</p>"), std::string::npos);
}

TEST(ReportPage, NoPriceOverTimeSaysSoInsteadOfALineChart) {
    fundbook::ReportPage page = onePortfolio();
    // The fund's value row remains, so the page still has something to draw as bars while the
    // chart over time gives way to a sentence.
    page.byMonth.months.clear();
    const std::string html = fundbook::reportPageHtml(page);
    EXPECT_NE(html.find("Neither the records nor the price history give a price, so there is no value by month to show."), std::string::npos);
    // The first and the last <svg are at the same place, so there is no second chart.
    EXPECT_EQ(html.find("<svg"), html.rfind("<svg"));  // the bar chart alone
}
