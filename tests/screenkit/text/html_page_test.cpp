/*
 * Checks the text helpers for money, percentages and markup, then builds one whole page and
 * searches its HTML. The page is filled section by section, and finish() returns the complete
 * document.
 */
#include "screenkit/text/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "screenkit/text/markup.h"

TEST(HtmlPage, FiguresAreTheCsvTextWithTheScreensSigns) {
    EXPECT_EQ(screenkit::moneyText(5698.4), "$5698.40");
    EXPECT_EQ(screenkit::moneyText(-0.01), "-$0.01");
    EXPECT_EQ(screenkit::moneyText(-0.004), "$0.00");  // rounds to 0: no sign, as in the CSV
    EXPECT_EQ(screenkit::moneyText(1e7, 0), "$10000000");
    EXPECT_EQ(screenkit::percentText(34.66, 1), "34.7%");
    EXPECT_EQ(screenkit::percentText(-1.25, 4), "-1.2500%");
    // The ampersands of the new entities must not be escaped again: "<" gives "&lt;", not
    // "&amp;lt;".
    EXPECT_EQ(screenkit::markupText("a&b<c>\"d\"'e'"), "a&amp;b&lt;c&gt;&quot;d&quot;&#39;e&#39;");
}

TEST(HtmlPage, APageIsOneDocumentWithItsTitleLanguageStyleAndTables) {
    screenkit::HtmlPage page("Fish & Chips");
    page.section("First").figures({{"Rate", "10"}});
    screenkit::HtmlTable table{"Caption", {"Year", "Value"}, {false, true}, {}};
    // A cell holds its text, its column name and whether it is a figure; the row's own name
    // follows the cells. These become data-column, class="figure" and data-row in the HTML.
    table.rows.push_back({{{"1", "year"}, {"$5.00", "value", true}}, "year"});
    table.rows.push_back({{{"Total"}, {"$5.00", "value", true}}, "total", true});
    // One value leaves no line to draw between points, which the caption must then say.
    screenkit::Chart chart{screenkit::ChartKind::Lines, "T", "D", {"1"}, {{"Value", {5}}}, "$"};
    // Nothing here closes the first section explicitly; the page has to do it.
    page.section("Second").chart(chart, table);
    const std::string html = page.finish();
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
    EXPECT_NE(html.find("<title>Fish &amp; Chips</title>"), std::string::npos);
    EXPECT_NE(html.find("@media print"), std::string::npos);
    EXPECT_NE(html.find("@media (max-width: 40rem)"), std::string::npos);
    EXPECT_NE(html.find("<tr data-row=\"year\"><td data-column=\"year\">1</td>"
                        "<td data-column=\"value\" class=\"figure\">$5.00</td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<tr data-row=\"total\" class=\"total\"><td>Total</td>"), std::string::npos);
    // The chart, then its table; each section closed once.
    EXPECT_LT(html.find("</svg>"), html.find("<table>"));
    EXPECT_NE(html.find("<figcaption>T. One point only"), std::string::npos);
    EXPECT_EQ(html.find("</section>\n</section>"), std::string::npos);
    EXPECT_TRUE(html.ends_with("</section>\n</main>\n</body>\n</html>\n"));
    // The page must load nothing from elsewhere. The search covers the whole text, so even a
    // namespace address on the svg element would fail it.
    for (const char* outside : {"http:", "https:", "src=", "<script"}) EXPECT_EQ(html.find(outside), std::string::npos);
}
