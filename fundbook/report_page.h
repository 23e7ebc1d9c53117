// The portfolio report as an HTML page: the current value report as a table, a bar chart
// of each fund's value against its book cost, and a line chart of the portfolio's value
// by month where the records and the price history give prices over time; then the
// returns of each fund and in all, and the gains realised in the report's year.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/gains.h"
#include "fundbook/calc/returns.h"
#include "fundbook/calc/value_by_month.h"

namespace fundbook {

struct ReportPage {
    std::string file;   // UTF-8, for the title
    std::string asOf;   // "2025-01-31", or empty for every record
    calc::CurrentValueReport value;
    // The date of each row's price, "2025-01-31", where the prices came from the history;
    // empty for a prices file.
    std::vector<std::string> priceDates;
    calc::ValueByMonth byMonth;
    // The returns as the returns command gives them, or the line that says why there are
    // none; neither: no section.
    std::optional<calc::FundReturns> returns;
    std::string returnsProblem;
    // The gains realised in the year, likewise.
    std::optional<calc::GainsReport> gains;
    std::string gainsProblem;
    int gainsYear = 0;
    std::vector<std::string> funds;  // the portfolio's fund names by number, code page 437
};

std::string reportPageHtml(const ReportPage& page);

// "2025-01", as the CSV's column month has it.
std::string monthText(const calc::MonthValue& month);

}  // namespace fundbook
