#include "fundbook/calc/value_by_month.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portfolio_builder.h"

using fundbook::calc::MonthValue;
using fundbook::calc::valueByMonth;
using report_tests::portfolioOf;
using report_tests::workedPortfolio;

namespace {

std::string monthsOf(const fundbook::calc::ValueByMonth& byMonth) {
    std::string text;
    for (const MonthValue& m : byMonth.months)
        text += std::to_string(m.year) + "-" + std::to_string(m.month) + " " + std::to_string(m.bookCost) + " " +
                std::to_string(m.value) + "\n";
    return text;
}

}  // namespace

TEST(ValueByMonth, EachMonthEndHoldsTheSharesSoFarAtEachFundsLatestPrice) {
    // Fund A: 100 bought at 10 in January. Fund B: 50 bought at 20 in February, sold at 30 in June.
    const auto p = workedPortfolio();
    const auto byMonth = valueByMonth(*p, std::nullopt);
    EXPECT_EQ(monthsOf(byMonth),
              "1992-1 1000.000000 1000.000000\n"
              "1992-2 2000.000000 2000.000000\n"  // B at its own price of 20
              "1992-3 2000.000000 2000.000000\n"  // months with no record carry the holdings on
              "1992-4 2000.000000 2000.000000\n"
              "1992-5 2000.000000 2000.000000\n"
              "1992-6 500.000000 1000.000000\n");  // B sold: A's 100 at 10, the book cost less the sale
    EXPECT_EQ(byMonth.undatedRecords, 0);
    EXPECT_FALSE(byMonth.error);
}

TEST(ValueByMonth, ADayCutsTheRecordsAndRunsTheMonthsUpToIt) {
    const auto p = workedPortfolio();
    // Up to 1 February: B's purchase that day counts; the months run to February's end.
    const auto early = valueByMonth(*p, fundbook::CalendarDate{1992, 2, 1});
    EXPECT_EQ(monthsOf(early), "1992-1 1000.000000 1000.000000\n1992-2 2000.000000 2000.000000\n");
    // Past the last record the holdings carry on at the last prices.
    EXPECT_EQ(valueByMonth(*p, fundbook::CalendarDate{1992, 8, 31}).months.size(), 8u);
    // Before any record there is nothing.
    EXPECT_TRUE(valueByMonth(*p, fundbook::CalendarDate{1991, 12, 31}).months.empty());

    std::vector<int> positions;
    const fundbook::Portfolio part = fundbook::calc::recordsUpTo(*p, {1992, 5, 31}, &positions);
    EXPECT_EQ(part.recordsHeld(), 2);
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(part.funds(), 2);
}

TEST(ValueByMonth, OneRecordIsOneMonthAndNoPriceIsNoMonthAtAll) {
    const auto one = portfolioOf({"Only Fund"}, {{1, "B", "24 03 15", 10, 5, 0, 0, 50}});
    EXPECT_EQ(monthsOf(valueByMonth(*one, std::nullopt)), "2024-3 50.000000 50.000000\n");

    // A fee has no price: nothing values the portfolio by month.
    const auto fees = portfolioOf({"Only Fund"}, {{1, "F", "24 03 15", 0, 0, 5, 0, 5}});
    EXPECT_TRUE(valueByMonth(*fees, std::nullopt).months.empty());

    // Records of the years 2068 and 1969 are 100 years apart, in the sort's order; an
    // undated record is counted and left out.
    const auto wide = portfolioOf({"Only Fund"}, {{1, "B", "68 12 01", 2, 1, 0, 0, 2},
                                                  {1, "B", "69 01 31", 1, 1, 0, 0, 1},
                                                  {1, "B", "not a date", 1, 1, 0, 0, 1}});
    const auto byMonth = valueByMonth(*wide, std::nullopt);
    ASSERT_EQ(byMonth.months.size(), 100u * 12u);
    EXPECT_EQ(byMonth.months.front().value, 1.0f);
    EXPECT_EQ(byMonth.months.back().value, 4.0f);  // two shares at the later price of 2
    EXPECT_EQ(byMonth.undatedRecords, 1);
}

TEST(ValueByMonth, TheHistorysPricesCountBesideTheRecordsAndWinOnTheSameDay) {
    // Alpha: 100 bought at 10 on 1992-01-15. Beta: 50 bought at 20 on 1992-02-01, sold at 30 on 1992-06-30.
    const auto p = workedPortfolio();
    fundbook::calc::PriceHistory prices;
    prices.points = {
        {{1992, 1, 10}, "Alpha Growth", 8},   // before Alpha's record: the record's later 10 counts
        {{1992, 2, 1}, "Beta Income", 22},    // Beta's record's day: the history's 22, not 20
        {{1992, 3, 31}, "Alpha Growth", 12},  // March's last day counts in March
        {{1992, 3, 31}, "Other", 99},         // no fund of the portfolio
        {{1992, 9, 30}, "Alpha Growth", 11},  // later than every record: the months run on to it
    };
    const auto byMonth = valueByMonth(*p, std::nullopt, prices);
    EXPECT_EQ(monthsOf(byMonth),
              "1992-1 1000.000000 1000.000000\n"
              "1992-2 2000.000000 2100.000000\n"  // 100 x 10 + 50 x 22
              "1992-3 2000.000000 2300.000000\n"  // 100 x 12 + 50 x 22
              "1992-4 2000.000000 2300.000000\n"
              "1992-5 2000.000000 2300.000000\n"
              "1992-6 500.000000 1200.000000\n"  // Beta sold; Alpha at 12
              "1992-7 500.000000 1200.000000\n"
              "1992-8 500.000000 1200.000000\n"
              "1992-9 500.000000 1100.000000\n");
    // A day cuts the history's prices too.
    EXPECT_EQ(valueByMonth(*p, fundbook::CalendarDate{1992, 3, 30}, prices).months.back().value, 2100.0f);

    // A portfolio whose records have no price is valued by the history's.
    const auto fees = portfolioOf({"Only Fund"}, {{1, "F", "24 03 15", 0, 0, 5, 0, 5}});
    fundbook::calc::PriceHistory one;
    one.points = {{{2024, 3, 1}, "Only Fund", 2}};
    EXPECT_EQ(valueByMonth(*fees, std::nullopt, one).months.size(), 1u);
}
