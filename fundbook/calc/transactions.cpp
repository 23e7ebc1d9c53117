/*
 * Builds the record listing of one fund or of the whole portfolio, adding up shares and book cost
 * row by row and stopping at the first figure that faults. An ArithmeticStop thrown in a step
 * becomes an optional fault in faultOf, so callers receive the rows so far and an error instead of
 * an exception. The average and the valuation read the finished totals, so they come after the
 * last addition.
 */
#include "fundbook/calc/transactions.h"

namespace fundbook::calc {

namespace {

template <typename Step>
std::optional<ArithmeticFault> faultOf(Step step) {
    // Other exceptions, such as a failed allocation, pass through. Assignments made before the
    // throw remain.
    try {
        step();
    } catch (const ArithmeticStop& stop) {
        return stop.fault;
    }
    return std::nullopt;
}

// The row as the screen shows it; a figure that cannot be shown stops the report.
TransactionRow rowOf(int position, const TransactionRecord& record) {
    TransactionRow row;
    row.record = position;
    // Adding a half before the cast rounds to the nearest whole number: 2.9999 gives 3, not 2.
    row.fund = static_cast<int>(record.fundNumber + 0.5f);
    row.typeName = typeDisplayName(record);
    row.dateText = record.dateText;
    row.pricePerShare = finite(record.pricePerShare);
    row.shares = finite(record.shares);
    row.fees = finite(record.fees);
    row.cashDividends = finite(record.cashDividends);
    row.bookCost = finite(record.bookCost);
    return row;
}

}  // namespace

std::optional<ArithmeticFault> addToReportTotals(ReportTotals& totals, const TransactionRecord& record) {
    return faultOf([&] {
        // Shares are assigned first, so a fault in the book cost leaves them already counted.
        totals.reportShares = stored(wide(totals.reportShares) + wide(record.shares));
        totals.reportBookCost = stored(wide(totals.reportBookCost) + wide(record.bookCost));
    });
}

bool showsAverageCost(const ReportTotals& totals) { return totals.reportShares > AverageCostThreshold; }

Computed<float> averageBookCost(const ReportTotals& totals) {
    Computed<float> result;
    result.fault = faultOf([&] { result.value = stored(divided(wide(totals.reportBookCost), totals.reportShares)); });
    return result;
}

Computed<HoldingValue> valueAtPrice(const ReportTotals& totals, float price) {
    Computed<HoldingValue> result;
    HoldingValue& h = result.value;
    result.fault = faultOf([&] {
        h.value = stored(wide(price) * wide(totals.reportShares));
        h.gain = stored(wide(h.value) - wide(totals.reportBookCost));
        // Ten shares that cost 100, at a price of 12, give value 120, gain 20 and percent 20.
        h.percent = stored(divided(wide(h.gain) * 100.0, totals.reportBookCost));
    });
    return result;
}

TransactionsReport fundTransactions(const Portfolio& portfolio, int fund) {
    TransactionsReport report;
    report.fund = fund;
    report.title = portfolio.fund(fund).name;
    const bool allRecords = fund == AllRecordsFund;

    for (int d = 1; d <= portfolio.recordsHeld(); ++d) {
        const TransactionRecord& record = portfolio.record(d);
        if (!allRecords && record.fundNumber != static_cast<float>(fund)) continue;
        // rowOf finishes before push_back runs, so a fault leaves neither a partial row nor
        // changed totals.
        if (const auto fault = faultOf([&] { report.rows.push_back(rowOf(d, record)); })) {
            report.error = TransactionsError{*fault, TransactionsStep::RecordFigures, d};
            return report;
        }
        if (const auto fault = addToReportTotals(report.totals, record)) {
            report.error = TransactionsError{*fault, TransactionsStep::RunningTotals, d};
            return report;
        }
    }

    if (showsAverageCost(report.totals)) {
        const Computed<float> average = averageBookCost(report.totals);
        if (average.fault) {
            report.error = TransactionsError{*average.fault, TransactionsStep::AverageCost, 0};
            return report;
        }
        report.averageBookCost = average.value;
    }
    return report;
}

}  // namespace fundbook::calc
