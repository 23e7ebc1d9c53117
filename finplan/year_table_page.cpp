/*
 * Builds the pages of a yearly table and of a compound growth rate, and reads titles, labels and
 * column headings back out of printouts laid out as plain text lines. The readers go by layout
 * alone, such as dot leaders and gaps of two blanks, and give empty results when a line does not
 * fit. They convert code page 437 text to UTF-8. The page builders do not call them: titles and
 * headings reach the yearly page through its input.
 */
#include "finplan/year_table_page.h"

#include "screenkit/text/cp437.h"
#include "screenkit/text/html_page.h"
#include "screenkit/text/table_writer.h"

namespace finplan {

namespace {

using screenkit::moneyText;

// Strips blanks only, not tabs. A text of nothing but blanks has to return early, because substr
// throws when its start is npos.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// The title is the first line that is not blank; a printout without one gives an empty string.
std::string printoutTitle(const screenkit::Printout& figures) {
    for (const screenkit::PrintoutLine& line : figures)
        if (const std::string text = trimmed(line.text); !text.empty()) return screenkit::cp437ToUtf8(text);
    return {};
}

std::vector<std::string> printoutLabels(const screenkit::Printout& figures) {
    std::vector<std::string> labels;
    for (const screenkit::PrintoutLine& line : figures) {
        const std::string_view text = line.text;
        // The label ends at the first blank followed by two dots, so "Term in Years ..... 5" gives
        // "Term in Years". Lines without such a leader are skipped, so a label's index is not its
        // line number.
        const auto leader = text.find(" ..");
        if (leader != std::string_view::npos) labels.push_back(screenkit::cp437ToUtf8(trimmed(text.substr(0, leader))));
    }
    return labels;
}

// Takes the first line that contains "Year" and splits into exactly four headings, and returns the
// last three. A title that merely mentions a year usually splits otherwise and is passed over. If
// no line fits, all three are empty.
std::array<std::string, 3> printoutHeadings(const screenkit::Printout& columns) {
    for (const screenkit::PrintoutLine& line : columns) {
        const std::string& text = line.text;
        if (text.find("Year") == std::string::npos) continue;
        // The headings stand apart by two blanks or more; the first is the year's.
        std::vector<std::string> words;
        std::size_t at = text.find_first_not_of(' ');
        while (at != std::string::npos) {
            // A single blank belongs to the heading: "Year  Paid In  Interest  Value" splits into
            // "Year", "Paid In", "Interest" and "Value".
            std::size_t end = text.find("  ", at);
            const std::string word = text.substr(at, end == std::string::npos ? end : end - at);
            // The trim matters for a last heading followed by one blank, which the search for two
            // does not catch.
            words.push_back(screenkit::cp437ToUtf8(trimmed(word)));
            // Skips the whole gap, however wide. Blanks at the end of the line give npos here and
            // end the loop without adding an empty heading.
            at = end == std::string::npos ? end : text.find_first_not_of(' ', end);
        }
        if (words.size() == 4) return {words[1], words[2], words[3]};
    }
    return {};
}

std::string yearTablePageHtml(const YearTablePage& page) {
    screenkit::HtmlPage html(page.title);
    html.table(givenFiguresTable(page.given));
    const bool single = page.yearsPerRow == 1;
    const std::string every = single ? "" : ", every " + std::to_string(page.yearsPerRow) + "th year and the last";
    screenkit::HtmlTable table{"The table by year" + every,
                               {"Year", page.headings[0], page.headings[1], page.headings[2]},
                               {false, true, true, true},
                               {}};
    // Only the third column is charted, so the value must be last in the headings and the figures
    // alike.
    screenkit::Chart chart{screenkit::ChartKind::Lines, page.headings[2] + " at the end of each year", "", {},
                           {{page.headings[2], {}}}, "$"};
    for (const YearPageRow& row : page.rows) {
        screenkit::HtmlRow line{{{std::to_string(row.year), "year", true}}, "year"};
        // The same index picks the figure, its column name and its heading, so the three arrays
        // must keep one order.
        for (std::size_t c = 0; c < 3; ++c)
            line.cells.push_back({moneyText(row.figures[c]), std::string(page.columns[c]), true});
        table.rows.push_back(std::move(line));
        chart.points.push_back(std::to_string(row.year));
        chart.series[0].values.push_back(row.figures[2]);
    }
    // The totals are taken from the input and not added up from the rows, which leave out years
    // when a row stands for several.
    screenkit::HtmlRow total{{{"Total"}}, "total", true};
    for (std::size_t c = 0; c < 3; ++c)
        total.cells.push_back({moneyText(page.totals[c]), std::string(page.columns[c]), true});
    table.rows.push_back(std::move(total));
    // The count leaves out the total line, which was added to the table but not to the page's
    // rows.
    chart.description = "Line chart of " + page.headings[2] + " after each year" + every + ", " +
                        std::to_string(page.rows.size()) + " shown, from the table beside it.";
    html.section("Year by year").chart(chart, table);
    return html.finish();
}

std::string growthPageHtml(const GrowthPage& page) {
    screenkit::HtmlPage html("Annual compound growth");
    html.table(givenFiguresTable(page.given));
    // One text for the years serves the cell, the title, the description and the axis, so they
    // cannot disagree.
    const std::string years = screenkit::tableFigureText(page.years, 0);
    screenkit::HtmlTable table{"The compound growth rate",
                               {"Years", "Cost", "Compounded annual rate", "Value"},
                               {true, true, true, true},
                               {}};
    table.rows.push_back({{{years, "years", true},
                           {moneyText(page.cost), "cost", true},
                           {screenkit::percentText(page.growthPercent, 4), "growth_percent", true},
                           {moneyText(page.value), "value", true}},
                          "result"});
    // Two points only, the cost and the value; no year in between is worked out, although the rate
    // compounds.
    screenkit::Chart chart{screenkit::ChartKind::Lines, "From the cost to the value in " + years + " years",
                           "Line chart from the cost, at the start, to the value after " + years +
                               " years, growing at the compounded annual rate of the table beside it.",
                           {"Start", "Year " + years},
                           {{"Value", {page.cost, page.value}}},
                           "$"};
    html.section("The growth").chart(chart, table);
    return html.finish();
}

}  // namespace finplan
