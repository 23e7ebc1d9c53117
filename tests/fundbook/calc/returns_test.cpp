// The money-weighted and time-weighted returns, against figures worked by hand or
// published with a spreadsheet's XIRR.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "fundbook/calc/calendar_date.h"
#include "fundbook/calc/returns.h"
#include "portfolio_builder.h"

using fundbook::CalendarDate;
using fundbook::daysSinceEpoch;
using fundbook::calc::CashFlow;
using fundbook::calc::moneyWeightedRate;
using fundbook::calc::PriceHistory;
using fundbook::calc::PriceSource;
using fundbook::calc::returnsOf;
using fundbook::calc::ReturnsFault;
using report_tests::portfolioOf;

namespace {

long day(int y, int m, int d) { return daysSinceEpoch({y, m, d}); }

}  // namespace

TEST(MoneyWeightedRate, TwoFlowsAndAPublishedXirrCase) {
    // 1,000 paid out and 1,100 back 365 days later: 10% a year; 1,210 after 730 days: 10% too.
    EXPECT_NEAR(*moneyWeightedRate({{day(2021, 1, 1), -1000}, {day(2022, 1, 1), 1100}}).rate, 0.10, 1e-12);
    EXPECT_NEAR(*moneyWeightedRate({{day(2021, 1, 1), -1000}, {day(2023, 1, 1), 1210}}).rate, 0.10, 1e-12);
    // Over the leap day of 2020 the year has 366 days: 1.1 ^ (365 / 366) - 1 = 0.0997135...
    EXPECT_NEAR(*moneyWeightedRate({{day(2020, 1, 1), -1000}, {day(2021, 1, 1), 1100}}).rate, 0.099713, 1e-6);
    // The example of the XIRR function's documentation: 0.373362535 on irregular dates,
    // the flows given out of order.
    const auto xirr = moneyWeightedRate({{day(2008, 3, 1), 2750},
                                         {day(2008, 1, 1), -10000},
                                         {day(2008, 10, 30), 4250},
                                         {day(2009, 2, 15), 3250},
                                         {day(2009, 4, 1), 2750}});
    ASSERT_TRUE(xirr.rate) << xirr.problem;
    EXPECT_NEAR(*xirr.rate, 0.373362535, 1e-8);
    // A loss of almost everything and growth of a thousandfold in a day are rates too.
    EXPECT_NEAR(*moneyWeightedRate({{day(2021, 1, 1), -1000}, {day(2022, 1, 1), 1}}).rate, -0.999, 1e-12);
    const auto day1 = moneyWeightedRate({{day(2021, 1, 1), -1}, {day(2021, 1, 2), 1.01}});
    ASSERT_TRUE(day1.rate) << day1.problem;
    EXPECT_NEAR(*day1.rate, 36.783434, 1e-5);  // 1.01 ^ 365 - 1
}

TEST(MoneyWeightedRate, NoNumberWhereNoRateSolvesTheFlows) {
    struct Case {
        std::vector<CashFlow> flows;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {{{day(2021, 1, 1), -1000}, {day(2022, 1, 1), -100}}, "no rate: the cash flows are all of one sign"},
        {{{day(2021, 1, 1), 1000}, {day(2022, 1, 1), 0}}, "no rate: the cash flows are all of one sign"},
        {{}, "no rate: the cash flows are all of one sign"},
        {{{day(2021, 1, 1), -1000}, {day(2021, 1, 1), 1100}}, "no rate: the cash flows all fall on one day"},
        // -1000, +2300, -1320 discounted is -1000 + 2300 v - 1330 v^2, below zero at every v.
        {{{day(2021, 1, 1), -1000}, {day(2022, 1, 1), 2300}, {day(2023, 1, 1), -1330}}, "no rate solves the cash flows"},
    };
    for (const Case& c : cases) {
        const auto rate = moneyWeightedRate(c.flows);
        EXPECT_FALSE(rate.rate) << c.problem << ": " << *rate.rate;
        EXPECT_EQ(rate.problem, c.problem);
    }
}

// Fund A: 100 bought at 10 on 2021-01-01, 100 more at 12 on 2022-01-01, priced 9 on
// 2023-01-01; a price of 11 in the history half-way through the first year.
//   Units: 1,000 bought at 1; on 2022-01-01 the holding is worth 1,200, a unit 1.2, and
//   1,200 buys 1,000 more; at the end 200 x 9 = 1,800 over 2,000 units is 0.9 a unit.
//   Time-weighted: 0.9 ^ (365 / 730) - 1 = sqrt(0.9) - 1 = -0.0513167.
//   Money-weighted: -1000 y^2 - 1200 y + 1800 = 0 for y = 1 + r, so
//   y = (-1200 + sqrt(8,640,000)) / 2000 = 0.8696938457, r = -0.1303061543.
// Fund B: one purchase and its value, 10% over exactly one year.
TEST(Returns, MoneyAndTimeWeightedOfEachFundAndOfThePortfolio) {
    const auto p = portfolioOf({"Alpha", "Beta"}, {{1, "B", "21 01 01", 10, 100, 0, 0, 1000},
                                                   {2, "B", "22 01 01", 50, 20, 0, 0, 1000},
                                                   {1, "B", "22 01 01", 12, 100, 0, 0, 1200}});
    PriceHistory history{{{{2021, 7, 1}, "Alpha", 11}, {{2022, 12, 30}, "Beta", 55}}};
    const std::vector<std::optional<float>> given = {9.0f, std::nullopt};
    const auto r = returnsOf(*p, history, {2023, 1, 1}, given);
    ASSERT_EQ(r.fault, ReturnsFault::None);
    ASSERT_EQ(r.funds.size(), 2u);
    const auto& a = r.funds[0];
    EXPECT_EQ(a.from, (CalendarDate{2021, 1, 1}));
    EXPECT_DOUBLE_EQ(a.value, 1800);
    EXPECT_EQ(a.source, PriceSource::Given);
    EXPECT_NEAR(*a.timeWeighted.rate, -0.0513167019, 1e-9);
    EXPECT_NEAR(*a.moneyWeighted.rate, -0.1303061543, 1e-9);
    const auto& b = r.funds[1];
    EXPECT_EQ(b.source, PriceSource::History);
    EXPECT_EQ(*b.priceDate, (CalendarDate{2022, 12, 30}));
    EXPECT_DOUBLE_EQ(b.value, 1100);
    // Priced 55 on 2022-12-30, its value of 1,100 counts at the date, 365 days on: 10%.
    EXPECT_NEAR(*b.moneyWeighted.rate, 0.10, 1e-12);
    EXPECT_NEAR(*b.timeWeighted.rate, *b.moneyWeighted.rate, 1e-9) << "one purchase: the two agree";
    // The portfolio: -1000 y^2 - 2200 y + 2900 = 0, y = (-2200 + sqrt(16,440,000)) / 2000.
    EXPECT_NEAR(*r.portfolio.moneyWeighted.rate, (-2200 + std::sqrt(16440000.0)) / 2000 - 1, 1e-9);
    EXPECT_DOUBLE_EQ(r.portfolio.value, 2900);
    // Units: 1,000 at 1; 2022-01-01 worth 1,200 (1.2 a unit), 2,200 buys 1,833.33 units;
    // 2022-12-30 Beta at 55 (Alpha still 12): 2,400 + 1,100 = 3,500; at the end 2,900 over
    // 2,833.33 units = 1.0235294: 1.0235294 ^ (365 / 730) - 1.
    EXPECT_NEAR(*r.portfolio.timeWeighted.rate, std::sqrt(2900 / (1000 + 2200 / 1.2)) - 1, 1e-9);
}

TEST(Returns, TheRecordsPriceTheHoldingAndAFundWithoutAPriceIsNamed) {
    const auto p = portfolioOf({"Alpha", "Beta"}, {{1, "B", "21 01 01", 10, 100, 0, 0, 1000},
                                                   {2, "D", "21 03 01", 0, 0, 0, 5, -5},
                                                   {1, "S", "21 06 01", 12, -50, 0, 0, -600}});
    // Alpha's last price is its sale's; Beta holds no shares and needs none.
    const auto r = returnsOf(*p, PriceHistory{}, {2022, 1, 1});
    ASSERT_EQ(r.fault, ReturnsFault::None);
    EXPECT_EQ(r.funds[0].source, PriceSource::Record);
    EXPECT_EQ(*r.funds[0].priceDate, (CalendarDate{2021, 6, 1}));
    EXPECT_FALSE(r.funds[1].priceDate) << "never priced, no shares";
    EXPECT_DOUBLE_EQ(r.funds[0].value, 600);
    EXPECT_EQ(r.funds[1].moneyWeighted.problem, "no rate: the cash flows are all of one sign");
    EXPECT_EQ(r.funds[1].timeWeighted.problem,
              "no time-weighted return: money was paid out on 2021-03-01 while nothing was held");

    const auto q = portfolioOf({"Alpha", "Beta"}, {{2, "D", "21 03 01", 10, 2, 0, 0, 0}});
    const auto none = returnsOf(*q, PriceHistory{}, {2020, 1, 1});
    EXPECT_TRUE(none.funds.empty()) << "nothing on or before the date";
    const auto bad = portfolioOf({"Alpha"}, {{1, "B", "21 01 01", 10, 100, 0, 0, 1000}, {1, "B", "21 13 01", 1, 1, 0, 0, 1}});
    const auto undated = returnsOf(*bad, PriceHistory{}, {2022, 1, 1});
    EXPECT_EQ(undated.fault, ReturnsFault::UndatedRecord);
    EXPECT_EQ(undated.undated.position, 2);
}

// All sold at 12 on 2021-07-01 (a unit worth 1,200 / 1,000 = 1.2, every unit sold); 50
// bought at 8 on 2022-01-01 start again at 1.2 a unit (333.33 units); priced 10 on
// 2023-01-01: 500 / 333.33 = 1.5 a unit, and 1.5 ^ (365 / 730) - 1 = sqrt(1.5) - 1 a year.
TEST(Returns, AHoldingSoldOutStartsAgainAtTheUnitValueItReached) {
    const auto p = portfolioOf({"Alpha"}, {{1, "B", "21 01 01", 10, 100, 0, 0, 1000},
                                           {1, "S", "21 07 01", 12, -100, 0, 0, -1200},
                                           {1, "B", "22 01 01", 8, 50, 0, 0, 400}});
    const std::vector<std::optional<float>> given = {10.0f};
    const auto r = returnsOf(*p, PriceHistory{}, {2023, 1, 1}, given);
    ASSERT_EQ(r.funds.size(), 1u);
    EXPECT_NEAR(*r.funds[0].timeWeighted.rate, 0.2247448714, 1e-9);
    // A fee paid buys units that add nothing to the value: 10 of fees on the first
    // purchase make the first unit value 1,200 / 1,010 instead of 1.2.
    const auto q = portfolioOf({"Alpha"}, {{1, "B", "21 01 01", 10, 100, 10, 0, 1010},
                                           {1, "S", "21 07 01", 12, -100, 0, 0, -1200},
                                           {1, "B", "22 01 01", 8, 50, 0, 0, 400}});
    const auto withFees = returnsOf(*q, PriceHistory{}, {2023, 1, 1}, given);
    EXPECT_NEAR(*withFees.funds[0].timeWeighted.rate, std::sqrt(1200.0 / 1010 * 10 / 8) - 1, 1e-9);
}
