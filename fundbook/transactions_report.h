// Main menu item 3: the transaction records of one fund, or of all funds, with their
// totals, the average book cost per share and a valuation at a typed price. The
// screen and the printer show calc::fundTransactions.
#pragma once

#include "fundbook/fundbook_state.h"

namespace fundbook {

void showFundTransactions(FundbookState& state);
// The report for portfolio.currentFund (1 to 30, or AllRecordsFund).
void fundTransactionsReport(FundbookState& state);

}  // namespace fundbook
