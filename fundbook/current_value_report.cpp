/*
 * Collects a current price for each fund, works out the portfolio's value from them and draws the
 * table on screen, with a printed copy when asked for. showCurrentValue turns away a portfolio
 * without records and asks about the printout before it runs currentValueReport. There the prices
 * go to calc::currentValue, and its rows and totals feed both screen and printer. The print window
 * changes between entry and table, so the order of window changes and clears matters.
 */
#include "fundbook/current_value_report.h"

#include <cmath>
#include <string>
#include <vector>

#include "fundbook/report_figures.h"
#include "fundbook/report_lines.h"
#include "screenkit/screens/error_handler.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace fundbook {

namespace {

// The text is 43 characters long, the width boxLine fills between its corners; another length
// would put the right bar out of line.
constexpr const char* PriceBoxText = "    ENTER CURRENT PRICE PER SHARE BELOW    ";
constexpr const char* EntryNamePicture = "\\                           \\  ";
constexpr const char* PricePicture = "###,###.####";
constexpr const char* ScreenTitle = "CURRENT VALUE";

constexpr int FundsPerEntryPage = 8;
// A fund takes three lines, so six of them fill rows 6 to 23 of a window that ends at row 24.
constexpr int FundsPerTablePage = 6;
constexpr float FirstEntryRow = 6;

std::string boxLine(unsigned char left, unsigned char fill, unsigned char right) {
    return std::string(16, ' ') + static_cast<char>(left) + screenkit::Console::repeatChar(43, fill) +
           static_cast<char>(right);
}

std::string boxTextLine() {
    const auto bar = static_cast<char>(179);
    return std::string(16, ' ') + bar + PriceBoxText + bar;
}

// Reads a price for every fund, eight funds to a page.
std::vector<float> enterPrices(FundbookState& state) {
    screenkit::Console& con = state.console;
    std::vector<float> prices;
    float entryRow = FirstEntryRow;
    for (int k = 1; k <= state.portfolio.funds(); ++k) {
        con.print(std::string(16, ' '));
        con.print(screenkit::formatPicture(EntryNamePicture, {state.portfolio.fund(k).name}));
        // Prices are appended in fund order, so the price of fund k is prices[k - 1].
        prices.push_back(screenkit::readNumberField(state));
        // The entry is written again through its picture on the row counted for this fund: the
        // third on a page gets 6 + 2 + 2 = 10. The two printLine calls below keep the cursor in
        // step with entryRow.
        con.locate(static_cast<int>(std::lround(entryRow)), 48);
        con.printLine(screenkit::formatPicture(PricePicture, {prices.back()}));
        con.printLine();
        entryRow += 2;
        if (k % FundsPerEntryPage == 0) {
            entryRow = FirstEntryRow;
            con.clearScreen();
        }
    }
    return prices;
}

}  // namespace

void showCurrentValue(FundbookState& state) {
    if (!hasRecordsToReport(state)) return;
    screenkit::askPrintout(state, true);
    currentValueReport(state);
}

void currentValueReport(FundbookState& state) {
    screenkit::Console& con = state.console;
    Portfolio& portfolio = state.portfolio;
    const bool printing = state.printoutOn == 1;

    con.clearScreen();
    con.printLine(boxLine(218, 196, 191));
    con.printLine(boxTextLine());
    con.printLine(boxLine(192, 196, 217));
    con.printLine();

    con.setPrintWindow(6, 22);
    const std::vector<float> prices = enterPrices(state);

    // All 25 rows are opened before the clear so that it also takes away the entry box, which
    // stands above the entry window.
    con.setPrintWindow(1, 25);
    con.clearScreen();
    // The totals are stored only once every figure is known, so an abandoned report
    // leaves the portfolio untouched.
    const calc::CurrentValueReport report = calc::currentValue(portfolio, prices);
    if (report.error) raiseArithmeticError(state, report.error->fault);
    portfolio.totals = report.totals;
    portfolio.currentFund = 0;

    con.locate(1, 30);
    con.printLine(ScreenTitle);
    con.printLine();

    if (printing) {
        screenkit::sendToPrinter(con, reportHeaderPrintout(state.reportHeader));
        // Printed once: later reports of this run go without it.
        state.reportHeader.clear();
        screenkit::sendToPrinter(con, valueTitlePrintout());
    }

    con.printLine(ValueScreenHeading1);
    con.printLine(ValueScreenHeading2);
    con.tabTo(2);
    con.printLine(screenkit::Console::repeatChar(77, 196));
    if (printing) screenkit::sendToPrinter(con, valueHeadingsPrintout());

    // Title, blank line, two headings and rule take rows 1 to 5; the window starts below them so
    // that clearing a full page leaves them standing.
    con.setPrintWindow(6, 24);
    for (const calc::FundValueRow& row : report.rows) {
        if (printing) screenkit::sendToPrinter(con, fundBlockPrintout(row));
        con.printLine(fundNameLine(row.name));
        con.printLine(fundValuesLine(row));
        con.printLine();
        // The fund's number ends the page, not a count of rows printed. With exactly six funds the
        // table is cleared after the sixth and the totals follow on an empty page.
        if (row.fund % FundsPerTablePage == 0) {
            screenkit::pressEnterToContinue(state);
            con.clearScreen();
        }
    }

    screenkit::reportRuleLine(state);
    if (printing) screenkit::sendToPrinter(con, portfolioTotalsPrintout(report.total));
    con.printLine(portfolioTotalsLine(report.total));

    screenkit::pressEnterToContinue(state);
    con.setPrintWindow(1, 25);
    if (printing) con.printerEndJob();
}

}  // namespace fundbook
