// The current value report as data: shares, book cost, price, value and gain or loss
// of every fund at the prices given, and the same for the whole portfolio.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fundbook/calc/arithmetic.h"
#include "fundbook/calc/portfolio.h"

namespace fundbook::calc {

// Below this many shares a fund counts as holding none.
constexpr float NoSharesThreshold = 0.001f;

// Positions 1 to 31 of every column become 0.
void clearFundTotals(FundTotals& totals);

// Where the totals stopped.
enum class ValueStep {
    Accumulation,      // adding `record` to the totals of `fund`
    FundFigures,       // value, gain or percent of `fund`
    PortfolioTotals,   // adding `fund` to the portfolio totals
    PortfolioPercent,  // the portfolio's percent, after every fund
};

struct ValueError {
    ArithmeticFault fault = ArithmeticFault::Overflow;
    ValueStep step = ValueStep::Accumulation;
    int fund = 0;    // 0 for PortfolioPercent
    int record = 0;  // Accumulation only
};

// From the records, the counts and totals.currentPrice of funds 1 to fundCount, fills
// every other column at positions 1 to fundCount and 31, and sets the price of a fund
// holding no shares to 0. On an error the totals are left part-way.
std::optional<ValueError> computeFundTotals(const Portfolio& portfolio, FundTotals& totals);

struct FundValueRow {
    int fund = 0;
    std::string name;
    float shares = 0;
    float bookCost = 0;
    float price = 0;  // 0 for a fund holding no shares, whatever was given
    float value = 0;
    float gain = 0;
    float gainPercent = 0;
};

struct PortfolioValueTotals {
    float shares = 0;
    float bookCost = 0;
    float value = 0;
    float gain = 0;
    float gainPercent = 0;
};

struct CurrentValueReport {
    // The seven columns as the portfolio keeps them after a report.
    FundTotals totals;
    // One row per fund; none when the computation stopped.
    std::vector<FundValueRow> rows;
    PortfolioValueTotals total;
    std::optional<ValueError> error;
};

// prices[k - 1] is the price per share given for fund k, for every fund of the portfolio.
CurrentValueReport currentValue(const Portfolio& portfolio, std::span<const float> prices);

// The report of one fund at `price`: its row exactly as the whole report gives it (a
// sold-out fund's percent measured against the whole portfolio's invested cost), and
// totals of that fund alone. Errors name the fund and the whole portfolio's records.
CurrentValueReport currentValueOfFund(const Portfolio& portfolio, int fund, float price);

}  // namespace fundbook::calc
