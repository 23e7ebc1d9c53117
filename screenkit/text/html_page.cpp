/*
 * Builds an HTML page by appending markup to one growing string. The constructor writes the head
 * and opens the body, the content methods append in call order and return the page for chaining,
 * and finish closes what is open, so it comes last. Caller texts pass through markupText on their
 * way in, while the style sheet and the chart's SVG go in as markup.
 */
#include "screenkit/text/html_page.h"

#include "screenkit/text/markup.h"
#include "screenkit/text/table_writer.h"

namespace screenkit {

namespace {

// The page's only style: readable on a screen, at a phone's width and on paper.
constexpr std::string_view Style = R"(
:root { color-scheme: light; }
body { font-family: sans-serif; color: #111; background: #fff; line-height: 1.4;
       max-width: 62rem; margin: 1.5rem auto; padding: 0 1rem; }
h1 { font-size: 1.5rem; margin: 0 0 1rem; }
h2 { font-size: 1.2rem; margin: 2rem 0 .5rem; border-bottom: 1px solid #999; }
figure { margin: 1rem 0; }
figcaption { font-size: .9rem; color: #333; margin-top: .25rem; }
svg { display: block; width: 100%; height: auto; border: 1px solid #ccc; }
.table { overflow-x: auto; margin: .5rem 0 1.5rem; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
caption { text-align: left; font-weight: bold; padding: .25rem 0; }
th, td { padding: .25rem .6rem; border-bottom: 1px solid #ddd; text-align: left; }
th { background: #eef2f7; }
.figure { text-align: right; white-space: nowrap; }
tr.total td { font-weight: bold; border-top: 2px solid #333; }
dl { display: grid; grid-template-columns: max-content max-content; gap: .2rem 1.5rem; }
dt { color: #333; }
dd { margin: 0; text-align: right; font-variant-numeric: tabular-nums; }
@media (max-width: 40rem) {
  body { margin: .5rem auto; padding: 0 .4rem; font-size: .9rem; }
  th, td { padding: .2rem .3rem; }
  dl { grid-template-columns: 1fr max-content; }
  figure { overflow-x: auto; }
  svg { min-width: 540px; }
}
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 10pt; }
  svg { border: none; }
  figure, tr { break-inside: avoid; }
  .table { overflow: visible; }
  th { background: none; }
}
)";

// The leading blank is part of the result, so callers join it straight to the tag name: data-row
// with year gives data-row="year" after a blank. An empty value gives no attribute at all. Only
// the value is escaped; the name goes in as it is.
std::string attribute(std::string_view name, const std::string& value) {
    return value.empty() ? std::string() : " " + std::string(name) + "=\"" + markupText(value) + "\"";
}

}  // namespace

std::string moneyText(double value, int places) {
    std::string digits = tableFigureText(value, places);
    // The sign moves in front of the dollar: "-12.50" becomes "-$12.50".
    if (digits.starts_with('-')) return "-$" + digits.substr(1);
    return "$" + digits;
}

std::string percentText(double value, int places) { return tableFigureText(value, places) + "%"; }

HtmlPage::HtmlPage(std::string_view title) {
    bytes_ = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
             markupText(title) + "</title>\n<style>" + std::string(Style) + "</style>\n</head>\n<body>\n<main>\n<h1>" +
             markupText(title) + "</h1>\n";
}

HtmlPage& HtmlPage::section(std::string_view heading) {
    // Sections never nest: an open one is closed before the next begins, and inSection_ tells
    // finish whether one is left.
    if (inSection_) bytes_ += "</section>\n";
    bytes_ += "<section>\n<h2>" + markupText(heading) + "</h2>\n";
    inSection_ = true;
    return *this;
}

HtmlPage& HtmlPage::paragraph(std::string_view text) {
    bytes_ += "<p>" + markupText(text) + "</p>\n";
    return *this;
}

HtmlPage& HtmlPage::figures(const std::vector<std::pair<std::string, std::string>>& labelled) {
    // The style sheet lays this list out in two columns, which works only while each label is
    // followed by exactly one figure.
    bytes_ += "<dl>\n";
    for (const auto& [label, figure] : labelled)
        bytes_ += "<dt>" + markupText(label) + "</dt><dd>" + markupText(figure) + "</dd>\n";
    bytes_ += "</dl>\n";
    return *this;
}

HtmlPage& HtmlPage::table(const HtmlTable& table) {
    // The div lets a wide table scroll sideways on its own. HTML wants the caption as the table's
    // first child, hence its place before the head.
    bytes_ += "<div class=\"table\">\n<table>\n";
    if (!table.caption.empty()) bytes_ += "<caption>" + markupText(table.caption) + "</caption>\n";
    bytes_ += "<thead><tr>";
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        // figureColumns may be shorter than the header; columns past its end count as text.
        const bool figure = c < table.figureColumns.size() && table.figureColumns[c];
        bytes_ += "<th scope=\"col\"" + std::string(figure ? " class=\"figure\"" : "") + ">" +
                  markupText(table.header[c]) + "</th>";
    }
    bytes_ += "</tr></thead>\n<tbody>\n";
    for (const HtmlRow& row : table.rows) {
        bytes_ += "<tr" + attribute("data-row", row.csvRow) + (row.total ? " class=\"total\"" : "") + ">";
        // A cell's alignment comes from its own flag, while figureColumns reaches only the
        // headings, so the caller has to keep the two in step.
        for (const HtmlCell& cell : row.cells)
            bytes_ += "<td" + attribute("data-column", cell.csvColumn) + (cell.figure ? " class=\"figure\"" : "") +
                      ">" + markupText(cell.text) + "</td>";
        bytes_ += "</tr>\n";
    }
    bytes_ += "</tbody>\n</table>\n</div>\n";
    return *this;
}

HtmlPage& HtmlPage::chart(const Chart& chart, const HtmlTable& table) {
    bytes_ += "<figure>\n" + svgChart(chart) + "<figcaption>" + markupText(chart.title);
    const std::string note = chartNote(chart);
    if (!note.empty()) bytes_ += ". " + markupText(note);
    bytes_ += "</figcaption>\n</figure>\n";
    // The parameter hides the method of the same name, so this-> is needed to call it.
    return this->table(table);
}

std::string HtmlPage::finish() {
    if (inSection_) bytes_ += "</section>\n";
    inSection_ = false;
    // The exchange leaves bytes_ empty, and only the constructor writes the head, so one page
    // object gives one whole page.
    return std::exchange(bytes_, {}) + "</main>\n</body>\n</html>\n";
}

}  // namespace screenkit
