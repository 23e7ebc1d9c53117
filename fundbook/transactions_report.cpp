/*
 * Shows the transactions report on the screen and, when a printout was asked for, sends the same
 * lines to the printer piece by piece. showFundTransactions asks the questions, then
 * fundTransactionsReport computes the whole report first and plays it out row by row. An
 * arithmetic fault found by the computation is raised only when the display reaches the step where
 * it happened. For a single fund the report ends with an optional valuation at a typed price.
 */
#include "fundbook/transactions_report.h"

#include <string>

#include "fundbook/fund_names.h"
#include "fundbook/report_figures.h"
#include "fundbook/report_lines.h"
#include "screenkit/screens/error_handler.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/screens/prompts.h"

namespace fundbook {

namespace {

constexpr const char* CurrentValueQuestion = " Do you want current value Y)es or <ENTER> ";
constexpr const char* PricePrompt = "Current Price = ";

constexpr int RecordLinesPerPage = 14;

bool isValidChoice(const Portfolio& portfolio, float choice) {
    // Tested on its own because the code for all records need not lie between 1 and fundCount.
    if (choice == static_cast<float>(AllRecordsFund)) return true;
    return choice >= 1 && choice <= portfolio.fundCount;
}

bool stoppedAt(const calc::TransactionsReport& report, calc::TransactionsStep step) {
    // The first test guards the second: error is only dereferenced when there is one.
    return report.error && report.error->step == step;
}

// The current value question of a single fund's report, and the valuation at the price typed.
void offerValuation(FundbookState& state, const calc::ReportTotals& totals, bool printing) {
    screenkit::Console& con = state.console;
    con.setColors(3, 4);
    con.locate(25, 20);
    con.print(CurrentValueQuestion);
    state.useTextColors();
    if (!screenkit::isYes(con.waitKey())) return;
    con.locate(25, 15);
    con.print(state.promptBlank);
    con.locate(23, 2);
    con.print(PricePrompt);
    const float price = screenkit::readNumberField(state);
    // A price of 0 means no valuation; the caller still restores the print window and ends the
    // print job.
    if (price == 0) return;
    const HoldingValue holding = valueAtPrice(state, totals, price);
    // Starts at column 1, so the result overwrites the price prompt on the same row.
    con.locate(23, 1);
    con.print(holdingValueLine(price, holding));
    if (printing) screenkit::sendToPrinter(con, holdingValuePrintout(price, holding));
    screenkit::pressEnterToContinue(state);
}

}  // namespace

void showFundTransactions(FundbookState& state) {
    if (!hasRecordsToReport(state)) return;
    screenkit::askPrintout(state, true);
    const float choice = pickFund(state, true);
    if (!isValidChoice(state.portfolio, choice)) return;
    fundTransactionsReport(state);
}

void fundTransactionsReport(FundbookState& state) {
    screenkit::Console& con = state.console;
    const bool printing = state.printoutOn == 1;
    // Adding a half before cutting off the fraction rounds to the nearest whole fund: 2.9999
    // becomes 3.4999 and then 3.
    const int fund = static_cast<int>(state.portfolio.currentFund + 0.5f);
    const calc::TransactionsReport report = calc::fundTransactions(state.portfolio, fund);

    con.clearScreen();
    con.locate(1, 30);
    con.printLine(report.title);

    if (printing) {
        screenkit::sendToPrinter(con, reportHeaderPrintout(state.reportHeader));
        // Printed once: later reports of this run go without it.
        state.reportHeader.clear();
        screenkit::sendToPrinter(con, transactionsTitlePrintout(report.title));
    }

    con.printLine();
    con.printLine(TransactionsHeading1);
    con.printLine(TransactionsHeading2);
    con.tabTo(2);
    con.printLine(screenkit::Console::repeatChar(77, 196));
    con.printLine();
    if (printing) screenkit::sendToPrinter(con, transactionsHeadingsPrintout());

    // The title stands on row 1, the headings on rows 3 and 4 and the rule on row 5, so the
    // scrolling part begins at row 6.
    con.setPrintWindow(6, 25);
    // The handler is reached where the report stopped: after the rows before it are shown.
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
        const calc::TransactionRow& row = report.rows[i];
        if (printing) screenkit::sendToPrinter(con, recordPrintout(row));
        con.printLine(recordLine(row));
        // A fault in the running totals belongs to the last row, which is therefore shown and
        // printed before the error is raised.
        if (stoppedAt(report, calc::TransactionsStep::RunningTotals) && i + 1 == report.rows.size())
            raiseArithmeticError(state, report.error->fault);
        // Pauses after rows 14, 28 and so on; with exactly 14 rows the totals come on a cleared
        // page.
        if ((i + 1) % RecordLinesPerPage == 0) {
            screenkit::pressEnterToContinue(state);
            con.clearScreen();
        }
    }
    // Stands outside the loop so that it also works when the very first record failed and there
    // are no rows.
    if (stoppedAt(report, calc::TransactionsStep::RecordFigures)) raiseArithmeticError(state, report.error->fault);

    screenkit::reportRuleLine(state);
    con.printLine(transactionTotalsLine(report.totals));
    if (printing) screenkit::sendToPrinter(con, transactionTotalsPrintout(report.totals));
    if (stoppedAt(report, calc::TransactionsStep::AverageCost)) raiseArithmeticError(state, report.error->fault);

    if (report.averageBookCost) {
        con.printLine();
        con.printLine(averageCostLine(*report.averageBookCost));
        if (printing) screenkit::sendToPrinter(con, averageCostPrintout(*report.averageBookCost));
    }

    // Records of all funds have no common price, so only a single fund is offered a valuation.
    if (fund == AllRecordsFund) {
        screenkit::pressEnterToContinue(state);
    } else {
        offerValuation(state, report.totals, printing);
    }

    con.setPrintWindow(1, 25);
    // Ends the job last, so that the valuation lines still belong to it.
    if (printing) con.printerEndJob();
}

}  // namespace fundbook
