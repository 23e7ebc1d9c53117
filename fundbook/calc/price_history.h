// The prices remembered beside a portfolio: a CSV file of date, fund and price per share,
// funds by name so that adding a fund renumbers nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fundbook/calc/calendar_date.h"

namespace fundbook::calc {

struct PricePoint {
    CalendarDate date;
    std::string fund;  // the fund's name, code page 437
    float price = 0;
    friend bool operator==(const PricePoint&, const PricePoint&) = default;
};

// In date order, funds in name order within a date; one price per fund and date.
struct PriceHistory {
    std::vector<PricePoint> points;
};

struct PriceHistoryReading {
    PriceHistory history;
    std::vector<int> lines;  // the line each price of the history was read from
    int badLine = 0;      // when not 0: the line of the first row refused, and nothing else is read
    std::string problem;  // what is wrong with it
};

// The header "date,fund,price" (columns in any order), then a row per price: an ISO or
// "YY MM DD" date, a fund name, a price as the price entry takes it.
PriceHistoryReading readPriceHistory(std::string_view csv);
// The file's bytes: the header, then the rows in the history's order, ISO dates.
std::string priceHistoryText(const PriceHistory& history);

// Records a price, replacing the one of the same fund and date.
void setPrice(PriceHistory& history, const PricePoint& point);

// The fund's last price dated on or before `date`.
std::optional<PricePoint> lastPriceOnOrBefore(const PriceHistory& history, std::string_view fund,
                                              const CalendarDate& date);

}  // namespace fundbook::calc
