/*
 * Runs the current value report on a scripted console: the keys are typed in advance, then the
 * screen rows, the printer lines and the portfolio's totals are read back. The keys follow the
 * report's order: the printout answer, with a header after Y, then a price for each fund, then an
 * Enter for each pause. Tests that look at a page midway give too few keys and expect
 * ScriptExhausted, which leaves the screen as it stood when the next key was awaited. Failures are
 * checked for what they leave behind: old totals after an arithmetic error, complete ones after a
 * printer error.
 */
#include "fundbook/current_value_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"
#include "screenkit/terminal/scripted_backend.h"

using report_tests::ReportFixture;
using report_tests::rule;
using report_tests::snapshot;
using screenkit::ReturnToMainMenu;
using screenkit::ScriptExhausted;

namespace {

const std::string ScreenHeading1 = " NAME OF      NUMBER          BOOK     CURR          CURR        GAIN/   GAIN/";
const std::string ScreenHeading2 = " FUND         SHARES          COST    PRICE         TOTAL       LOSS $  LOSS %";
// The printer's headings have one more space before the gain columns than the screen's, so the two
// pairs cannot share constants.
const std::string PrinterHeading1 = " NAME OF      NUMBER          BOOK     CURR          CURR         GAIN/   GAIN/";
const std::string PrinterHeading2 = " FUND         SHARES          COST    PRICE         TOTAL        LOSS $  LOSS %";
const std::string PressEnter = " Press <ENTER> to Continue ";

bool rowHolds(const ReportFixture& f, int r, const std::string& text) {
    return f.t.row(r).find(text) != std::string::npos;
}

std::string twoDigits(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

// Funds "Fund 01" ... each holding ten shares bought at 10.
void manyFunds(ReportFixture& f, int count) {
    for (int k = 1; k <= count; ++k) {
        f.addFund("Fund " + twoDigits(k));
        f.add(k, "B", "92 01 01", 10, 10, 0, 0, 100);
    }
}

// Fund k is priced at k, so a price shown on the wrong row is noticed. The answer to the printout
// question is left to the caller.
std::string prices(int count) {
    std::string keys;
    for (int k = 1; k <= count; ++k) keys += std::to_string(k) + "\r";
    return keys;
}

}  // namespace

TEST(CurrentValueReport, NoRecordsInFile) {
    ReportFixture f;
    f.addFund("Alpha Growth");
    // One key is enough: without records neither the printout nor a price is asked for, and this
    // Enter ends the pause.
    f.t.backend.type("\r");
    fundbook::showCurrentValue(f.state);
    EXPECT_EQ(f.row(10), std::string(29, ' ') + "No Records in File.");
    EXPECT_TRUE(rowHolds(f, 25, PressEnter));
    EXPECT_EQ(f.t.backend.keysLeft(), 0u);
}

TEST(CurrentValueReport, WorkedCaseOnScreenAndPrinter) {
    ReportFixture f;
    f.workedCase();
    // Printout with a header, prices 12 and 25, one key for the closing pause.
    f.t.backend.type("YMY FUNDS\r12\r25\r\r");
    fundbook::showCurrentValue(f.state);
    EXPECT_EQ(f.t.backend.keysLeft(), 0u);

    const std::string nameA = " Alpha Growth                         ";
    const std::string nameB = " Beta Income                          ";
    const std::string valuesA = "            100.0000      1,000.00    12.00      1,200.00        200.00   20.0";
    // Fund B bought for 1,000 and sold for 1,500, so its book cost is -500 and its gain 500. It
    // holds no shares, and the 25 typed as its price appears as 0.00. Its percent is taken on the
    // 2,000 invested in both funds: 500 / 2000 = 25, while fund A's is 200 / 1000 = 20.
    const std::string valuesB = "              0.0000       -500.00     0.00          0.00        500.00   25.0";
    // The cost is 1,000 - 500 = 500 and the gain 200 + 500 = 700. The percent comes from these
    // sums, 700 / 500 = 140, not from the funds' own percents.
    const std::string totals = " TOTALS:    100.0000        500.00               1,200.00        700.00  140.0";
    EXPECT_EQ(f.row(1), std::string(29, ' ') + "CURRENT VALUE");
    EXPECT_EQ(f.row(2), "");
    EXPECT_EQ(f.row(3), ScreenHeading1);
    EXPECT_EQ(f.row(4), ScreenHeading2);
    EXPECT_EQ(f.row(5), rule('\xc4'));
    EXPECT_EQ(f.t.row(6).substr(0, 38), nameA);
    EXPECT_EQ(f.row(7), valuesA);
    EXPECT_EQ(f.row(8), "");
    EXPECT_EQ(f.t.row(9).substr(0, 38), nameB);
    EXPECT_EQ(f.row(10), valuesB);
    EXPECT_EQ(f.row(12), rule('\xc4'));
    EXPECT_EQ(f.row(13), totals);
    EXPECT_TRUE(rowHolds(f, 25, PressEnter));

    const std::vector<std::string> expected = {
        " MY FUNDS", "", "                                    CURRENT VALUE", "", PrinterHeading1, PrinterHeading2,
        rule('-'), "", nameA, valuesA, "", nameB, valuesB, rule('-'), totals, "", "", "", ""};
    EXPECT_EQ(f.printer(), expected);
    EXPECT_EQ(f.t.backend.printerJobs, 1);

    const auto& t = f.portfolio().totals;
    EXPECT_EQ(t.currentPrice[2], 0);
    EXPECT_EQ(t.gainLossPercent[fundbook::AllRecordsFund], 140);
    EXPECT_EQ(f.portfolio().currentFund, 0);
    EXPECT_EQ(f.t.console.windowTop(), 1);
    EXPECT_EQ(f.t.console.windowBottom(), 25);
}

TEST(CurrentValueReport, PriceEntryTakesEightFundsToAPage) {
    struct Stop {
        int priced;   // prices typed before the keys run out
        int firstFund;
    };
    // Seven prices stop the report at fund 8, the last on the first page. Nine stop it at fund 10
    // on the second page, where fund 9 is back on row 6.
    for (const Stop stop : {Stop{7, 1}, Stop{9, 9}}) {
        ReportFixture f;
        manyFunds(f, 10);
        f.t.backend.type("\r" + prices(stop.priced));
        EXPECT_THROW(fundbook::showCurrentValue(f.state), ScriptExhausted);
        SCOPED_TRACE(f.t.dump());
        EXPECT_EQ(f.row(2), std::string(16, ' ') + "│    ENTER CURRENT PRICE PER SHARE BELOW    │");
        // The bound includes the fund being asked, which has its name on the screen but no price
        // yet. Funds take two rows each, so the eighth stands on row 20.
        for (int k = stop.firstFund; k <= stop.priced + 1; ++k) {
            const int r = 6 + 2 * (k - stop.firstFund);
            EXPECT_EQ(f.t.text(r, 1, 16), std::string(16, ' '));
            EXPECT_EQ(f.t.text(r, 17, 31), "Fund " + twoDigits(k) + std::string(24, ' '));
            if (k <= stop.priced) {
                EXPECT_EQ(f.t.text(r, 48, 12), "      " + std::to_string(k) + ".0000") << k;
            }
            EXPECT_EQ(f.row(r + 1), "");
        }
        // The field of the fund being asked waits on its row; nothing below it.
        EXPECT_EQ(f.t.text(6 + 2 * (stop.priced + 1 - stop.firstFund), 48, 1), "?");
        // After seven prices only row 22 is left to check. After nine it is rows 10 to 22, where
        // names from the first page would still stand if it had not been cleared.
        for (int r = 8 + 2 * (stop.priced + 1 - stop.firstFund); r <= 22; ++r) EXPECT_EQ(f.row(r), "") << r;
    }
}

TEST(CurrentValueReport, TableShowsSixFundsToAPage) {
    // Ten shares bought for 100 are worth 10 at a price of 1: a loss of 90, or 90 percent.
    const std::string values = "             10.0000        100.00     1.00         10.00        -90.00  -90.0";
    {
        ReportFixture f;
        manyFunds(f, 7);
        // These keys run out at the pause below the first page. The second block types one Enter
        // more and so sees the next page.
        f.t.backend.type("\r1\r1\r1\r1\r1\r1\r1\r");
        EXPECT_THROW(fundbook::showCurrentValue(f.state), ScriptExhausted);
        SCOPED_TRACE(f.t.dump());
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(f.row(6 + 3 * (k - 1)), " Fund " + twoDigits(k));
            EXPECT_EQ(f.row(7 + 3 * (k - 1)), values);
        }
        EXPECT_EQ(f.row(24), "");
        EXPECT_TRUE(rowHolds(f, 25, PressEnter));
    }
    {
        ReportFixture f;
        manyFunds(f, 7);
        f.t.backend.type("\r1\r1\r1\r1\r1\r1\r1\r\r");
        EXPECT_THROW(fundbook::showCurrentValue(f.state), ScriptExhausted);
        SCOPED_TRACE(f.t.dump());
        EXPECT_EQ(f.row(3), ScreenHeading1);
        EXPECT_EQ(f.row(6), " Fund 07");
        EXPECT_EQ(f.row(7), values);
        EXPECT_EQ(f.row(8), "");
        EXPECT_EQ(f.row(9), rule('\xc4'));
        // Seven times one fund: 70 shares, 700 of cost, 70 of value and 630 lost. The totals cover
        // both pages, not just the fund on this one.
        EXPECT_EQ(f.row(10), " TOTALS:     70.0000        700.00                  70.00       -630.00  -90.0");
        EXPECT_EQ(f.row(11), "");
        EXPECT_TRUE(rowHolds(f, 25, PressEnter));
    }
}

TEST(CurrentValueReport, PrinterGetsFiveEmptyLinesAfterTheEighteenthFund) {
    ReportFixture f;
    manyFunds(f, 20);
    // Y with an empty header still prints a header line, a single space. The four Enters at the
    // end are three pauses after pages of six funds and one after the last two funds and the
    // totals.
    f.t.backend.type("Y\r" + prices(20) + "\r\r\r\r");
    fundbook::showCurrentValue(f.state);
    EXPECT_EQ(f.t.backend.keysLeft(), 0u);
    const auto lines = f.printer();
    // Seven lines down to the first rule, three for each fund, the five empty ones, the closing
    // rule, then the totals with four empty lines: 78 in all.
    ASSERT_EQ(lines.size(), 7u + 20u * 3u + 5u + 1u + 5u);
    // Each fund: an empty line, its name, its values.
    for (int k = 1; k <= 20; ++k) {
        // Fund 18 starts at index 7 + 51 = 58 and ends at 60; the five empty lines then move fund
        // 19 from 61 to 66.
        const std::size_t at = 7 + 3 * static_cast<std::size_t>(k - 1) + (k > 18 ? 5 : 0);
        EXPECT_EQ(lines[at], "") << k;
        EXPECT_EQ(lines[at + 1].substr(0, 8), " Fund " + twoDigits(k));
    }
    for (std::size_t i = 7 + 18 * 3; i < 7 + 18 * 3 + 5; ++i) EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[lines.size() - 6], rule('-'));
    EXPECT_EQ(lines[lines.size() - 5].substr(0, 8), " TOTALS:");
    for (std::size_t i = lines.size() - 4; i < lines.size(); ++i) EXPECT_EQ(lines[i], "");
    EXPECT_EQ(lines[0], " ");
}

TEST(CurrentValueReport, ArithmeticErrorsLeaveThePortfolioAsItWas) {
    struct Case {
        const char* what;
        bool dividendSharesOnly;
        std::string price;
    };
    const std::vector<Case> cases = {
        // No non-sale book cost and a fund holding no shares: the percent has no divisor.
        {"zero invested cost", true, "10\r10\r"},
        // A typed price beyond single precision never reaches the screen.
        {"price overflow", false, std::string(40, '9') + "\r"},
        // Price times shares beyond single precision.
        {"value overflow", false, "300000000000000000000000000000000000000\r1\r"},
    };
    for (const Case& c : cases) {
        ReportFixture f;
        f.addFund("First");
        f.addFund("Second");
        if (c.dividendSharesOnly) {
            f.add(1, "D", "92 01 01", 10, 5, 0, 0, 0);
        } else {
            f.add(1, "B", "92 01 01", 10, 100, 0, 0, 1000);
            f.add(2, "B", "92 01 01", 10, 100, 0, 0, 1000);
        }
        // Values are planted here so that a report which reset or half filled them before failing
        // shows in the snapshot. With zeros a reset would go unnoticed.
        f.portfolio().currentFund = 2;
        f.portfolio().totals.currentPrice[1] = 77;  // left from an earlier run
        f.portfolio().totals.gainLossPercent[fundbook::AllRecordsFund] = 5;
        const std::string before = snapshot(f.portfolio());
        f.t.backend.type("\r" + c.price);
        EXPECT_THROW(fundbook::showCurrentValue(f.state), ReturnToMainMenu) << c.what;
        EXPECT_EQ(snapshot(f.portfolio()), before) << c.what;
        for (int r = 1; r <= 25; ++r) {
            EXPECT_FALSE(rowHolds(f, r, "inf")) << c.what << " row " << r;
            EXPECT_FALSE(rowHolds(f, r, "nan")) << c.what << " row " << r;
            // The table's second heading holds a percent sign, so its absence shows that the
            // report stopped before the table was drawn.
            EXPECT_FALSE(rowHolds(f, r, "%")) << c.what << " row " << r;
        }
    }
}

TEST(CurrentValueReport, PrinterFailingAmidTheTableTakesThePrinterErrorPath) {
    ReportFixture f;
    f.workedCase();
    // The header, the title and the headings reach the printer; the first fund block does not.
    f.t.backend.printerFailsAfterWrites = 15;
    // The last Enter answers the printer message, not a closing pause.
    f.t.backend.type("YH\r12\r25\r\r");
    EXPECT_THROW(fundbook::showCurrentValue(f.state), ReturnToMainMenu);
    EXPECT_EQ(f.row(20), std::string(19, ' ') + "Check your printer - no response <ENTER> ?");
    EXPECT_EQ(f.printer().back(), rule('-'));
    EXPECT_EQ(f.t.backend.keysLeft(), 0u);
    // The totals are either those of before or complete; here they were complete
    // before the first line went to the printer.
    const auto& t = f.portfolio().totals;
    EXPECT_EQ(t.currentValue[fundbook::AllRecordsFund], 1200);
    EXPECT_EQ(t.gainLossPercent[fundbook::AllRecordsFund], 140);
    EXPECT_EQ(t.currentPrice[1], 12);
    // The window has to span all 25 rows again on the error path too, as it does after a complete
    // report.
    EXPECT_EQ(f.t.console.windowTop(), 1);
    EXPECT_EQ(f.t.console.windowBottom(), 25);
}
