/*
 * Turns a portfolio's records and the given prices into per-fund figures and portfolio totals, all
 * held in the columns of one FundTotals. The records are added up first, then each fund's value,
 * gain and percent are worked out and added to position 31, and the portfolio's percent comes
 * last, since each stage reads what the one before it stored. The columns must be cleared and the
 * prices set beforehand, because the sums go on from whatever is there. Each step runs under a
 * guard that turns an ArithmeticStop into a ValueError; the first one ends the computation and
 * leaves the report without rows.
 */
#include "fundbook/calc/current_value.h"

namespace fundbook::calc {

namespace {

constexpr auto All = static_cast<std::size_t>(AllRecordsFund);

std::size_t at(int position) { return static_cast<std::size_t>(position); }

// Runs one step of the totals; a fault is recorded as `where`.
template <typename Step>
bool completes(std::optional<ValueError>& error, ValueError where, Step step) {
    // Only ArithmeticStop is caught; figures the step stored before the throw stay in the totals.
    try {
        step();
        return true;
    } catch (const ArithmeticStop& stop) {
        where.fault = stop.fault;
        // The fault the steps put in `where` is a placeholder replaced by the one thrown; step,
        // fund and record stay as given.
        error = where;
        return false;
    }
}

}  // namespace

void clearFundTotals(FundTotals& totals) {
    for (int k = 1; k <= AllRecordsFund; ++k) {
        const auto p = at(k);
        totals.totalShares[p] = 0;
        totals.totalBookCost[p] = 0;
        totals.currentPrice[p] = 0;
        totals.currentValue[p] = 0;
        totals.gainLoss[p] = 0;
        totals.gainLossPercent[p] = 0;
        totals.investedCost[p] = 0;
    }
}

namespace {

// Record d added to the totals of fund k, and to the invested cost every fund position
// carries: the non-sale book cost of the whole portfolio.
bool addRecord(const TransactionRecord& record, int d, int k, FundTotals& t, std::optional<ValueError>& error) {
    const auto p = at(k);
    return completes(error, {ArithmeticFault::Overflow, ValueStep::Accumulation, k, d}, [&] {
        if (record.fundNumber == static_cast<float>(k)) {
            t.totalShares[p] = stored(wide(t.totalShares[p]) + wide(record.shares));
            t.totalBookCost[p] = stored(wide(t.totalBookCost[p]) + wide(record.bookCost));
        }
        // Outside the fund test on purpose: purchases costing 100 in fund 1 and 200 in fund 2
        // leave 300 at both positions.
        if (record.typeCode != "S") t.investedCost[p] = stored(wide(t.investedCost[p]) + wide(record.bookCost));
    });
}

bool figureFund(int k, FundTotals& t, std::optional<ValueError>& error) {
    const auto p = at(k);
    return completes(error, {ArithmeticFault::Overflow, ValueStep::FundFigures, k, 0}, [&] {
        t.currentValue[p] = stored(wide(t.totalShares[p]) * wide(t.currentPrice[p]));
        t.gainLoss[p] = stored(wide(t.currentValue[p]) - wide(t.totalBookCost[p]));
        // With no book cost there is nothing to divide by, so the percent is set to 100 instead of
        // stopping on a zero divisor.
        if (t.totalBookCost[p] != 0) {
            t.gainLossPercent[p] = stored(divided(wide(t.gainLoss[p]), t.totalBookCost[p]) * 100.0);
        } else {
            t.gainLossPercent[p] = 100;
        }
        // Also true of a negative share count. Say a fund bought for 100 has sales with book cost
        // -150: its cost is -50, its value 0 and its gain 50, so against an invested cost of 100
        // the percent is 50. If no record but sales carries book cost, the divisor is 0 and the
        // computation stops here.
        if (t.totalShares[p] < NoSharesThreshold) {
            // A sold-out fund's gain is measured against what the portfolio put in;
            // the value worked out with the given price stays.
            t.gainLossPercent[p] = stored(divided(wide(t.gainLoss[p]), t.investedCost[p]) * 100.0);
            t.currentPrice[p] = 0;
        }
    });
}

bool addToPortfolioTotals(int k, FundTotals& t, std::optional<ValueError>& error) {
    const auto p = at(k);
    return completes(error, {ArithmeticFault::Overflow, ValueStep::PortfolioTotals, k, 0}, [&] {
        t.currentValue[All] = stored(wide(t.currentValue[All]) + wide(t.currentValue[p]));
        t.totalShares[All] = stored(wide(t.totalShares[All]) + wide(t.totalShares[p]));
        t.totalBookCost[All] = stored(wide(t.totalBookCost[All]) + wide(t.totalBookCost[p]));
        t.gainLoss[All] = stored(wide(t.gainLoss[All]) + wide(t.gainLoss[p]));
    });
}

void figurePortfolioPercent(FundTotals& t, std::optional<ValueError>& error) {
    // The portfolio percent multiplies before it divides, unlike the per-fund one.
    completes(error, {ArithmeticFault::Overflow, ValueStep::PortfolioPercent, 0, 0}, [&] {
        // When the book costs come to 0 the percent keeps what it held, which is 0 after
        // clearFundTotals.
        if (t.totalBookCost[All] != 0)
            t.gainLossPercent[All] = stored(divided(wide(t.gainLoss[All]) * 100.0, t.totalBookCost[All]));
    });
}

FundValueRow rowOf(const Portfolio& portfolio, int k, const FundTotals& t) {
    const auto p = at(k);
    return {k, portfolio.fund(k).name, t.totalShares[p], t.totalBookCost[p], t.currentPrice[p],
            t.currentValue[p], t.gainLoss[p], t.gainLossPercent[p]};
}

PortfolioValueTotals totalsOf(const FundTotals& t) {
    return {t.totalShares[All], t.totalBookCost[All], t.currentValue[All], t.gainLoss[All], t.gainLossPercent[All]};
}

}  // namespace

std::optional<ValueError> computeFundTotals(const Portfolio& portfolio, FundTotals& t) {
    std::optional<ValueError> error;
    const int funds = portfolio.funds();
    // With records in the outer loop, a fault names the earliest record that caused one, and the
    // lowest fund for it.
    for (int d = 1; d <= portfolio.recordsHeld(); ++d)
        for (int k = 1; k <= funds; ++k)
            if (!addRecord(portfolio.record(d), d, k, t, error)) return error;
    // A fund joins position 31 as soon as it is figured, so a fault at fund 3 leaves funds 1 and 2
    // already in the portfolio totals.
    for (int k = 1; k <= funds; ++k)
        if (!figureFund(k, t, error) || !addToPortfolioTotals(k, t, error)) return error;
    figurePortfolioPercent(t, error);
    return error;
}

CurrentValueReport currentValueOfFund(const Portfolio& portfolio, int fund, float price) {
    CurrentValueReport report;
    clearFundTotals(report.totals);
    FundTotals& t = report.totals;
    t.currentPrice[at(fund)] = price;
    std::optional<ValueError>& error = report.error;
    // Every record is passed, not just this fund's, because the invested cost needs the others;
    // addRecord keeps their shares and book cost out.
    for (int d = 1; d <= portfolio.recordsHeld(); ++d)
        if (!addRecord(portfolio.record(d), d, fund, t, error)) return report;
    if (!figureFund(fund, t, error) || !addToPortfolioTotals(fund, t, error)) return report;
    figurePortfolioPercent(t, error);
    if (error) return report;
    report.rows.push_back(rowOf(portfolio, fund, t));
    report.total = totalsOf(t);
    return report;
}

CurrentValueReport currentValue(const Portfolio& portfolio, std::span<const float> prices) {
    CurrentValueReport report;
    clearFundTotals(report.totals);
    FundTotals& t = report.totals;
    const int funds = portfolio.funds();
    // `prices` counts from 0 and the columns from 1. If fewer prices than funds are given, the
    // remaining funds keep the price 0 set by clearFundTotals.
    for (int k = 1; k <= funds && at(k) <= prices.size(); ++k) t.currentPrice[at(k)] = prices[at(k - 1)];

    report.error = computeFundTotals(portfolio, t);
    if (report.error) return report;

    for (int k = 1; k <= funds; ++k) report.rows.push_back(rowOf(portfolio, k, t));
    report.total = totalsOf(t);
    return report;
}

}  // namespace fundbook::calc
