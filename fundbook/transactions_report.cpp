#include "fundbook/transactions_report.h"

#include <cctype>
#include <string>

#include "fundbook/fund_names.h"
#include "screenkit/error_handler.h"
#include "screenkit/number_field.h"
#include "screenkit/pictures.h"
#include "screenkit/prompts.h"

namespace fundbook {

namespace {

constexpr const char* HeadingLine1 =
    " TRANS-   TRANSACT        SHARE       NUMBER      COMM/   SHR/DIV         BOOK";
constexpr const char* HeadingLine2 =
    " ACTION       DATE        PRICE       SHARES       FEES     TOTAL         COST";
constexpr const char* RecordLinePicture =
    " \\       \\\\      \\ ##,####.####   #,###.####   #,###.##  #,###.##   ###,###.##";
constexpr const char* TotalsLinePicture =
    " TOTALS:                        ###,###.####                      #,###,###.##";
constexpr const char* AverageLinePicture = " AVERAGE BOOK COST PER SHARE = $$##,###.####";
constexpr const char* CurrentValueQuestion = " Do you want current value Y)es or <ENTER> ";
constexpr const char* PricePrompt = "Current Price = ";
constexpr const char* ValueLinePicture =
    " PRICE =$$#,###.## :VALUE =$$###,###.## :GAIN$ =$$###,###.##  :GAIN% =####.#%";

// Shared with the current value report through printReportLine.
constexpr const char* FundNamePicture = " \\                                  \\ ";
constexpr const char* FundValuesPicture =
    "        ###,###.####  #,###,###.## #,###.##  #,###,###.##  #,###,###.##  ###.#";
constexpr const char* PortfolioTotalsPicture =
    " TOTALS:###,###.####  #,###,###.##           #,###,###.##  #,###,###.##  ###.#";

constexpr int RecordLinesPerPage = 14;
constexpr int FundsPerPrinterPage = 18;

std::string recordLine(FundbookState& state, const TransactionRecord& record) {
    return screenkit::formatPicture(
        RecordLinePicture,
        {typeDisplayName(record), record.dateText, checkedFigure(state, record.pricePerShare),
         checkedFigure(state, record.shares), checkedFigure(state, record.fees),
         checkedFigure(state, record.cashDividends), checkedFigure(state, record.bookCost)});
}

std::string totalsLine(FundbookState& state, const ReportTotals& running) {
    return screenkit::formatPicture(TotalsLinePicture, {checkedFigure(state, running.reportShares),
                                                        checkedFigure(state, running.reportBookCost)});
}

std::string averageLine(FundbookState& state, const ReportTotals& running) {
    return screenkit::formatPicture(AverageLinePicture, {averageBookCost(state, running)});
}

std::string valueLine(FundbookState& state, float price, const HoldingValue& holding) {
    return screenkit::formatPicture(ValueLinePicture, {checkedFigure(state, price), holding.value, holding.gain,
                                                       holding.percent});
}

std::string ruleOf(int count, unsigned char code) { return screenkit::Console::repeatChar(count, code); }

bool isValidChoice(const Portfolio& portfolio, float choice) {
    if (choice == static_cast<float>(AllRecordsFund)) return true;
    return choice >= 1 && choice <= portfolio.fundCount;
}

}  // namespace

std::string fundNameLine(const FundbookState& state, int fund) {
    return screenkit::formatPicture(FundNamePicture, {state.portfolio.fund(fund).name});
}

std::string fundValuesLine(FundbookState& state, int fund) {
    const FundTotals& t = state.portfolio.totals;
    const auto p = static_cast<std::size_t>(fund);
    return screenkit::formatPicture(
        FundValuesPicture,
        {checkedFigure(state, t.totalShares[p]), checkedFigure(state, t.totalBookCost[p]),
         checkedFigure(state, t.currentPrice[p]), checkedFigure(state, t.currentValue[p]),
         checkedFigure(state, t.gainLoss[p]), checkedFigure(state, t.gainLossPercent[p])});
}

std::string portfolioTotalsLine(FundbookState& state) {
    const FundTotals& t = state.portfolio.totals;
    constexpr auto all = static_cast<std::size_t>(AllRecordsFund);
    return screenkit::formatPicture(
        PortfolioTotalsPicture,
        {checkedFigure(state, t.totalShares[all]), checkedFigure(state, t.totalBookCost[all]),
         checkedFigure(state, t.currentValue[all]), checkedFigure(state, t.gainLoss[all]),
         checkedFigure(state, t.gainLossPercent[all])});
}

void printReportLine(FundbookState& state, ReportLine kind, int position, const ReportTotals& running) {
    screenkit::Console& con = state.console;
    switch (kind) {
    case ReportLine::LRows:
        con.printerPrintLine(recordLine(state, state.portfolio.record(position)));
        break;
    case ReportLine::Tot1:
        con.printerPrintLine(totalsLine(state, running));
        con.printerPrintLine();
        con.printerPrintLine();
        break;
    case ReportLine::Tot2: {
        const std::string line = averageLine(state, running);
        con.printerPrintLine();
        con.printerPrintLine(line);
        break;
    }
    case ReportLine::Tot3: {
        const std::string name = fundNameLine(state, position);
        const std::string values = fundValuesLine(state, position);
        con.printerPrintLine();
        con.printerPrintLine(name);
        con.printerPrintLine(values);
        if (position % FundsPerPrinterPage == 0) {
            for (int i = 0; i < 5; ++i) con.printerPrintLine();
        }
        break;
    }
    case ReportLine::Tot4:
        con.printerPrintLine(portfolioTotalsLine(state));
        for (int i = 0; i < 4; ++i) con.printerPrintLine();
        break;
    }
}

void showFundTransactions(FundbookState& state) {
    if (!hasRecordsToReport(state)) return;
    screenkit::askPrintout(state, true);
    const float choice = pickFund(state, true);
    if (!isValidChoice(state.portfolio, choice)) return;
    fundTransactionsReport(state);
}

void fundTransactionsReport(FundbookState& state) {
    screenkit::Console& con = state.console;
    Portfolio& portfolio = state.portfolio;
    const bool printing = state.printoutOn == 1;
    const int fund = static_cast<int>(portfolio.currentFund + 0.5f);
    const bool allRecords = fund == AllRecordsFund;
    const std::string& fundName = portfolio.fund(fund).name;

    con.clearScreen();
    con.locate(1, 30);
    con.printLine(fundName);

    if (printing) {
        con.printerPrintLine(" " + state.reportHeader);
        con.printerPrintLine();
        // Printed once: later reports of this run go without it.
        state.reportHeader.clear();
        con.printerPrintLine(std::string(30, ' ') + fundName);
        con.printerPrintLine();
    }

    con.printLine();
    con.printLine(HeadingLine1);
    con.printLine(HeadingLine2);
    con.tabTo(2);
    con.printLine(ruleOf(77, 196));
    con.printLine();
    if (printing) {
        con.printerPrintLine(HeadingLine1);
        con.printerPrintLine(HeadingLine2);
        con.printerTabTo(2);
        con.printerPrintLine(ruleOf(77, '-'));
    }

    ReportTotals running;
    int lineCount = 0;
    con.setPrintWindow(6, 25);

    for (int d = 1; d <= portfolio.recordsHeld(); ++d) {
        const TransactionRecord& record = portfolio.record(d);
        if (!allRecords && record.fundNumber != portfolio.currentFund) continue;
        if (printing) printReportLine(state, ReportLine::LRows, d);
        con.printLine(recordLine(state, record));
        addToReportTotals(state, running, record);
        ++lineCount;
        if (lineCount % RecordLinesPerPage == 0) {
            screenkit::pressEnterToContinue(state);
            con.clearScreen();
        }
    }

    screenkit::reportRuleLine(state);
    con.printLine(totalsLine(state, running));
    if (printing) printReportLine(state, ReportLine::Tot1, 0, running);

    if (showsAverageCost(running)) {
        const std::string line = averageLine(state, running);
        con.printLine();
        con.printLine(line);
        if (printing) printReportLine(state, ReportLine::Tot2, 0, running);
    }

    if (allRecords) {
        screenkit::pressEnterToContinue(state);
    } else {
        con.setColors(3, 4);
        con.locate(25, 20);
        con.print(CurrentValueQuestion);
        state.useTextColors();
        if (screenkit::isYes(con.waitKey())) {
            con.locate(25, 15);
            con.print(state.promptBlank);
            con.locate(23, 2);
            con.print(PricePrompt);
            const float price = screenkit::readNumberField(state);
            if (price != 0) {
                const HoldingValue holding = valueAtPrice(state, running, price);
                const std::string line = valueLine(state, price, holding);
                con.locate(23, 1);
                con.print(line);
                if (printing) {
                    con.printerPrintLine();
                    con.printerPrintLine();
                    con.printerPrintLine(line);
                }
                screenkit::pressEnterToContinue(state);
            }
        }
    }

    con.setPrintWindow(1, 25);
    if (printing) con.printerEndJob();
}

}  // namespace fundbook
