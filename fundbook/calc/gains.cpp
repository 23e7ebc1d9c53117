/*
 * Replays a history in date order from its first record to the end of the year asked for, keeping
 * for each fund a running pool of shares and cost. Records of earlier years only shape the pools;
 * those of the year itself also add to the fund's totals and, for sales, to the list. The first
 * undated or oversold record ends the work with a fault and no sales or funds. The portfolio's
 * totals are summed only after the replay succeeds.
 */
#include "fundbook/calc/gains.h"

#include <vector>

#include "fundbook/calc/arithmetic.h"

namespace fundbook::calc {

namespace {

// Shares sold beyond those held by less than this are the float rounding of the file's
// figures, not a sale of more than was held.
constexpr double SharesWithin = 1e-6;

struct Pool {
    double shares = 0;
    double cost = 0;
};

}  // namespace

GainsReport gainsOf(const FundHistory& history, int year, int fund) {
    GainsReport report;
    report.year = year;
    const DatedRecords dated = inDateOrder(history, fund);
    if (dated.undated) {
        report.fault = GainsFault::UndatedRecord;
        report.record = *dated.undated;
        return report;
    }
    const std::size_t funds = static_cast<std::size_t>(history.fundCount());
    // Position 0 stays unused, so that fund k is found at k.
    std::vector<Pool> pools(funds + 1);
    std::vector<YearTotals> totals(funds + 1);
    std::vector<bool> active(funds + 1, false);
    for (const DatedRecord& d : dated.records) {
        // Safe to stop here because the records are sorted: no later one can belong to the year.
        if (d.date.year > year) break;
        const TransactionRecord& r = d.entry->record;
        // Adding a half before truncating rounds to the nearest fund number, and a number outside
        // the history's funds is skipped.
        const int k = static_cast<int>(r.fundNumber + 0.5f);
        if (k < 1 || k > history.fundCount()) continue;
        const std::size_t at = static_cast<std::size_t>(k);
        Pool& pool = pools[at];
        const bool inYear = d.date.year == year;
        const double price = wide(r.pricePerShare), shares = wide(r.shares), fees = wide(r.fees);
        if (r.typeCode == "B") {
            pool.shares += shares;
            pool.cost += price * shares + fees;
        } else if (r.typeCode == "F") {
            pool.cost += fees;
        } else if (r.typeCode == "D") {
            pool.shares += shares;
            pool.cost += price * shares;
            if (inYear) {
                totals[at].cashDividends += wide(r.cashDividends);
                totals[at].shareDividends += price * shares;
                active[at] = true;
            }
        } else if (r.typeCode == "S") {
            // Sale records carry negative shares.
            const double sold = -shares;
            if (sold > pool.shares + SharesWithin) {
                report.fault = GainsFault::Oversold;
                report.record = {d.entry->file, d.entry->position};
                report.sales.clear();
                report.funds.clear();
                return report;
            }
            // Selling everything takes the whole cost, so no rounding residue stays in the pool
            // and an empty pool is not divided by. Otherwise, with 10 shares costing 100, selling
            // 4 at 12 with a fee of 1 takes a cost of 40, brings 47 and gains 7, leaving 6 shares
            // at 60.
            const bool whole = sold >= pool.shares;
            const double cost = whole ? pool.cost : pool.cost * (sold / pool.shares);
            pool.shares = whole ? 0 : pool.shares - sold;
            pool.cost = whole ? 0 : pool.cost - cost;
            if (inYear) {
                SaleGain sale{k, d.entry->file, d.entry->position, d.date, sold, price * sold - fees, cost, 0};
                sale.gain = sale.proceeds - sale.cost;
                totals[at].proceeds += sale.proceeds;
                totals[at].cost += sale.cost;
                totals[at].gain += sale.gain;
                active[at] = true;
                report.sales.push_back(sale);
            }
        }
    }
    for (std::size_t k = 1; k <= funds; ++k) {
        // Activity is tracked apart from the sums, so a fund whose gain came to 0 is still listed.
        if (!active[k]) continue;
        report.funds.push_back({static_cast<int>(k), history.fundName(static_cast<int>(k)), totals[k]});
        YearTotals& all = report.total;
        all.proceeds += totals[k].proceeds;
        all.cost += totals[k].cost;
        all.gain += totals[k].gain;
        all.cashDividends += totals[k].cashDividends;
        all.shareDividends += totals[k].shareDividends;
    }
    return report;
}

GainsReport gainsOf(const Portfolio& portfolio, int year, int fund) { return gainsOf(historyOf(portfolio), year, fund); }

}  // namespace fundbook::calc
