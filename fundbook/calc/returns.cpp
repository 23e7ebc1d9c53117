/*
 * Works out yearly returns for each fund with records up to a date, and for those funds together.
 * returnsOf gathers the dated records, merges prices from the history, the records and the caller
 * into one table per fund, then asks for two rates. moneyWeightedRate finds the rate at which the
 * discounted cash flows cancel out, while timeWeighted follows the value of a notional unit so
 * that the size and timing of payments do not count. The merged prices must be complete before the
 * portfolio's own rate is worked out, which is why that comes after the loop over the funds.
 */
#include "fundbook/calc/returns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "fundbook/calc/arithmetic.h"
#include "fundbook/calc/current_value.h"

namespace fundbook::calc {

namespace {

constexpr double DaysInYear = 365.0;
// The discounted sum is zero when its part paid in and its part paid out differ by less
// than this fraction.
constexpr double SolvedWithin = 1e-9;

// The record's fund as an index into per-fund tables, 0 for none of the history's.
std::size_t fundIndex(const TransactionRecord& r, int funds) {
    // Adding a half before the cast rounds to the nearest position. Index 0 is never set in the
    // fund selections, so a record without a known fund drops out there.
    const int k = static_cast<int>(r.fundNumber + 0.5f);
    return k >= 1 && k <= funds ? static_cast<std::size_t>(k) : 0;
}

// The cash flow of a record, as the investor sees it.
double investorFlow(const TransactionRecord& r) {
    // Money the investor pays is negative, money received positive. Buying 10 shares at 5 with a
    // fee of 1 gives -51; selling them at 6 with the same fee, shares held as -10, gives 59.
    if (r.typeCode == "B") return -(wide(r.pricePerShare) * wide(r.shares) + wide(r.fees));
    if (r.typeCode == "S") return wide(r.pricePerShare) * -wide(r.shares) - wide(r.fees);
    if (r.typeCode == "D") return wide(r.cashDividends);
    if (r.typeCode == "F") return -wide(r.fees);
    return 0;
}

// log(paid in) - log(paid out) of the flows discounted at e^x - 1 a year, worked out in
// logarithms so that no rate and no span of years can overflow it.
struct Discounting {
    // Parallel arrays with one entry per flow: the logarithm of its size, its time since the first
    // flow, and whether the investor received it.
    std::vector<double> logAmount, years;
    std::vector<bool> in;

    // Takes the largest exponent out of each sum, so its largest term is exp(0) = 1 and neither
    // sum can overflow or vanish. There must be at least one flow of each sign, or a maximum stays
    // at minus infinity. For -100 now and 110 a year later the result is log(1.1) - x, zero at x =
    // 0.0953, a rate of 10%.
    double balance(double x) const {
        double maxIn = -std::numeric_limits<double>::infinity(), maxOut = maxIn;
        for (std::size_t i = 0; i < years.size(); ++i) (in[i] ? maxIn : maxOut) = std::max(in[i] ? maxIn : maxOut, logAmount[i] - x * years[i]);
        double sumIn = 0, sumOut = 0;
        for (std::size_t i = 0; i < years.size(); ++i) {
            const double v = logAmount[i] - x * years[i];
            if (in[i]) sumIn += std::exp(v - maxIn);
            else sumOut += std::exp(v - maxOut);
        }
        return (maxIn + std::log(sumIn)) - (maxOut + std::log(sumOut));
    }
};

}  // namespace

AnnualRate moneyWeightedRate(std::vector<CashFlow> flows) {
    // Zero amounts have no logarithm to work with, and an infinite or NaN one would spoil the
    // sums.
    std::erase_if(flows, [](const CashFlow& f) { return f.amount == 0 || !std::isfinite(f.amount); });
    const bool anyIn = std::any_of(flows.begin(), flows.end(), [](const CashFlow& f) { return f.amount > 0; });
    const bool anyOut = std::any_of(flows.begin(), flows.end(), [](const CashFlow& f) { return f.amount < 0; });
    if (!anyIn || !anyOut) return {std::nullopt, "no rate: the cash flows are all of one sign"};
    long first = flows.front().day, last = first;
    for (const CashFlow& f : flows) first = std::min(first, f.day), last = std::max(last, f.day);
    // Flows on a single day are discounted alike at any rate, so no rate could bring them into
    // balance.
    if (first == last) return {std::nullopt, "no rate: the cash flows all fall on one day"};
    Discounting d;
    for (const CashFlow& f : flows) {
        d.logAmount.push_back(std::log(std::fabs(f.amount)));
        // Counting from the first flow scales both sums by the same factor, which leaves the
        // solution where it is. A flow 730 days later stands at 2 years.
        d.years.push_back(static_cast<double>(f.day - first) / DaysInYear);
        d.in.push_back(f.amount > 0);
    }
    // x = log(1 + r), from a loss of all but a trillionth a year to growth of e^200.
    std::vector<double> grid = {0};
    // The steps are finest near zero, where ordinary rates lie, and widen outwards. Two sign
    // changes within one step go unnoticed, since just the ends of an interval are compared.
    for (double step : {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 28.0})
        grid.push_back(step), grid.push_back(-step);
    for (double step : {50.0, 100.0, 200.0}) grid.push_back(step);
    std::sort(grid.begin(), grid.end());
    std::vector<double> balance;
    for (double x : grid) balance.push_back(d.balance(x));
    std::optional<std::pair<double, double>> bracket;
    // Flows that change sign more than once can have several solutions. The bracket whose midpoint
    // lies closest to a rate of zero is taken; on a tie the first one found, the lower, stays.
    const auto nearer = [&](double lo, double hi) {
        if (!bracket || std::fabs(lo + hi) < std::fabs(bracket->first + bracket->second)) bracket = {lo, hi};
    };
    for (std::size_t i = 0; i < grid.size(); ++i) {
        // An exact zero on the grid becomes a bracket of no width, and the test below leaves it
        // out so that it is not taken up again with its neighbours.
        if (balance[i] == 0) nearer(grid[i], grid[i]);
        if (i + 1 < grid.size() && (balance[i] < 0) != (balance[i + 1] < 0) && balance[i] != 0 && balance[i + 1] != 0)
            nearer(grid[i], grid[i + 1]);
    }
    if (!bracket) return {std::nullopt, "no rate solves the cash flows"};
    double lo = bracket->first, hi = bracket->second;
    // Bisection keeps the sign at lo fixed. In the 10% example the bracket is 0.05 to 0.1 with a
    // positive balance at lo; the middle, 0.075, is positive too, so lo moves there.
    const bool risingAtLo = d.balance(lo) < 0;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * std::max(1.0, std::fabs(lo)); ++i) {
        const double mid = lo + (hi - lo) / 2;
        const double b = d.balance(mid);
        if (b == 0) lo = hi = mid;
        else if ((b < 0) == risingAtLo) lo = mid;
        else hi = mid;
    }
    const double x = lo + (hi - lo) / 2;
    // Written as a negated <= so that a NaN balance fails as well.
    if (!(std::fabs(d.balance(x)) <= SolvedWithin)) return {std::nullopt, "no rate: the search did not converge"};
    // Turns x = log(1 + r) back into r; expm1 keeps the digits that exp(x) - 1 would lose near
    // zero.
    return {std::expm1(x), {}};
}

namespace {

// What the calculations for one call share. It refers to the caller's history and prices, so it
// must not outlive them.
struct Considered {
    const FundHistory& history;
    const PriceHistory& prices;
    long to = 0;
    // Per fund: its prices by day, from the history and its records (a record's wins).
    std::vector<std::map<long, float>> priceByDay;
    std::vector<DatedRecord> records;  // up to the date, in date order
};

double priceAt(const Considered& c, int fund, long day) {
    const auto& byDay = c.priceByDay[static_cast<std::size_t>(fund - 1)];
    // upper_bound finds the first price after the day, so the one before it is the latest known.
    // With prices on days 10 and 20, day 15 takes that of day 10; a day before both gives 0.
    auto at = byDay.upper_bound(day);
    if (at == byDay.begin()) return 0;
    return wide(std::prev(at)->second);
}

// The unit method over the funds in `funds`.
AnnualRate timeWeighted(const Considered& c, const std::vector<bool>& funds, long firstDay) {
    // The days on which the holding is revalued, sorted and without duplicates: those of the
    // selected funds' records and prices, and the closing day.
    std::set<long> days;
    for (const DatedRecord& r : c.records)
        if (funds[fundIndex(r.entry->record, c.history.fundCount())]) days.insert(r.day);
    for (int k = 1; k <= c.history.fundCount(); ++k) {
        if (!funds[static_cast<std::size_t>(k)]) continue;
        for (const auto& [day, price] : c.priceByDay[static_cast<std::size_t>(k - 1)])
            if (day >= firstDay && day <= c.to) days.insert(day);
    }
    days.insert(c.to);
    std::vector<double> shares(static_cast<std::size_t>(c.history.fundCount()) + 1, 0.0);
    // Uses the shares as they stand at the moment of the call, so when it is called relative to
    // the day's records matters.
    const auto valueOn = [&](long day) {
        double value = 0;
        for (int k = 1; k <= c.history.fundCount(); ++k)
            if (shares[static_cast<std::size_t>(k)] != 0) value += shares[static_cast<std::size_t>(k)] * priceAt(c, k, day);
        return value;
    };
    double units = 0, unitValue = 1;
    std::size_t next = 0;
    for (long day : days) {
        // The holding is valued before the day's records are applied, so that money arriving today
        // has no part in the gain up to today. 10 shares bought at 5 make 50 units at 1; at a
        // price of 6 a unit is worth 1.2.
        if (units > 0) unitValue = valueOn(day) / units;
        double put = 0;
        // next moves past records of other funds too, and the date order lets one pass over the
        // records serve all the days.
        for (; next < c.records.size() && c.records[next].day <= day; ++next) {
            const TransactionRecord& r = c.records[next].entry->record;
            const std::size_t k = fundIndex(r, c.history.fundCount());
            if (!funds[k]) continue;
            // Seen from the holding, the investor's payment is money coming in. Fees thus buy
            // units without adding shares, and dividends cancel units without removing any, so
            // both show in the next valuation.
            put -= investorFlow(r);
            shares[k] += wide(r.shares);
        }
        const std::string on = " on " + isoDateText(dateOfDays(day));
        if (put != 0) {
            if (units <= 0 && put < 0) return {std::nullopt, "no time-weighted return: money was paid out" + on + " while nothing was held"};
            // The division below needs a positive unit value; the negated test also catches NaN.
            if (!(unitValue > 0)) return {std::nullopt, "no time-weighted return: the holding was worth nothing" + on};
            // Units are issued or cancelled at the current value, which therefore stays the same:
            // 30 more at 1.2 adds 25 units, and 90 over 75 is still 1.2.
            units += put / unitValue;
            if (units < 0) return {std::nullopt, "no time-weighted return: more was paid out" + on + " than the holding was worth"};
        }
        // Absolute values keep a negative holding in one fund from offsetting another. Once
        // practically nothing is held, leftover units are dropped, while unitValue stays so that a
        // later purchase continues from it.
        double held = 0;
        for (double s : shares) held += std::fabs(s);
        if (held < NoSharesThreshold) units = 0;
    }
    // Valued once more so that fees and dividends of the closing day itself count.
    if (units > 0) unitValue = valueOn(c.to) / units;
    const long span = c.to - firstDay;
    if (span <= 0) return {std::nullopt, "no time-weighted return: the history spans no time"};
    if (!std::isfinite(unitValue) || unitValue < 0) return {std::nullopt, "no time-weighted return: the holding's value is not a figure"};
    // Brings the growth to a yearly rate: 1.21 over 730 days is 1.21 to the power 0.5, less 1, or
    // 10%.
    return {std::pow(unitValue, DaysInYear / static_cast<double>(span)) - 1, {}};
}

}  // namespace

FundReturns returnsOf(const FundHistory& history, const PriceHistory& prices, const CalendarDate& to,
                      std::span<const std::optional<float>> given, int fund) {
    FundReturns result;
    result.to = to;
    DatedRecords dated = inDateOrder(history, fund);
    // Without a day a record can't be placed among the others, so one such record ends the
    // calculation.
    if (dated.undated) {
        result.fault = ReturnsFault::UndatedRecord;
        result.undated = *dated.undated;
        return result;
    }
    Considered c{history, prices, daysSinceEpoch(to), {}, {}};
    for (const DatedRecord& r : dated.records)
        if (r.day <= c.to) c.records.push_back(r);
    const std::size_t funds = static_cast<std::size_t>(history.fundCount());
    c.priceByDay.resize(funds);
    for (const PricePoint& p : prices.points) {
        const int k = history.fundNamed(p.fund);
        // Prices after the closing date enter the table too; the lookups and the choice of days
        // leave them out.
        if (k != 0) c.priceByDay[static_cast<std::size_t>(k - 1)][daysSinceEpoch(p.date)] = p.price;
    }
    // A separate note of the prices that came from records, needed later to name the source of a
    // fund's price.
    std::vector<std::map<long, float>> recordPrices(funds);
    for (const DatedRecord& r : c.records) {
        const TransactionRecord& rec = r.entry->record;
        const int k = static_cast<int>(fundIndex(rec, history.fundCount()));
        // Records without a positive price say nothing about the fund's value. The rest overwrite
        // the history's price of that day, and a later record overwrites an earlier one.
        if (k == 0 || !(rec.pricePerShare > 0)) continue;
        c.priceByDay[static_cast<std::size_t>(k - 1)][r.day] = rec.pricePerShare;
        recordPrices[static_cast<std::size_t>(k - 1)][r.day] = rec.pricePerShare;
    }

    std::vector<bool> all(funds + 1, false);
    std::vector<CashFlow> allFlows;
    long firstOfAll = c.to;
    double totalValue = 0;
    for (int k = 1; k <= history.fundCount(); ++k) {
        if (fund != 0 && k != fund) continue;
        FundReturn row;
        row.fund = k;
        row.name = history.fundName(k);
        std::vector<CashFlow> flows;
        std::optional<long> firstDay;
        for (const DatedRecord& r : c.records) {
            if (r.entry->record.fundNumber != static_cast<float>(k)) continue;
            if (!firstDay) firstDay = r.day;
            row.shares += wide(r.entry->record.shares);
            flows.push_back({r.day, investorFlow(r.entry->record)});
        }
        // A fund without records up to the date gets no row and needs no price.
        if (!firstDay) continue;
        row.from = dateOfDays(*firstDay);
        auto& byDay = c.priceByDay[static_cast<std::size_t>(k - 1)];
        const std::size_t at = static_cast<std::size_t>(k - 1);
        // given counts from 0, so its first entry belongs to fund 1; it may be shorter than the
        // fund list.
        if (at < given.size() && given[at]) {
            row.price = *given[at];
            row.priceDate = to;
            row.source = PriceSource::Given;
            // Put into the shared table as well, so that timeWeighted closes with the same price
            // as this row.
            byDay[c.to] = row.price;
        } else {
            const auto last = byDay.upper_bound(c.to);
            if (last != byDay.begin()) {
                const auto& [day, price] = *std::prev(last);
                row.price = price;
                row.priceDate = dateOfDays(day);
                const auto& own = recordPrices[at];
                row.source = own.count(day) != 0 ? PriceSource::Record : PriceSource::History;
            } else if (std::fabs(row.shares) >= NoSharesThreshold) {
                // Shares are held that can't be valued, which would falsify the totals, so the
                // rows already made are withdrawn too.
                result.fault = ReturnsFault::NoPrice;
                result.unpricedFund = k;
                result.funds.clear();
                return result;
            }
        }
        row.value = row.shares * wide(row.price);
        // The closing value counts as if it were paid out on the last day. It has to be the last
        // flow, because the portfolio's list below leaves off the final entry.
        flows.push_back({c.to, row.value});
        std::vector<bool> one(funds + 1, false);
        one[static_cast<std::size_t>(k)] = all[static_cast<std::size_t>(k)] = true;
        row.moneyWeighted = moneyWeightedRate(flows);
        row.timeWeighted = timeWeighted(c, one, *firstDay);
        allFlows.insert(allFlows.end(), flows.begin(), flows.end() - 1);
        totalValue += row.value;
        result.portfolio.shares += row.shares;
        firstOfAll = std::min(firstOfAll, *firstDay);
        result.funds.push_back(row);
    }
    FundReturn& whole = result.portfolio;
    whole.from = dateOfDays(firstOfAll);
    whole.value = totalValue;
    // The total value is added once here, in place of the closing values left out per fund.
    allFlows.push_back({c.to, totalValue});
    if (result.funds.empty()) {
        whole.moneyWeighted = whole.timeWeighted = {std::nullopt, "no records on or before the date"};
        return result;
    }
    whole.moneyWeighted = moneyWeightedRate(allFlows);
    whole.timeWeighted = timeWeighted(c, all, firstOfAll);
    return result;
}

FundReturns returnsOf(const Portfolio& portfolio, const PriceHistory& prices, const CalendarDate& to,
                      std::span<const std::optional<float>> given, int fund) {
    return returnsOf(historyOf(portfolio), prices, to, given, fund);
}

}  // namespace fundbook::calc
