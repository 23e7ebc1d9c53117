// Main menu item 3: the transaction records of one fund, or of all funds, with their
// totals, the average book cost per share and a valuation at a typed price.
#pragma once

#include <string>

#include "fundbook/fundbook_state.h"
#include "fundbook/report_figures.h"

namespace fundbook {

void showFundTransactions(FundbookState& state);
// The report for portfolio.currentFund (1 to 30, or AllRecordsFund).
void fundTransactionsReport(FundbookState& state);

// The kinds of printer line both reports write.
enum class ReportLine { LRows, Tot1, Tot2, Tot3, Tot4 };

// Sends one line of the given kind to the printer. The position is the record (LRows)
// or the fund (Tot3) the line is about; Tot1 and Tot2 read the running totals, Tot3
// and Tot4 the portfolio's FundTotals.
void printReportLine(FundbookState& state, ReportLine kind, int position, const ReportTotals& running = {});

// The lines of the current value report that the screen and the printer share, from
// the portfolio's FundTotals.
std::string fundNameLine(const FundbookState& state, int fund);
std::string fundValuesLine(FundbookState& state, int fund);
std::string portfolioTotalsLine(FundbookState& state);

}  // namespace fundbook
