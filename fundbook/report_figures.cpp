/*
 * Runs the calculations of calc/ for the screens and ends the report when one of them comes back
 * with a fault. The wrappers look at the returned fault first and hand it to raiseArithmeticError,
 * which leaves by an exception, so a caller that gets control back can use the figures.
 */
#include "fundbook/report_figures.h"

#include "fundbook/report_lines.h"
#include "screenkit/screens/prompts.h"

namespace fundbook {

namespace {

template <typename T>
T valueOrRaise(FundbookState& state, const calc::Computed<T>& computed) {
    // raiseArithmeticError never returns, so computed.value is used only when no fault is
    // recorded.
    if (computed.fault) raiseArithmeticError(state, *computed.fault);
    return computed.value;
}

}  // namespace

void raiseArithmeticError(FundbookState& state, calc::ArithmeticFault fault) {
    screenkit::ErrorPlaceScope place(state, screenkit::ErrorPlace::Elsewhere);
    // Every fault other than Overflow is raised as a division by zero, so a new kind of fault
    // needs its own case here.
    screenkit::raiseError(state, fault == calc::ArithmeticFault::Overflow ? screenkit::ErrorOverflow
                                                                          : screenkit::ErrorDivisionByZero);
    throw screenkit::ReturnToMainMenu{};
}

void computeFundTotals(FundbookState& state, FundTotals& totals) {
    if (const auto error = calc::computeFundTotals(state.portfolio, totals)) raiseArithmeticError(state, error->fault);
}

void addToReportTotals(FundbookState& state, ReportTotals& totals, const TransactionRecord& record) {
    if (const auto fault = calc::addToReportTotals(totals, record)) raiseArithmeticError(state, *fault);
}

float averageBookCost(FundbookState& state, const ReportTotals& totals) {
    return valueOrRaise(state, calc::averageBookCost(totals));
}

HoldingValue valueAtPrice(FundbookState& state, const ReportTotals& totals, float price) {
    return valueOrRaise(state, calc::valueAtPrice(totals, price));
}

bool hasRecordsToReport(FundbookState& state) {
    if (state.portfolio.recordsHeld() != 0) return true;
    screenkit::Console& console = state.console;
    console.clearScreen();
    console.locate(10, 30);
    console.printLine(NoRecordsMessage);
    screenkit::pressEnterToContinue(state);
    return false;
}

}  // namespace fundbook
