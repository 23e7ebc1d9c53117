// The gains realised in a calendar year, by the average-cost method, and the dividends
// received in it.
//
// Each fund keeps a pool: its shares and their cost. A purchase adds its shares and
// price x shares + fees; a dividend in shares adds its shares and price x shares; a fee
// adds its fees; a cash dividend leaves the pool as it is. A sale takes from the pool the
// shares sold and the same fraction of its cost: that is the sale's cost. Its proceeds
// are price x shares - fees, its gain the proceeds less the cost. The records are taken
// in date order, those of one date in file order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/history.h"
#include "fundbook/calc/portfolio.h"

namespace fundbook::calc {

struct SaleGain {
    int fund = 0;
    int file = 0;      // the record's file and position, as in the history
    int position = 0;
    CalendarDate date;
    double shares = 0;  // sold, above 0
    double proceeds = 0;
    double cost = 0;    // the average cost of the shares sold
    double gain = 0;    // below 0 for a loss
};

struct YearTotals {
    double proceeds = 0;
    double cost = 0;
    double gain = 0;
    double cashDividends = 0;
    double shareDividends = 0;  // price x shares of the dividends in shares
};

struct FundGains {
    int fund = 0;
    std::string name;  // code page 437
    YearTotals totals;
};

enum class GainsFault { None, UndatedRecord, Oversold };

struct GainsReport {
    int year = 0;
    std::vector<SaleGain> sales;  // the year's sales, in date order
    // Every fund with a sale or a dividend in the year, in fund order.
    std::vector<FundGains> funds;
    YearTotals total;
    GainsFault fault = GainsFault::None;
    // UndatedRecord, or Oversold: the sale of more shares than the pool held.
    UndatedRecord record;
};

// Only `fund`'s records when it is not 0.
GainsReport gainsOf(const FundHistory& history, int year, int fund = 0);
GainsReport gainsOf(const Portfolio& portfolio, int year, int fund = 0);

}  // namespace fundbook::calc
