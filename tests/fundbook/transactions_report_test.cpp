/*
 * Runs the fund transactions report against a scripted console and compares what ends up on the
 * screen rows, on the printer and in the program state. The fixture holds the portfolio, the typed
 * keys and the captured output, so a case fills the portfolio, queues its keys and then starts the
 * report. Some cases go through showFundTransactions, which first asks about the printout and the
 * fund. Others call fundTransactionsReport directly and must set currentFund themselves. Running
 * out of keys throws, which a paging case uses to stop at a chosen pause.
 */
#include "fundbook/transactions_report.h"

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

const std::string Heading1 = " TRANS-   TRANSACT        SHARE       NUMBER      COMM/   SHR/DIV         BOOK";
const std::string Heading2 = " ACTION       DATE        PRICE       SHARES       FEES     TOTAL         COST";
const std::string BoughtA = " Bought   92 01 15      10.0000     100.0000       0.00      0.00     1,000.00";
const std::string BoughtB = " Bought   92 02 01      20.0000      50.0000       0.00      0.00     1,000.00";
// A sale carries its shares and its book cost as negative figures, 50 x 30 = 1,500 here, so that
// plain sums over the rows give what is still held.
const std::string SoldB = " Sold     92 06 30      30.0000     -50.0000       0.00      0.00    -1,500.00";
const std::string DivCashA = " Div Cash 92 03 31       0.0000       0.0000       0.00     20.00       -20.00";
const std::string PressEnter = " Press <ENTER> to Continue ";

// Looks for the text anywhere in the row, for places where the column does not matter. Comparing
// f.row with a string checks the layout too.
bool rowHolds(const ReportFixture& f, int r, const std::string& text) {
    return f.t.row(r).find(text) != std::string::npos;
}

}  // namespace

// A fund without records is not enough for a report. The one key ends the pause, so none of the
// questions about printout or fund may come first.
TEST(TransactionsReport, NoRecordsInFile) {
    ReportFixture f;
    f.addFund("Alpha Growth");
    f.t.backend.type("x");
    fundbook::showFundTransactions(f.state);
    EXPECT_EQ(f.row(10), std::string(29, ' ') + "No Records in File.");
    EXPECT_TRUE(rowHolds(f, 25, PressEnter));
    EXPECT_EQ(f.t.backend.keysLeft(), 0u);
    EXPECT_TRUE(f.printer().empty());
}

TEST(TransactionsReport, OneFundValuedAtATypedPriceOnScreenAndPrinter) {
    ReportFixture f;
    f.workedCase();
    // Printout with a header; Enter picks fund 1; value it at 12; any key ends the pause.
    f.t.backend.type("YMY FUNDS\r\rY12\r\r");
    fundbook::showFundTransactions(f.state);
    EXPECT_EQ(f.t.backend.keysLeft(), 0u);
    // The fund picked stays the current one after the report ends.
    EXPECT_EQ(f.portfolio().currentFund, 1);

    // 100 shares at 12 are worth 1,200. Less the book cost of 1,000 that is a gain of 200, or 20%
    // of the cost.
    const std::string value = " PRICE =    $12.00 :VALUE =   $1,200.00 :GAIN$ =     $200.00  :GAIN% =  20.0%";
    const std::string totals = " TOTALS:                            100.0000                          1,000.00";
    const std::string average = " AVERAGE BOOK COST PER SHARE =      $10.0000";
    EXPECT_EQ(f.row(1), std::string(29, ' ') + "Alpha Growth");
    EXPECT_EQ(f.row(2), "");
    EXPECT_EQ(f.row(3), Heading1);
    EXPECT_EQ(f.row(4), Heading2);
    // The screen draws its rules with the line character C4, the printer with plain hyphens.
    EXPECT_EQ(f.row(5), rule('\xc4'));
    EXPECT_EQ(f.row(6), BoughtA);
    EXPECT_EQ(f.row(7), rule('\xc4'));
    EXPECT_EQ(f.row(8), totals);
    EXPECT_EQ(f.row(9), "");
    EXPECT_EQ(f.row(10), average);
    EXPECT_EQ(f.row(11), "");
    EXPECT_EQ(f.row(23), value);
    EXPECT_TRUE(rowHolds(f, 25, PressEnter));

    // The printout has the same figures as the screen but neither the question nor the pause. The
    // fund's name stands one column further right, and the typed header comes first.
    const std::vector<std::string> expected = {
        " MY FUNDS", "", std::string(30, ' ') + "Alpha Growth", "", Heading1, Heading2, rule('-'), BoughtA,
        rule('-'), totals, "", "", "", average, "", "", value};
    EXPECT_EQ(f.printer(), expected);
    // The header must be gone afterwards, or the next report would start with it.
    EXPECT_EQ(f.state.reportHeader, "");
    EXPECT_EQ(f.t.backend.printerJobs, 1);
}

TEST(TransactionsReport, AllRecordsListsEveryFundInTableOrderAndEndsWithAPause) {
    ReportFixture f;
    f.workedCase();
    // A cash dividend moves no shares and takes its 20 off the book cost. It is dated before
    // Beta's sale but added after it, which lets the rows below tell table order from date order.
    f.add(1, "D", "92 03 31", 0, 0, 0, 20, -20);
    // Printout with the header answered by Enter; choice 3 is All Records after two funds.
    f.t.backend.type("Y\r3\r\r");
    fundbook::showFundTransactions(f.state);
    EXPECT_EQ(f.t.backend.keysLeft(), 0u);
    EXPECT_EQ(f.portfolio().currentFund, fundbook::AllRecordsFund);

    // Shares are 100 + 50 - 50 = 100 and cost is 1,000 + 1,000 - 1,500 - 20 = 480, hence an
    // average of 4.80 across both funds.
    const std::string totals = " TOTALS:                            100.0000                            480.00";
    const std::string average = " AVERAGE BOOK COST PER SHARE =       $4.8000";
    EXPECT_EQ(f.row(1), std::string(29, ' ') + "All Records");
    EXPECT_EQ(f.row(6), BoughtA);
    EXPECT_EQ(f.row(7), BoughtB);
    EXPECT_EQ(f.row(8), SoldB);
    EXPECT_EQ(f.row(9), DivCashA);
    EXPECT_EQ(f.row(10), rule('\xc4'));
    EXPECT_EQ(f.row(11), totals);
    EXPECT_EQ(f.row(13), average);
    // One price cannot value several funds, so the report goes straight to the pause.
    EXPECT_FALSE(rowHolds(f, 25, "current value"));
    EXPECT_TRUE(rowHolds(f, 25, PressEnter));

    // A header answered with Enter still prints its line, holding a single space.
    const std::vector<std::string> expected = {
        " ", "", std::string(30, ' ') + "All Records", "", Heading1, Heading2, rule('-'), BoughtA, BoughtB, SoldB,
        DivCashA, rule('-'), totals, "", "", "", average};
    EXPECT_EQ(f.printer(), expected);
}

TEST(TransactionsReport, ThirtyRecordsPauseAfterEveryFourteenLines) {
    struct Stop {
        std::string keys;    // pauses already answered
        int firstRecord;     // record on row 6 when the keys run out
        int lastRecord;
        std::string row25;   // what waits on row 25
    };
    // 30 records make pages of 14, 14 and 2. Each entry answers one more pause than the one
    // before, and the last stops at the question that follows the totals.
    const std::vector<Stop> stops = {{"", 1, 14, PressEnter},
                                     {"\r", 15, 28, PressEnter},
                                     {"\r\r", 29, 30, " Do you want current value Y)es or <ENTER> "}};
    for (const Stop& stop : stops) {
        ReportFixture f;
        f.addFund("Many");
        for (int d = 1; d <= 30; ++d)
            f.add(1, "B", "92 01 " + std::string(d < 10 ? "0" : "") + std::to_string(d), 1, 1, 0, 0, 1);
        f.portfolio().currentFund = 1;
        f.t.backend.type(stop.keys);
        // With no key left the wait throws, and the screen stays as it was at that stop.
        EXPECT_THROW(fundbook::fundTransactionsReport(f.state), ScriptExhausted);
        SCOPED_TRACE(f.t.dump());
        EXPECT_EQ(f.row(3), Heading1);
        EXPECT_EQ(f.row(5), rule('\xc4'));
        const int shown = stop.lastRecord - stop.firstRecord + 1;
        for (int i = 0; i < shown; ++i) {
            const int d = stop.firstRecord + i;
            // The date starts at offset 10 of a record row and is 8 characters long. It identifies
            // the record, since record d is dated 92 01 d.
            EXPECT_EQ(f.row(6 + i).substr(10, 8), "92 01 " + std::string(d < 10 ? "0" : "") + std::to_string(d));
        }
        // A full page fills rows 6 to 19 and leaves row 20 blank. On the last page the two records
        // end at row 7, so the rule, totals and average move up behind them.
        if (shown == 14) {
            EXPECT_EQ(f.row(20), "");
        } else {
            EXPECT_EQ(f.row(8), rule('\xc4'));
            EXPECT_EQ(f.row(9), " TOTALS:                             30.0000                             30.00");
            EXPECT_EQ(f.row(11), " AVERAGE BOOK COST PER SHARE =       $1.0000");
        }
        EXPECT_TRUE(rowHolds(f, 25, stop.row25));
    }
}

// Both answers skip the valuation and the closing pause, and the window must be back to rows 1 to
// 25.
TEST(TransactionsReport, EnterAtTheQuestionOrAPriceOfZeroEndsAtOnce) {
    for (const std::string answer : {"\r", "Y0\r"}) {
        ReportFixture f;
        f.workedCase();
        f.portfolio().currentFund = 1;
        f.t.backend.type(answer);
        fundbook::fundTransactionsReport(f.state);
        EXPECT_EQ(f.t.backend.keysLeft(), 0u);
        EXPECT_FALSE(rowHolds(f, 23, "PRICE ="));
        EXPECT_FALSE(rowHolds(f, 25, PressEnter));
        EXPECT_EQ(f.t.console.windowTop(), 1);
        EXPECT_EQ(f.t.console.windowBottom(), 25);
    }
}

TEST(TransactionsReport, AverageLineOnlyAboveOneTenthOfAShare) {
    struct Case {
        float shares;
        float bookCost;
        bool average;
    };
    // No shares would mean a division by zero, and 0.05 is too few for a useful average. 0.2
    // shares at a cost of 2 get the line.
    for (const Case c : {Case{0, -500, false}, Case{0.05f, 1, false}, Case{0.2f, 2, true}}) {
        ReportFixture f;
        f.addFund("Small");
        f.add(1, "B", "92 01 01", 10, c.shares, 0, 0, c.bookCost);
        f.portfolio().currentFund = 1;
        f.t.backend.type("\r");
        fundbook::fundTransactionsReport(f.state);
        EXPECT_EQ(rowHolds(f, 10, "AVERAGE BOOK COST PER SHARE"), c.average) << c.shares;
    }
}

// The gain in percent divides by the book cost, which is 0 here. The report must give up with the
// division error recorded, the portfolio unchanged and no part of the value line on any row.
TEST(TransactionsReport, ZeroBookCostAtATypedPriceAbandonsTheReport) {
    ReportFixture f;
    f.addFund("Dividend shares");
    f.add(1, "D", "92 01 01", 10, 5, 0, 0, 0);
    f.portfolio().currentFund = 1;
    const std::string before = snapshot(f.portfolio());
    f.t.backend.type("Y12\r");
    EXPECT_THROW(fundbook::fundTransactionsReport(f.state), ReturnToMainMenu);
    EXPECT_EQ(f.state.lastErrorNumber, screenkit::ErrorDivisionByZero);
    EXPECT_EQ(snapshot(f.portfolio()), before);
    for (int r = 1; r <= 25; ++r) {
        EXPECT_FALSE(rowHolds(f, r, "PRICE =")) << r;
        EXPECT_FALSE(rowHolds(f, r, "inf")) << r;
    }
}

TEST(TransactionsReport, PrinterFailingAmidTheRecordsTakesThePrinterErrorPath) {
    ReportFixture f;
    f.workedCase();
    f.portfolio().currentFund = 1;
    // These two are set by hand because the direct call skips the questions that would fill them.
    f.state.printoutOn = 1;
    f.state.reportHeader = "H";
    // Header, name and headings reach the printer; the first record line does not.
    f.t.backend.printerFailsAfterWrites = 15;
    const std::string before = snapshot(f.portfolio());
    // Answers the printer message. The report then leaves by the exception, and the window must
    // still be restored.
    f.t.backend.type("\r");
    EXPECT_THROW(fundbook::fundTransactionsReport(f.state), ReturnToMainMenu);
    EXPECT_EQ(f.row(20), std::string(19, ' ') + "Check your printer - no response <ENTER> ?");
    EXPECT_EQ(snapshot(f.portfolio()), before);
    EXPECT_EQ(f.printer().back(), rule('-'));
    EXPECT_EQ(f.t.console.windowTop(), 1);
    EXPECT_EQ(f.t.console.windowBottom(), 25);
}
