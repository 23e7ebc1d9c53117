// Realised gains by the average-cost method, worked by hand.
#include <gtest/gtest.h>

#include "fundbook/calc/gains.h"
#include "portfolio_builder.h"

using fundbook::CalendarDate;
using fundbook::calc::gainsOf;
using fundbook::calc::GainsFault;
using report_tests::portfolioOf;

namespace {

// Alpha: 100 bought at 10 with 10 fees, 50 at 12 with 5 fees: 150 shares costing 1,615.
// 2021: 2 shares of dividend at 9.50 (pool 152 shares, 1,634); 60 sold at 9 with 6 fees:
// proceeds 534, cost 1,634 x 60 / 152 = 645, a loss of 111 (pool 92 shares, 989); a cash
// dividend of 25; a fee of 3 (pool 992). 2022: the 92 left sold at 11 with 4 fees:
// proceeds 1,008, cost 992, a gain of 16. Beta: bought in 2021, a cash dividend in 2022.
std::unique_ptr<fundbook::Portfolio> plan() {
    return portfolioOf({"Alpha", "Beta"}, {{1, "B", "20 03 01", 10, 100, 10, 0, 1010},
                                           {1, "S", "22 01 10", 11, -92, 4, 0, -1008},
                                           {1, "B", "20 06 01", 12, 50, 5, 0, 605},
                                           {1, "D", "21 02 01", 9.5f, 2, 0, 0, 0},
                                           {2, "B", "21 02 01", 20, 10, 0, 0, 200},
                                           {1, "S", "21 04 01", 9, -60, 6, 0, -534},
                                           {1, "D", "21 05 01", 0, 0, 0, 25, -25},
                                           {2, "D", "22 05 01", 0, 0, 0, 7.5f, -7.5f},
                                           {1, "F", "21 07 01", 0, 0, 3, 0, 3}});
}

}  // namespace

TEST(Gains, ASaleAtALossAndTheYearsDividends) {
    const auto g = gainsOf(*plan(), 2021);
    ASSERT_EQ(g.fault, GainsFault::None);
    ASSERT_EQ(g.sales.size(), 1u);
    EXPECT_EQ(g.sales[0].position, 6);
    EXPECT_EQ(g.sales[0].date, (CalendarDate{2021, 4, 1}));
    EXPECT_DOUBLE_EQ(g.sales[0].shares, 60);
    EXPECT_DOUBLE_EQ(g.sales[0].proceeds, 534);
    EXPECT_DOUBLE_EQ(g.sales[0].cost, 645);
    EXPECT_DOUBLE_EQ(g.sales[0].gain, -111);
    ASSERT_EQ(g.funds.size(), 1u) << "Beta had neither a sale nor a dividend in 2021";
    EXPECT_DOUBLE_EQ(g.funds[0].totals.cashDividends, 25);
    EXPECT_DOUBLE_EQ(g.funds[0].totals.shareDividends, 19);
    EXPECT_DOUBLE_EQ(g.total.gain, -111);
}

TEST(Gains, TheNextYearCarriesThePoolAndAYearWithoutSales) {
    const auto g = gainsOf(*plan(), 2022);
    ASSERT_EQ(g.sales.size(), 1u);
    EXPECT_DOUBLE_EQ(g.sales[0].proceeds, 1008);
    EXPECT_NEAR(g.sales[0].cost, 992, 1e-9);
    EXPECT_NEAR(g.sales[0].gain, 16, 1e-9);
    ASSERT_EQ(g.funds.size(), 2u);
    EXPECT_DOUBLE_EQ(g.funds[1].totals.cashDividends, 7.5);
    EXPECT_NEAR(g.total.gain, 16, 1e-9);
    EXPECT_DOUBLE_EQ(g.total.cashDividends, 7.5);

    const auto quiet = gainsOf(*plan(), 2020);
    EXPECT_EQ(quiet.fault, GainsFault::None);
    EXPECT_TRUE(quiet.sales.empty());
    EXPECT_TRUE(quiet.funds.empty());
    EXPECT_EQ(quiet.total.gain, 0);
    // One fund alone.
    EXPECT_EQ(gainsOf(*plan(), 2022, 2).sales.size(), 0u);
}

TEST(Gains, ASaleOfMoreThanIsHeldIsNamed) {
    const auto p = portfolioOf({"Alpha"}, {{1, "B", "20 03 01", 10, 100, 0, 0, 1000},
                                           {1, "S", "20 04 01", 10, -60, 0, 0, -600},
                                           {1, "S", "20 05 01", 10, -41, 0, 0, -410}});
    const auto g = gainsOf(*p, 2021);
    EXPECT_EQ(g.fault, GainsFault::Oversold) << "found in any year before the one asked";
    EXPECT_EQ(g.record.position, 3);
    const auto bad = portfolioOf({"Alpha"}, {{1, "B", "20 02 30", 10, 100, 0, 0, 1000}});
    EXPECT_EQ(gainsOf(*bad, 2020).fault, GainsFault::UndatedRecord);
}
