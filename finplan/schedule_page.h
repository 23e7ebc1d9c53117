// A payment schedule as an HTML page: what it was computed from, the payment, and the
// schedule by year: a table, a line chart of the balance and a stacked bar chart of the
// interest and principal paid in each year. Any schedule that can give its rows by year
// feeds it, whatever its payments' frequency.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "finplan/given_figures.h"

namespace finplan {

// The schedule's line after a year: the sums to date and the balance, as the CSV's row
// "subtotal" (or "total" after a part year, which gives no balance) holds them.
struct ScheduleYearRow {
    long year = 0;         // from 1
    double lastPeriod = 0;  // the last payment period (month) the row covers
    double interestToDate = 0;
    double principalToDate = 0;
    double balance = 0;
    bool closing = false;  // the closing total after a part year
};

struct SchedulePage {
    std::string title;                                        // UTF-8
    std::vector<GivenFigure> given;   // what it was computed from
    double payment = 0;
    double totalInterest = 0;
    // The payment periods: their name in the tables and the CSV's column of the last one.
    std::string paymentHeading = "Monthly payment";
    std::string periodHeading = "Last month";
    std::string periodColumn = "month";
    // Every `yearsPerRow`-th year and the last, in order.
    std::vector<ScheduleYearRow> years;
    std::size_t yearsPerRow = 1;
};

std::string schedulePageHtml(const SchedulePage& page);

}  // namespace finplan
