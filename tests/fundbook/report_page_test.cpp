// The portfolio report's page: the sections other reports add, when they are given.
#include "fundbook/report_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    EXPECT_EQ(plain.find("Returns per fund"), std::string::npos);
    EXPECT_EQ(plain.find("Realised gains"), std::string::npos);

    page.returns = {{"Caf\xC3\xA9 Fund", 7.25, std::nullopt, "no price a year ago"}};
    page.gains = fundbook::RealisedGains{2024, {{"Caf\xC3\xA9 Fund", 150, 100, 50}}, 150, 100, 50};
    const std::string full = fundbook::reportPageHtml(page);
    EXPECT_NE(full.find("<h2>Returns per fund</h2>"), std::string::npos);
    EXPECT_NE(full.find("<td class=\"figure\">7.3%</td><td class=\"figure\"></td><td>no price a year ago</td>"),
              std::string::npos);
    EXPECT_NE(full.find("<caption>Gains realised in 2024</caption>"), std::string::npos);
    EXPECT_NE(full.find("<td>Total</td><td class=\"figure\">$150.00</td><td class=\"figure\">$100.00</td>"
                        "<td class=\"figure\">$50.00</td>"),
              std::string::npos);
    EXPECT_LT(full.find("Value by month"), full.find("Returns per fund"));
    EXPECT_LT(full.find("Returns per fund"), full.find("Realised gains this year"));
}

TEST(ReportPage, NoPriceOverTimeSaysSoInsteadOfALineChart) {
    fundbook::ReportPage page = onePortfolio();
    page.byMonth.months.clear();
    const std::string html = fundbook::reportPageHtml(page);
    EXPECT_NE(html.find("No record has a price, so there is no value by month to show."), std::string::npos);
    EXPECT_EQ(html.find("<svg"), html.rfind("<svg"));  // the bar chart alone
}
