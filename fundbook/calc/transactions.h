// The fund transactions report as data: the record rows of one fund, or of every
// fund, their share and book cost totals, the average book cost per share, and the
// holding valued at a price.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fundbook/calc/arithmetic.h"
#include "fundbook/calc/portfolio.h"

namespace fundbook::calc {

// Above this many shares the report shows an average cost.
constexpr float AverageCostThreshold = 0.1f;

// The running totals of the rows listed, each stored after its addition.
struct ReportTotals {
    float reportShares = 0;
    float reportBookCost = 0;
};

struct TransactionRow {
    int record = 0;  // position in the portfolio
    int fund = 0;
    std::string typeName;  // typeDisplayName
    std::string dateText;
    float pricePerShare = 0;
    float shares = 0;
    float fees = 0;
    float cashDividends = 0;
    float bookCost = 0;
};

// Where in the report an arithmetic error stopped it.
enum class TransactionsStep {
    RecordFigures,  // a figure of the record cannot be shown: its row is not in `rows`
    RunningTotals,  // adding the record, whose row is the last of `rows`, to the totals
    AverageCost,    // the average, after the totals line
};

struct TransactionsError {
    ArithmeticFault fault = ArithmeticFault::Overflow;
    TransactionsStep step = TransactionsStep::RecordFigures;
    int record = 0;  // the record of the row; 0 for the average
};

struct TransactionsReport {
    int fund = 0;       // 1 to 30, or AllRecordsFund
    std::string title;  // the fund's name, or the "All Records" label
    // Every row shown before an error, or all of them.
    std::vector<TransactionRow> rows;
    ReportTotals totals;
    // When the share total is above AverageCostThreshold.
    std::optional<float> averageBookCost;
    std::optional<TransactionsError> error;
};

// The report for fund 1 to fundCount, or AllRecordsFund for every record in table order.
TransactionsReport fundTransactions(const Portfolio& portfolio, int fund);

// The holding valued at a price P: value V = P x S, gain G = V - C, percent =
// G x 100 / C, each stored before the next is worked out.
struct HoldingValue {
    float value = 0;
    float gain = 0;
    float percent = 0;
};
Computed<HoldingValue> valueAtPrice(const ReportTotals& totals, float price);

// The steps of the report, one at a time.
// Adds the record's shares, then its book cost.
std::optional<ArithmeticFault> addToReportTotals(ReportTotals& totals, const TransactionRecord& record);
bool showsAverageCost(const ReportTotals& totals);
// Only meaningful when showsAverageCost.
Computed<float> averageBookCost(const ReportTotals& totals);

}  // namespace fundbook::calc
