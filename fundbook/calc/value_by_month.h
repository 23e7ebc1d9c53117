// The portfolio's value at the end of each month: the shares held after the records dated
// in or before that month, each fund at its latest price on or before the month's last
// day, from its records' own prices or from the price history (the history's on a tie).
// The book cost and value are those the current value report gives for those records at
// those prices.
#pragma once

#include <optional>
#include <vector>

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/current_value.h"
#include "fundbook/calc/portfolio.h"
#include "fundbook/calc/price_history.h"

namespace fundbook::calc {

struct MonthValue {
    int year = 0;
    int month = 0;  // 1 to 12
    float bookCost = 0;
    float value = 0;
};

struct ValueByMonth {
    // From the month of the earliest dated record to that of `until` (or of the latest
    // record or price, whichever is later); empty when no fund has a price by then.
    std::vector<MonthValue> months;
    int undatedRecords = 0;  // records whose date is not a real "YY MM DD", left out
    // The month whose figures are not finite; the months before it are given.
    std::optional<ValueError> error;
    std::optional<MonthValue> errorMonth;
};

// Records and prices dated after `until` are left out. The history's prices are of the
// portfolio's funds by their exact names; those of other names are not used.
ValueByMonth valueByMonth(const Portfolio& portfolio, std::optional<CalendarDate> until,
                          const PriceHistory& prices = {});

// The records dated up to `until` in their order, with every fund; the undated ones are
// left out too, as no date says when they count.
// `positions`, when given, receives each record's position in `portfolio` (index 0 unused).
Portfolio recordsUpTo(const Portfolio& portfolio, const CalendarDate& until, std::vector<int>* positions = nullptr);

}  // namespace fundbook::calc
