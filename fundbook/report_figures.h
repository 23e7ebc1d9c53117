// The arithmetic of the two reports: per-fund and portfolio totals of the current
// value report, and the running totals and valuation of the transactions report.
// Every result is worked out in double precision and stored in single precision,
// one stored value at a time, in the order the figures build on each other.
#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

// Below this many shares a fund counts as holding none.
constexpr float NoSharesThreshold = 0.001f;
// Above this many shares the transactions report shows an average cost.
constexpr float AverageCostThreshold = 0.1f;

// Positions 1 to 31 of every column become 0.
void clearFundTotals(FundTotals& totals);

// From the records, the counts and totals.currentPrice of funds 1 to fundCount, fills
// every other column at positions 1 to fundCount and 31, and sets the price of a fund
// holding no shares to 0. A zero divisor or a single-precision overflow goes to the
// error handler, which abandons the report; the caller works on a copy of the
// totals so that an abandoned computation leaves the portfolio as it was.
void computeFundTotals(FundbookState& state, FundTotals& totals);

// The share and book cost totals of the records one transactions report lists.
struct ReportTotals {
    float reportShares = 0;
    float reportBookCost = 0;
};

// Adds one record's shares, then its book cost; each total is stored after its addition.
void addToReportTotals(FundbookState& state, ReportTotals& totals, const TransactionRecord& record);

// Only meaningful when the share total is more than AverageCostThreshold.
bool showsAverageCost(const ReportTotals& totals);
float averageBookCost(FundbookState& state, const ReportTotals& totals);

// The holding valued at a typed price P: value V = P x S, gain G = V - C,
// percent = G x 100 / C, each stored before the next is worked out.
struct HoldingValue {
    float value = 0;
    float gain = 0;
    float percent = 0;
};
HoldingValue valueAtPrice(FundbookState& state, const ReportTotals& totals, float price);

// A number about to be formatted: an infinity or NaN is an arithmetic error and never
// reaches the screen or the printer.
float checkedFigure(FundbookState& state, float value);

// Both reports need records: without any they say so, wait for a key and give false.
bool hasRecordsToReport(FundbookState& state);

}  // namespace fundbook
