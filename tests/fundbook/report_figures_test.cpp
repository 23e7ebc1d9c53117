/*
 * Checks the arithmetic behind the reports: totals for each fund and for the whole portfolio,
 * running totals over single records, and the value of a holding at a given price. For fund totals
 * the caller clears the table, enters the current prices, and then lets computeFundTotals fill in
 * the rest from the records in the state. Sums are kept in single precision, and the expected
 * figures depend on that. A division by zero or an overflow is reported by throwing
 * ReturnToMainMenu, with the error number left in the state.
 */
#include "fundbook/report_figures.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

using fundbook::AllRecordsFund;
using fundbook::FundTotals;
using report_tests::ReportFixture;
using screenkit::ReturnToMainMenu;

namespace {

// Prices go in from position 1, matching the fund numbers. Clearing must come first, since it
// would wipe the prices as well.
FundTotals pricedTotals(std::initializer_list<float> prices) {
    FundTotals totals;
    fundbook::clearFundTotals(totals);
    std::size_t k = 1;
    for (float price : prices) totals.currentPrice[k++] = price;
    return totals;
}

constexpr std::size_t All = AllRecordsFund;

}  // namespace

TEST(FundTotals, ClearSetsEveryColumnOfEveryPositionToZero) {
    FundTotals totals;
    // The 7s make sure that the zeros found afterwards come from the clearing and not from how the
    // object was created.
    for (auto* column : {&totals.totalShares, &totals.totalBookCost, &totals.currentPrice, &totals.currentValue,
                         &totals.gainLoss, &totals.gainLossPercent, &totals.investedCost})
        column->fill(7);
    fundbook::clearFundTotals(totals);
    for (const auto* column : {&totals.totalShares, &totals.totalBookCost, &totals.currentPrice,
                               &totals.currentValue, &totals.gainLoss, &totals.gainLossPercent,
                               &totals.investedCost})
        for (std::size_t k = 1; k <= All; ++k) EXPECT_EQ((*column)[k], 0) << k;
}

TEST(FundTotals, WorkedCaseOfTwoFundsOneSoldOut) {
    ReportFixture f;
    f.workedCase();
    FundTotals totals = pricedTotals({12, 25});
    fundbook::computeFundTotals(f.state, totals);

    // Fund 1: 100 shares x 12 = 1200, less the cost of 1000 gives a gain of 200, or 20 percent of
    // that cost.
    EXPECT_EQ(totals.totalShares[1], 100);
    EXPECT_EQ(totals.totalBookCost[1], 1000);
    EXPECT_EQ(totals.currentValue[1], 1200);
    EXPECT_EQ(totals.gainLoss[1], 200);
    EXPECT_EQ(totals.gainLossPercent[1], 20);
    EXPECT_EQ(totals.currentPrice[1], 12);

    // Sold out: measured against the non-sale book cost of the whole portfolio.
    EXPECT_EQ(totals.totalShares[2], 0);
    // More came in from sales than was paid, so the cost is -500 and the gain 0 - (-500) = 500. A
    // negative cost is no base for a percentage, so 2000 is used: 500 x 100 / 2000 = 25. The price
    // of 25 passed in is reset to 0.
    EXPECT_EQ(totals.totalBookCost[2], -500);
    EXPECT_EQ(totals.currentValue[2], 0);
    EXPECT_EQ(totals.gainLoss[2], 500);
    EXPECT_EQ(totals.gainLossPercent[2], 25);
    EXPECT_EQ(totals.currentPrice[2], 0);
    EXPECT_EQ(totals.investedCost[1], 2000);
    EXPECT_EQ(totals.investedCost[2], 2000);

    // The portfolio's percentage uses its net cost, not the 2000: 1000 - 500 = 500 and 700 x 100 /
    // 500 = 140.
    EXPECT_EQ(totals.currentValue[All], 1200);
    EXPECT_EQ(totals.totalShares[All], 100);
    EXPECT_EQ(totals.totalBookCost[All], 500);
    EXPECT_EQ(totals.gainLoss[All], 700);
    EXPECT_EQ(totals.gainLossPercent[All], 140);
}

TEST(FundTotals, FundWithoutRecordsAndFundOfDividendSharesOnly) {
    ReportFixture f;
    f.addFund("Bought");
    f.addFund("Empty");
    f.addFund("Dividend shares");
    f.add(1, "B", "92 01 01", 10, 10, 0, 0, 100);
    f.add(3, "D", "92 02 01", 10, 5, 0, 0, 0);
    FundTotals totals = pricedTotals({10, 40, 12});
    fundbook::computeFundTotals(f.state, totals);

    // A fund without records loses its price of 40 and shows zeros throughout.
    EXPECT_EQ(totals.currentValue[2], 0);
    EXPECT_EQ(totals.gainLoss[2], 0);
    EXPECT_EQ(totals.gainLossPercent[2], 0);
    EXPECT_EQ(totals.currentPrice[2], 0);

    // Shares received as dividends cost nothing, so 5 x 12 = 60 is all gain. No percentage can be
    // formed on a cost of 0, and 100 is given instead of an error.
    EXPECT_EQ(totals.totalBookCost[3], 0);
    EXPECT_EQ(totals.currentValue[3], 60);
    EXPECT_EQ(totals.gainLossPercent[3], 100);
    EXPECT_EQ(totals.currentPrice[3], 12);
}

TEST(FundTotals, RunningTotalsAreStoredInSinglePrecisionAfterEachAddition) {
    ReportFixture f;
    f.addFund("Big");
    // 2^24 + 1 is not a single: each addition of 1 is lost, where a wide sum would keep 2.
    f.add(1, "B", "92 01 01", 1, 16777216, 0, 0, 16777216);
    f.add(1, "D", "92 01 02", 1, 1, 0, 0, 1);
    f.add(1, "D", "92 01 03", 1, 1, 0, 0, 1);
    FundTotals totals = pricedTotals({1});
    fundbook::computeFundTotals(f.state, totals);
    EXPECT_EQ(totals.totalShares[1], 16777216);
    EXPECT_EQ(totals.totalBookCost[1], 16777216);
    EXPECT_EQ(totals.investedCost[1], 16777216);

    // The report's running totals must lose the same additions as the fund totals, or the two
    // reports would disagree on the same records.
    fundbook::ReportTotals running;
    for (int d = 1; d <= 3; ++d) fundbook::addToReportTotals(f.state, running, f.portfolio().record(d));
    EXPECT_EQ(running.reportShares, 16777216);
    EXPECT_EQ(running.reportBookCost, 16777216);
}

TEST(FundTotals, NoNonSaleBookCostWithASoldOutFundIsAnArithmeticError) {
    ReportFixture f;
    f.addFund("Sold");
    // The only record is a sale, so the non-sale cost that a sold-out fund is measured against is
    // 0.
    f.add(1, "S", "92 01 01", 10, -10, 0, 0, -100);
    FundTotals totals = pricedTotals({10});
    EXPECT_THROW(fundbook::computeFundTotals(f.state, totals), ReturnToMainMenu);
    EXPECT_EQ(f.state.lastErrorNumber, screenkit::ErrorDivisionByZero);
}

TEST(FundTotals, OverflowOfACurrentValueIsAnArithmeticError) {
    ReportFixture f;
    f.addFund("Huge");
    f.add(1, "B", "92 01 01", 10, 100, 0, 0, 1000);
    // 100 shares x 3e38 is 3e40, beyond the largest single of about 3.4e38, although the price
    // itself still fits.
    FundTotals totals = pricedTotals({3e38f});
    EXPECT_THROW(fundbook::computeFundTotals(f.state, totals), ReturnToMainMenu);
    EXPECT_EQ(f.state.lastErrorNumber, screenkit::ErrorOverflow);
}

TEST(TransactionFigures, AverageValueGainAndPercent) {
    ReportFixture f;
    // 980 / 100 = 9.8 a share. At a price of 12 the value is 1200 and the gain 220, about 22.45
    // percent.
    fundbook::ReportTotals running{100, 980};
    EXPECT_TRUE(fundbook::showsAverageCost(running));
    EXPECT_EQ(fundbook::averageBookCost(f.state, running), 9.8f);
    const auto holding = fundbook::valueAtPrice(f.state, running, 12);
    EXPECT_EQ(holding.value, 1200);
    EXPECT_EQ(holding.gain, 220);
    // G x 100 / C in double, stored once.
    EXPECT_EQ(holding.percent, static_cast<float>(220.0 * 100.0 / 980.0));
}

TEST(TransactionFigures, AverageOnlyAboveOneTenthOfAShare) {
    // The limit itself is excluded: 0.1 shows no average, and neither does a negative holding.
    for (float shares : {0.0f, 0.05f, 0.1f, -3.0f}) EXPECT_FALSE(fundbook::showsAverageCost({shares, 10})) << shares;
    EXPECT_TRUE(fundbook::showsAverageCost({0.2f, 10}));
}

TEST(TransactionFigures, ZeroBookCostOrOverflowAtAPriceIsAnArithmeticError) {
    ReportFixture f;
    EXPECT_THROW(fundbook::valueAtPrice(f.state, {10, 0}, 5), ReturnToMainMenu);
    EXPECT_EQ(f.state.lastErrorNumber, screenkit::ErrorDivisionByZero);
    // The product 1e60 does not fit a single. The second failure replaces the error number left by
    // the first.
    EXPECT_THROW(fundbook::valueAtPrice(f.state, {1e30f, 10}, 1e30f), ReturnToMainMenu);
    EXPECT_EQ(f.state.lastErrorNumber, screenkit::ErrorOverflow);
}
