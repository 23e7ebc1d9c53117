// The portfolio report as an HTML page: the current value report as a table, a bar chart
// of each fund's value against its book cost, and a line chart of the portfolio's value
// by month where the records give prices over time. Sections of other reports of the
// same portfolio (returns per fund, this year's realised gains) join it when they are
// given, as plain figures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/value_by_month.h"

namespace fundbook {

// A fund's returns, in percent a year; nothing where the return cannot be given.
struct FundReturnRow {
    std::string fund;  // UTF-8
    std::optional<double> moneyWeighted;
    std::optional<double> timeWeighted;
    std::string note;  // why a return is not given, or empty
};

struct RealisedGainRow {
    std::string fund;  // UTF-8
    double proceeds = 0;
    double cost = 0;
    double gain = 0;
};

struct RealisedGains {
    int year = 0;  // the tax year
    std::vector<RealisedGainRow> rows;
    double proceeds = 0;
    double cost = 0;
    double gain = 0;
};

struct ReportPage {
    std::string file;   // UTF-8, for the title
    std::string asOf;   // "2025-01-31", or empty for every record
    calc::CurrentValueReport value;
    calc::ValueByMonth byMonth;
    std::vector<FundReturnRow> returns;   // none: no section
    std::optional<RealisedGains> gains;   // nothing: no section
};

std::string reportPageHtml(const ReportPage& page);

// "2025-01", as the CSV's column month has it.
std::string monthText(const calc::MonthValue& month);

}  // namespace fundbook
