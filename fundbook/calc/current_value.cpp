/*
 * Builds the current value report in passes over a portfolio: records are summed per fund, each
 * fund is then valued and added to position 31, and the portfolio percent comes last. currentValue
 * is the way in: it clears the columns, sets the prices, runs computeFundTotals and copies the
 * results into rows. Each step runs inside completes, which turns a thrown ArithmeticStop into a
 * ValueError saying where it happened, and the computation ends there. The portfolio itself is
 * only read.
 */
#include "fundbook/calc/current_value.h"

namespace fundbook::calc {

namespace {

constexpr auto All = static_cast<std::size_t>(AllRecordsFund);

std::size_t at(int position) { return static_cast<std::size_t>(position); }

// Runs one step of the totals; a fault is recorded as `where`.
template <typename Step>
bool completes(std::optional<ValueError>& error, ValueError where, Step step) {
    // The fault the caller put in `where` is a placeholder, replaced by the one caught.
    try {
        step();
        return true;
    } catch (const ArithmeticStop& stop) {
        where.fault = stop.fault;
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

// Adds to what the columns already hold, so they must be cleared first and the prices set after
// that, as currentValue does; clearing afterwards would wipe the prices.
std::optional<ValueError> computeFundTotals(const Portfolio& portfolio, FundTotals& t) {
    std::optional<ValueError> error;
    const int funds = portfolio.funds();

    for (int d = 1; d <= portfolio.recordsHeld(); ++d) {
        const TransactionRecord& record = portfolio.record(d);
        for (int k = 1; k <= funds; ++k) {
            const auto p = at(k);
            const bool added = completes(error, {ArithmeticFault::Overflow, ValueStep::Accumulation, k, d}, [&] {
                if (record.fundNumber == static_cast<float>(k)) {
                    t.totalShares[p] = stored(wide(t.totalShares[p]) + wide(record.shares));
                    t.totalBookCost[p] = stored(wide(t.totalBookCost[p]) + wide(record.bookCost));
                }
                // Every fund position carries the non-sale book cost of the whole portfolio.
                if (record.typeCode != "S") t.investedCost[p] = stored(wide(t.investedCost[p]) + wide(record.bookCost));
            });
            if (!added) return error;
        }
    }

    for (int k = 1; k <= funds; ++k) {
        const auto p = at(k);
        const bool figured = completes(error, {ArithmeticFault::Overflow, ValueStep::FundFigures, k, 0}, [&] {
            t.currentValue[p] = stored(wide(t.totalShares[p]) * wide(t.currentPrice[p]));
            t.gainLoss[p] = stored(wide(t.currentValue[p]) - wide(t.totalBookCost[p]));
            if (t.totalBookCost[p] != 0) {
                t.gainLossPercent[p] = stored(divided(wide(t.gainLoss[p]), t.totalBookCost[p]) * 100.0);
            } else {
                t.gainLossPercent[p] = 100;
            }
            // In a portfolio of one fund, buy 10 shares at 10 and sell them at 12, without fees:
            // the book cost is 100 - 120 = -20 and the gain 0 - (-20) = 20. Against -20 that would
            // be -100%; against the invested 100 it is 20%. An investedCost of 0 ends the report
            // with DivisionByZero.
            if (t.totalShares[p] < NoSharesThreshold) {
                // A sold-out fund's gain is measured against what the portfolio put in;
                // the value worked out with the given price stays.
                t.gainLossPercent[p] = stored(divided(wide(t.gainLoss[p]), t.investedCost[p]) * 100.0);
                t.currentPrice[p] = 0;
            }
        });
        if (!figured) return error;
        const bool totalled = completes(error, {ArithmeticFault::Overflow, ValueStep::PortfolioTotals, k, 0}, [&] {
            // Adds the same rounded figures that the rows show, one fund at a time. A fault at
            // fund 3 leaves funds 1 and 2 fully added.
            t.currentValue[All] = stored(wide(t.currentValue[All]) + wide(t.currentValue[p]));
            t.totalShares[All] = stored(wide(t.totalShares[All]) + wide(t.totalShares[p]));
            t.totalBookCost[All] = stored(wide(t.totalBookCost[All]) + wide(t.totalBookCost[p]));
            t.gainLoss[All] = stored(wide(t.gainLoss[All]) + wide(t.gainLoss[p]));
        });
        if (!totalled) return error;
    }

    // The portfolio percent multiplies before it divides, unlike the per-fund one.
    completes(error, {ArithmeticFault::Overflow, ValueStep::PortfolioPercent, 0, 0}, [&] {
        // With no book cost the percent keeps its cleared 0, whereas a fund in that case starts
        // from 100.
        if (t.totalBookCost[All] != 0)
            t.gainLossPercent[All] = stored(divided(wide(t.gainLoss[All]) * 100.0, t.totalBookCost[All]));
    });
    return error;
}

CurrentValueReport currentValue(const Portfolio& portfolio, std::span<const float> prices) {
    CurrentValueReport report;
    clearFundTotals(report.totals);
    FundTotals& t = report.totals;
    const int funds = portfolio.funds();
    // prices starts at 0 and the columns at 1: prices[0] goes to fund 1. With too few prices, the
    // remaining funds keep the 0 from clearFundTotals.
    for (int k = 1; k <= funds && at(k) <= prices.size(); ++k) t.currentPrice[at(k)] = prices[at(k - 1)];

    report.error = computeFundTotals(portfolio, t);
    if (report.error) return report;

    for (int k = 1; k <= funds; ++k) {
        const auto p = at(k);
        report.rows.push_back({k, portfolio.fund(k).name, t.totalShares[p], t.totalBookCost[p], t.currentPrice[p],
                               t.currentValue[p], t.gainLoss[p], t.gainLossPercent[p]});
    }
    report.total = {t.totalShares[All], t.totalBookCost[All], t.currentValue[All], t.gainLoss[All],
                    t.gainLossPercent[All]};
    return report;
}

}  // namespace fundbook::calc
