// The lines of both reports, laid out from their computed rows: the screen, the
// printer and the command line show the same texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/transactions.h"
#include "screenkit/screens/printout.h"

namespace fundbook {

inline constexpr std::string_view TransactionsHeading1 =
    " TRANS-   TRANSACT        SHARE       NUMBER      COMM/   SHR/DIV         BOOK";
inline constexpr std::string_view TransactionsHeading2 =
    " ACTION       DATE        PRICE       SHARES       FEES     TOTAL         COST";
inline constexpr std::string_view ValueScreenHeading1 =
    " NAME OF      NUMBER          BOOK     CURR          CURR        GAIN/   GAIN/";
inline constexpr std::string_view ValueScreenHeading2 =
    " FUND         SHARES          COST    PRICE         TOTAL       LOSS $  LOSS %";
inline constexpr std::string_view NoRecordsMessage = "No Records in File.";

// Transactions report.
std::string recordLine(const calc::TransactionRow& row);
std::string transactionTotalsLine(const calc::ReportTotals& totals);
std::string averageCostLine(float average);
std::string holdingValueLine(float price, const calc::HoldingValue& holding);

// Current value report.
std::string fundNameLine(std::string_view name);
std::string fundValuesLine(const calc::FundValueRow& row);
std::string portfolioTotalsLine(const calc::PortfolioValueTotals& total);

// The printout, piece by piece as the reports send it to the printer.
// Both reports begin with the header typed at the printout question.
screenkit::Printout reportHeaderPrintout(std::string_view header);
screenkit::Printout transactionsTitlePrintout(std::string_view title);
screenkit::Printout transactionsHeadingsPrintout();
screenkit::Printout recordPrintout(const calc::TransactionRow& row);
screenkit::Printout transactionTotalsPrintout(const calc::ReportTotals& totals);
screenkit::Printout averageCostPrintout(float average);
screenkit::Printout holdingValuePrintout(float price, const calc::HoldingValue& holding);
screenkit::Printout valueTitlePrintout();
screenkit::Printout valueHeadingsPrintout();
// A fund's block; a page's worth of funds is followed by empty lines that fill the page.
screenkit::Printout fundBlockPrintout(const calc::FundValueRow& row);
screenkit::Printout portfolioTotalsPrintout(const calc::PortfolioValueTotals& total);

// The whole printout of a complete report, from its title on (no header).
struct PricedHolding {
    float price = 0;
    calc::HoldingValue holding;
};
screenkit::Printout transactionsPrintout(const calc::TransactionsReport& report,
                                         const std::optional<PricedHolding>& valued);
screenkit::Printout currentValuePrintout(const calc::CurrentValueReport& report);

}  // namespace fundbook
