#include "fundbook/current_value_report.h"

#include <cmath>
#include <string>

#include "fundbook/report_figures.h"
#include "fundbook/transactions_report.h"
#include "screenkit/error_handler.h"
#include "screenkit/number_field.h"
#include "screenkit/pictures.h"
#include "screenkit/prompts.h"

namespace fundbook {

namespace {

constexpr const char* PriceBoxText = "    ENTER CURRENT PRICE PER SHARE BELOW    ";
constexpr const char* EntryNamePicture = "\\                           \\  ";
constexpr const char* PricePicture = "###,###.####";
constexpr const char* ScreenTitle = "CURRENT VALUE";
constexpr const char* PrinterTitle = "                                    CURRENT VALUE";
constexpr const char* ScreenHeading1 =
    " NAME OF      NUMBER          BOOK     CURR          CURR        GAIN/   GAIN/";
constexpr const char* ScreenHeading2 =
    " FUND         SHARES          COST    PRICE         TOTAL       LOSS $  LOSS %";
constexpr const char* PrinterHeading1 =
    " NAME OF      NUMBER          BOOK     CURR          CURR         GAIN/   GAIN/";
constexpr const char* PrinterHeading2 =
    " FUND         SHARES          COST    PRICE         TOTAL        LOSS $  LOSS %";

constexpr int FundsPerEntryPage = 8;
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

// Reads a price for every fund into the given totals, eight funds to a page.
void enterPrices(FundbookState& state, FundTotals& totals) {
    screenkit::Console& con = state.console;
    float entryRow = FirstEntryRow;
    for (int k = 1; k <= state.portfolio.funds(); ++k) {
        const auto p = static_cast<std::size_t>(k);
        con.print(std::string(16, ' '));
        con.print(screenkit::formatPicture(EntryNamePicture, {state.portfolio.fund(k).name}));
        totals.currentPrice[p] = checkedFigure(state, screenkit::readNumberField(state));
        con.locate(static_cast<int>(std::lround(entryRow)), 48);
        con.printLine(screenkit::formatPicture(PricePicture, {totals.currentPrice[p]}));
        con.printLine();
        entryRow += 2;
        if (k % FundsPerEntryPage == 0) {
            entryRow = FirstEntryRow;
            con.clearScreen();
        }
    }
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

    // The prices and totals are worked out on a copy and stored only once every figure
    // is known, so an abandoned report leaves the portfolio untouched.
    FundTotals totals = portfolio.totals;
    con.clearScreen();
    clearFundTotals(totals);

    con.printLine(boxLine(218, 196, 191));
    con.printLine(boxTextLine());
    con.printLine(boxLine(192, 196, 217));
    con.printLine();

    con.setPrintWindow(6, 22);
    enterPrices(state, totals);

    con.setPrintWindow(1, 25);
    con.clearScreen();
    computeFundTotals(state, totals);
    portfolio.totals = totals;
    portfolio.currentFund = 0;

    con.locate(1, 30);
    con.printLine(ScreenTitle);
    con.printLine();

    if (printing) {
        con.printerPrintLine(" " + state.reportHeader);
        con.printerPrintLine();
        // Printed once: later reports of this run go without it.
        state.reportHeader.clear();
        con.printerPrintLine(PrinterTitle);
        con.printerPrintLine();
    }

    con.printLine(ScreenHeading1);
    con.printLine(ScreenHeading2);
    con.tabTo(2);
    con.printLine(screenkit::Console::repeatChar(77, 196));
    if (printing) {
        con.printerPrintLine(PrinterHeading1);
        con.printerPrintLine(PrinterHeading2);
        con.printerTabTo(2);
        con.printerPrintLine(screenkit::Console::repeatChar(77, '-'));
    }

    con.setPrintWindow(6, 24);
    for (int k = 1; k <= portfolio.funds(); ++k) {
        if (printing) printReportLine(state, ReportLine::Tot3, k);
        con.printLine(fundNameLine(state, k));
        con.printLine(fundValuesLine(state, k));
        con.printLine();
        if (k % FundsPerTablePage == 0) {
            screenkit::pressEnterToContinue(state);
            con.clearScreen();
        }
    }

    screenkit::reportRuleLine(state);
    if (printing) printReportLine(state, ReportLine::Tot4, 0);
    con.printLine(portfolioTotalsLine(state));

    screenkit::pressEnterToContinue(state);
    con.setPrintWindow(1, 25);
    if (printing) con.printerEndJob();
}

}  // namespace fundbook
