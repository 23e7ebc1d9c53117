/*
 * Works out a month-by-month run of book cost and value from the records. A first pass finds the
 * date range and whether there is a price at all, a second sorts the history's points by fund, and
 * the month loop then cuts the records at the month's end with recordsUpTo, picks a price for each
 * fund and hands both to currentValue. The lists by fund hold pointers into `prices` and rely on
 * its points being in date order.
 */
#include "fundbook/calc/value_by_month.h"

#include <algorithm>

namespace fundbook::calc {

namespace {

CalendarDate monthEnd(int year, int month) {
    // Counts down to the first day the calendar has: for February 2023 it tries 31, 30 and 29 and
    // stops at 28. The year and month must have a real day, as nothing else ends the loop.
    int day = 31;
    while (!isRealDate(year, month, day)) --day;
    return {year, month, day};
}

}  // namespace

Portfolio recordsUpTo(const Portfolio& portfolio, const CalendarDate& until, std::vector<int>* positions) {
    Portfolio part;
    part.fundCount = portfolio.fundCount;
    part.fundTable = portfolio.fundTable;
    int held = 0;
    // Slot 0 is filled so that the index is the record's number in the part: when records 2 and 5
    // are kept, the list is 0, 2, 5.
    if (positions) positions->assign(1, 0);
    for (int d = 1; d <= portfolio.recordsHeld(); ++d) {
        const std::optional<CalendarDate> date = recordDate(portfolio.record(d).dateText);
        if (!date || *date > until) continue;
        part.record(++held) = portfolio.record(d);
        if (positions) positions->push_back(d);
    }
    part.recordCount = static_cast<float>(held);
    return part;
}

ValueByMonth valueByMonth(const Portfolio& portfolio, std::optional<CalendarDate> until, const PriceHistory& prices) {
    ValueByMonth result;
    std::optional<CalendarDate> first;
    std::optional<CalendarDate> last;
    bool anyPrice = false;
    for (int d = 1; d <= portfolio.recordsHeld(); ++d) {
        const TransactionRecord& record = portfolio.record(d);
        const std::optional<CalendarDate> date = recordDate(record.dateText);
        if (!date) {
            ++result.undatedRecords;
            continue;
        }
        if (until && *date > *until) continue;
        first = first ? std::min(*first, *date) : *date;
        last = last ? std::max(*last, *date) : *date;
        anyPrice = anyPrice || record.pricePerShare > 0;
    }
    const int funds = portfolio.funds();
    // Each fund's prices of the history, in date order, up to `until`.
    std::vector<std::vector<const PricePoint*>> history(static_cast<std::size_t>(funds));
    std::optional<CalendarDate> lastPrice;
    for (const PricePoint& point : prices.points) {
        if (until && point.date > *until) continue;
        for (int k = 1; k <= funds; ++k) {
            if (portfolio.fund(k).name != point.fund) continue;
            history[static_cast<std::size_t>(k - 1)].push_back(&point);
            lastPrice = lastPrice ? std::max(*lastPrice, point.date) : point.date;
            anyPrice = anyPrice || point.price > 0;
            break;
        }
    }
    // The count of undated records is already in the result, so it is given even with no months.
    if (!first || !anyPrice) return result;
    if (until) last = *until;
    else if (lastPrice && *lastPrice > *last) last = *lastPrice;

    // Only year and month are compared, so a last date of 10 March still gives March its figure.
    const auto upToLast = [&last](int year, int month) {
        return year < last->year || (year == last->year && month <= last->month);
    };
    for (int year = first->year, month = first->month; upToLast(year, month);
         month == 12 ? (++year, month = 1) : ++month) {
        const CalendarDate end = monthEnd(year, month);
        const Portfolio part = recordsUpTo(portfolio, end);
        // Each fund at the price of its latest priced record by then; on one date, the last in the file.
        std::vector<float> monthPrices(static_cast<std::size_t>(funds), 0.0f);
        std::vector<CalendarDate> priceDates(static_cast<std::size_t>(funds));
        for (int d = 1; d <= part.recordsHeld(); ++d) {
            const TransactionRecord& record = part.record(d);
            const int fund = static_cast<int>(record.fundNumber);
            if (fund < 1 || fund > funds || !(record.pricePerShare > 0)) continue;
            const auto k = static_cast<std::size_t>(fund - 1);
            const CalendarDate date = *recordDate(record.dateText);
            if (monthPrices[k] == 0 || !(date < priceDates[k])) {
                monthPrices[k] = record.pricePerShare;
                priceDates[k] = date;
            }
        }
        // Then the history's latest price by then, where it is as late as the records' or later.
        for (std::size_t k = 0; k < history.size(); ++k) {
            // Finds the first price after the month's end; the one before it is the latest by
            // then. With prices of 5 January, 28 January and 3 February, the end of January finds
            // 3 February and steps back to 28 January.
            const auto after = std::upper_bound(history[k].begin(), history[k].end(), end,
                                                [](const CalendarDate& day, const PricePoint* p) { return day < p->date; });
            if (after == history[k].begin()) continue;
            const PricePoint& latest = **std::prev(after);
            // A latest price of zero or less leaves the records' price standing; earlier history
            // prices are not tried.
            if (latest.price > 0 && (monthPrices[k] == 0 || !(latest.date < priceDates[k]))) {
                monthPrices[k] = latest.price;
                priceDates[k] = latest.date;
            }
        }
        const CurrentValueReport report = currentValue(part, monthPrices);
        // Taken before the error check, as errorMonth needs the failing month's figures too.
        const MonthValue figures{year, month, report.total.bookCost, report.total.value};
        if (report.error) {
            result.error = report.error;
            result.errorMonth = figures;
            return result;
        }
        result.months.push_back(figures);
    }
    return result;
}

}  // namespace fundbook::calc
