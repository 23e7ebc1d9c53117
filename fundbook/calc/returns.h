// The annual returns of each fund and of the whole portfolio, from the first record to a
// date: money-weighted (the rate of the dated cash flows) and time-weighted (the unit
// method).
//
// Cash flows, as the investor sees them: a purchase pays out price x shares + fees, a
// sale pays in price x shares - fees, a cash dividend pays in, a fee pays out; a dividend
// in shares is no cash flow. The holding's value at the date pays in at the date.
//
// Money-weighted: the annual rate r for which the flows, each discounted by
// (1 + r) ^ (days since the first flow / 365), sum to zero. Time-weighted, by units: the
// holding is valued on every date on which a record or the price history gives a price
// of one of its funds (a record's price before the history's of the same date; a fund
// not priced that day at its last price before), and on the date itself. Each date's money put in buys units (taken out sells them) at that day's
// value before the day's records divided by the units held; the first money buys units
// at 1. A holding that ends, all its shares sold, starts again at the unit value it had.
// The return is the last unit value (the value at the date over the units) over 1,
// annualised over the days from the first record to the date.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/history.h"
#include "fundbook/calc/portfolio.h"
#include "fundbook/calc/price_history.h"

namespace fundbook::calc {

struct CashFlow {
    long day = 0;         // daysSinceEpoch
    double amount = 0;    // paid in to the investor when positive
};

// A rate, or why there is none (a line of plain words, such as "the cash flows are all of
// one sign"). A rate given always solves what it is the rate of.
struct AnnualRate {
    std::optional<double> rate;  // 0.05 for 5% a year
    std::string problem;
};

// The money-weighted rate of the flows: found by bisection on a bracket where the
// discounted sum changes sign (the one nearest 0 when there are several), and given only
// when the sum there is zero to within a billionth of the flows' size.
AnnualRate moneyWeightedRate(std::vector<CashFlow> flows);

// Where the price at the date came from.
enum class PriceSource { Given, History, Record };

struct FundReturn {
    int fund = 0;      // 0 for the whole portfolio
    std::string name;  // code page 437; empty for the portfolio
    CalendarDate from;
    double shares = 0;
    double value = 0;  // at the date
    // The price used at the date, its date and where it came from; none for the portfolio's
    // row and for a fund that holds no shares and was never priced.
    float price = 0;
    std::optional<CalendarDate> priceDate;
    PriceSource source = PriceSource::Given;
    AnnualRate moneyWeighted;
    AnnualRate timeWeighted;
};

enum class ReturnsFault { None, UndatedRecord, NoPrice };

struct FundReturns {
    CalendarDate to;
    // The funds with a record on or before the date, in fund order.
    std::vector<FundReturn> funds;
    FundReturn portfolio;
    ReturnsFault fault = ReturnsFault::None;
    UndatedRecord undated;  // UndatedRecord
    int unpricedFund = 0;   // NoPrice: a fund holding shares at the date with no price on or before it
};

// `given[k - 1]`, when there is one, is the price of fund k at the date (from a prices
// file); otherwise the fund's last price on or before the date in the history or in its
// records. Only the records of `fund` when it is not 0 (the portfolio's row then is that
// fund's).
FundReturns returnsOf(const FundHistory& history, const PriceHistory& prices, const CalendarDate& to,
                      std::span<const std::optional<float>> given = {}, int fund = 0);
FundReturns returnsOf(const Portfolio& portfolio, const PriceHistory& prices, const CalendarDate& to,
                      std::span<const std::optional<float>> given = {}, int fund = 0);

}  // namespace fundbook::calc
