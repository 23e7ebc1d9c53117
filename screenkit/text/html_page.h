// A report as one self-contained HTML page: HTML5 with its language and title, its own
// style sheet (a print style and a phone-width layout among it), charts as inline SVG and
// a table of the figures beside every chart. Nothing is fetched from anywhere: no script,
// no font, no image or style sheet of another file.
//
// A table row may say which row of the command's CSV it shows (`csvRow`, its first
// column) and a cell which of its columns (`csvColumn`), as data-row and data-column
// attributes: the figures are the CSV's own text, money with "$" before it and a percent
// with "%" after it, as the screens show them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screenkit/text/svg_chart.h"

namespace screenkit {

// The CSV's text of a figure (TableWriter::figure), and the same as the screens mark it.
std::string moneyText(double value, int places = 2);  // "-$12.50"
std::string percentText(double value, int places);    // "34.7%"

struct HtmlCell {
    std::string text;            // UTF-8
    std::string csvColumn = {};  // the CSV column it repeats; empty for none
    bool figure = false;         // set right, in figures' own width
};

struct HtmlRow {
    std::vector<HtmlCell> cells;
    std::string csvRow = {};  // the CSV row kind it repeats ("year", "total"); empty for none
    bool total = false;
};

struct HtmlTable {
    std::string caption;
    std::vector<std::string> header;
    std::vector<bool> figureColumns;  // which columns hold figures, for their headings
    std::vector<HtmlRow> rows;
};

class HtmlPage {
public:
    // `title` is the page's <title> and its heading.
    explicit HtmlPage(std::string_view title);

    // A section of its own, with its heading, until the next one.
    HtmlPage& section(std::string_view heading);
    HtmlPage& paragraph(std::string_view text);
    // Labels and their figures, as the screen shows them above a table.
    HtmlPage& figures(const std::vector<std::pair<std::string, std::string>>& labelled);
    HtmlPage& table(const HtmlTable& table);
    // The chart, then the table that holds its figures.
    HtmlPage& chart(const Chart& chart, const HtmlTable& table);

    // The whole page.
    std::string finish();

private:
    std::string bytes_;
    bool inSection_ = false;
};

}  // namespace screenkit
