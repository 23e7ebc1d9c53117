// The price history file: read, written, and asked for a fund's price on a date.
#include <gtest/gtest.h>

#include "fundbook/calc/price_history.h"

using fundbook::CalendarDate;
using fundbook::calc::lastPriceOnOrBefore;
using fundbook::calc::priceHistoryText;
using fundbook::calc::readPriceHistory;

TEST(PriceHistory, ReadWrittenAndAskedOnADate) {
    // Columns in any order, both date forms, a name with a comma and one of code page 437.
    auto reading = readPriceHistory(
        "fund,price,date\r\n\"Beta, Ltd.\",20.5,2024-03-01\r\nCaf\xc3\xa9,1.25,24 01 31\r\n\"Beta, Ltd.\",21,2024-04-01\r\n");
    ASSERT_EQ(reading.badLine, 0) << reading.problem;
    // Writing settles one form whatever was read: date, fund, price as columns, rows by date, and
    // 24 01 31 as 2024-01-31. Quotes appear just where the name has a comma.
    EXPECT_EQ(priceHistoryText(reading.history),
              "date,fund,price\r\n2024-01-31,Caf\xc3\xa9,1.25\r\n2024-03-01,\"Beta, Ltd.\",20.5\r\n"
              "2024-04-01,\"Beta, Ltd.\",21\r\n");
    // The date falls between two prices, so the earlier one holds, and it is returned with its own
    // date rather than the one asked for.
    const auto mid = lastPriceOnOrBefore(reading.history, "Beta, Ltd.", {2024, 3, 31});
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->price, 20.5f);
    EXPECT_EQ(mid->date, (CalendarDate{2024, 3, 1}));
    EXPECT_EQ(lastPriceOnOrBefore(reading.history, "Beta, Ltd.", {2024, 4, 1})->price, 21.0f);
    // The day before the fund's first price: a later price is not used in its place.
    EXPECT_FALSE(lastPriceOnOrBefore(reading.history, "Beta, Ltd.", {2024, 2, 29}));
    EXPECT_EQ(lastPriceOnOrBefore(reading.history, "Caf\x82", {2030, 1, 1})->price, 1.25f) << "names in code page 437";

    // The first call replaces the 20.5 of that day; the second adds a point that belongs before
    // the rest. Three points thus become four, with the new one in front.
    fundbook::calc::setPrice(reading.history, {{2024, 3, 1}, "Beta, Ltd.", 19});
    fundbook::calc::setPrice(reading.history, {{2023, 12, 1}, "Beta, Ltd.", 18});
    EXPECT_EQ(reading.history.points.size(), 4u) << "the same fund and date replaced";
    EXPECT_EQ(reading.history.points.front().price, 18.0f);
    EXPECT_EQ(lastPriceOnOrBefore(reading.history, "Beta, Ltd.", {2024, 3, 1})->price, 19.0f);
}

TEST(PriceHistory, ARefusedRowNamesItsLineAndKeepsNothing) {
    struct Case {
        const char* csv;
        int line;
        const char* problem;
    };
    const Case cases[] = {
        {"date,fund\r\n", 1, "the header must name the columns date, fund and price"},
        {"date,fund,price\r\n2024-01-01,A,1\r\n2024-02-30,A,1\r\n", 3,
         "date \"2024-02-30\" is not a date (YYYY-MM-DD or YY MM DD)"},
        {"date,fund,price\r\n2024-01-01,A,-1\r\n", 2, "price \"-1\" is not a figure (digits and a point)"},
        {"date,fund,price\r\n2024-01-01,A,1\r\n2024-01-01,A,2\r\n", 3, "a second price of \"A\" on 2024-01-01"},
        {"date,fund,price\r\n2024-01-01,,1\r\n", 2, "no fund named"},
        {"date,fund,price\r\n2024-01-01,A\r\n", 2, "three fields wanted: date, fund and price"},
        {"date,fund,price\r\n2024-01-01,A,1\r\n2024-01-02,\"A,1\r\n", 3, "not CSV"},
    };
    for (const Case& c : cases) {
        const auto reading = readPriceHistory(c.csv);
        EXPECT_EQ(reading.badLine, c.line) << c.csv;
        EXPECT_EQ(reading.problem, c.problem) << c.csv;
        // Good rows before the bad one are dropped too, so a caller is not left with half a
        // history.
        EXPECT_TRUE(reading.history.points.empty()) << c.csv;
    }
    EXPECT_EQ(readPriceHistory("").badLine, 0) << "an empty file is an empty history";
}
