// The reports' computations (calc/) as the screens use them: a recorded arithmetic
// error goes to the error handler, which abandons the report.
#pragma once

#include "fundbook/calc/current_value.h"
#include "fundbook/calc/transactions.h"
#include "fundbook/fundbook_state.h"

namespace fundbook {

using calc::AverageCostThreshold;
using calc::clearFundTotals;
using calc::HoldingValue;
using calc::NoSharesThreshold;
using calc::ReportTotals;
using calc::showsAverageCost;

// The handler is reached with the error number of the fault; should it ever let the
// work go on, the report still ends here.
[[noreturn]] void raiseArithmeticError(FundbookState& state, calc::ArithmeticFault fault);

// calc::computeFundTotals; the caller works on a copy of the totals so that an
// abandoned computation leaves the portfolio as it was.
void computeFundTotals(FundbookState& state, FundTotals& totals);
void addToReportTotals(FundbookState& state, ReportTotals& totals, const TransactionRecord& record);
float averageBookCost(FundbookState& state, const ReportTotals& totals);
HoldingValue valueAtPrice(FundbookState& state, const ReportTotals& totals, float price);

// Both reports need records: without any they say so, wait for a key and give false.
bool hasRecordsToReport(FundbookState& state);

}  // namespace fundbook
