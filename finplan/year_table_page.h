// A yearly table as an HTML page (savings, capital, retirement): what it was computed
// from, the table by year with its totals, and a line chart of the value at the end of
// each year. Also the compound growth rate's page, the line from cost to value.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "finplan/given_figures.h"

#include "screenkit/screens/printout.h"

namespace finplan {

struct YearPageRow {
    long year = 0;
    std::array<double, 3> figures{};  // the three money columns, the value last
};

struct YearTablePage {
    std::string title;                                       // UTF-8
    std::vector<GivenFigure> given;  // what it was computed from
    std::array<std::string, 3> headings;                     // as the screen heads the columns
    std::array<std::string_view, 3> columns;                 // the CSV's names of the same
    // Every `yearsPerRow`-th year and the last, in order, then the totals of every year.
    std::vector<YearPageRow> rows;
    std::size_t yearsPerRow = 1;
    std::array<double, 3> totals{};
};

std::string yearTablePageHtml(const YearTablePage& page);

// The title, the labels of the figures ("Term in Years ..... 5") and the column headings
// of a yearly table's printout heading, as UTF-8.
std::string printoutTitle(const screenkit::Printout& figures);
std::vector<std::string> printoutLabels(const screenkit::Printout& figures);
std::array<std::string, 3> printoutHeadings(const screenkit::Printout& columns);

struct GrowthPage {
    std::vector<GivenFigure> given;
    double years = 0;
    double cost = 0;
    double growthPercent = 0;
    double value = 0;
};

std::string growthPageHtml(const GrowthPage& page);

}  // namespace finplan
