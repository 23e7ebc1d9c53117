#include "fundbook/report_figures.h"

#include <cmath>

#include "screenkit/prompts.h"

namespace fundbook {

namespace {

// The report is abandoned by the handler; should it ever let the work go on, the
// figure still must not be used.
[[noreturn]] void arithmeticError(FundbookState& state, int errorNumber) {
    screenkit::ErrorPlaceScope place(state, screenkit::ErrorPlace::Elsewhere);
    screenkit::raiseError(state, errorNumber);
    throw screenkit::ReturnToMainMenu{};
}

// A formula's result stored in single precision.
float stored(FundbookState& state, double value) {
    const float single = static_cast<float>(value);
    if (!std::isfinite(single)) arithmeticError(state, screenkit::ErrorOverflow);
    return single;
}

double divided(FundbookState& state, double dividend, float divisor) {
    if (divisor == 0) arithmeticError(state, screenkit::ErrorDivisionByZero);
    return dividend / static_cast<double>(divisor);
}

double wide(float value) { return static_cast<double>(value); }

}  // namespace

float checkedFigure(FundbookState& state, float value) {
    if (!std::isfinite(value)) arithmeticError(state, screenkit::ErrorOverflow);
    return value;
}

void clearFundTotals(FundTotals& totals) {
    for (int k = 1; k <= AllRecordsFund; ++k) {
        const auto p = static_cast<std::size_t>(k);
        totals.totalShares[p] = 0;
        totals.totalBookCost[p] = 0;
        totals.currentPrice[p] = 0;
        totals.currentValue[p] = 0;
        totals.gainLoss[p] = 0;
        totals.gainLossPercent[p] = 0;
        totals.investedCost[p] = 0;
    }
}

void computeFundTotals(FundbookState& state, FundTotals& totals) {
    const Portfolio& portfolio = state.portfolio;
    const int funds = portfolio.funds();
    const int records = portfolio.recordsHeld();

    for (int d = 1; d <= records; ++d) {
        const TransactionRecord& record = portfolio.record(d);
        for (int k = 1; k <= funds; ++k) {
            const auto p = static_cast<std::size_t>(k);
            if (record.fundNumber == static_cast<float>(k)) {
                totals.totalShares[p] = stored(state, wide(totals.totalShares[p]) + wide(record.shares));
                totals.totalBookCost[p] = stored(state, wide(totals.totalBookCost[p]) + wide(record.bookCost));
            }
            // Every fund position carries the non-sale book cost of the whole portfolio.
            if (record.typeCode != "S") {
                totals.investedCost[p] = stored(state, wide(totals.investedCost[p]) + wide(record.bookCost));
            }
        }
    }

    constexpr auto all = static_cast<std::size_t>(AllRecordsFund);
    for (int k = 1; k <= funds; ++k) {
        const auto p = static_cast<std::size_t>(k);
        totals.currentValue[p] = stored(state, wide(totals.totalShares[p]) * wide(totals.currentPrice[p]));
        totals.gainLoss[p] = stored(state, wide(totals.currentValue[p]) - wide(totals.totalBookCost[p]));
        if (totals.totalBookCost[p] != 0) {
            totals.gainLossPercent[p] =
                stored(state, divided(state, wide(totals.gainLoss[p]), totals.totalBookCost[p]) * 100.0);
        } else {
            totals.gainLossPercent[p] = 100;
        }
        if (totals.totalShares[p] < NoSharesThreshold) {
            // A sold-out fund's gain is measured against what the portfolio put in;
            // the value worked out with the typed price stays.
            totals.gainLossPercent[p] =
                stored(state, divided(state, wide(totals.gainLoss[p]), totals.investedCost[p]) * 100.0);
            totals.currentPrice[p] = 0;
        }
        totals.currentValue[all] = stored(state, wide(totals.currentValue[all]) + wide(totals.currentValue[p]));
        totals.totalShares[all] = stored(state, wide(totals.totalShares[all]) + wide(totals.totalShares[p]));
        totals.totalBookCost[all] = stored(state, wide(totals.totalBookCost[all]) + wide(totals.totalBookCost[p]));
        totals.gainLoss[all] = stored(state, wide(totals.gainLoss[all]) + wide(totals.gainLoss[p]));
    }

    // The portfolio percent multiplies before it divides, unlike the per-fund one.
    if (totals.totalBookCost[all] != 0) {
        totals.gainLossPercent[all] =
            stored(state, divided(state, wide(totals.gainLoss[all]) * 100.0, totals.totalBookCost[all]));
    }
}

void addToReportTotals(FundbookState& state, ReportTotals& totals, const TransactionRecord& record) {
    totals.reportShares = stored(state, wide(totals.reportShares) + wide(record.shares));
    totals.reportBookCost = stored(state, wide(totals.reportBookCost) + wide(record.bookCost));
}

bool showsAverageCost(const ReportTotals& totals) { return totals.reportShares > AverageCostThreshold; }

float averageBookCost(FundbookState& state, const ReportTotals& totals) {
    return stored(state, divided(state, wide(totals.reportBookCost), totals.reportShares));
}

HoldingValue valueAtPrice(FundbookState& state, const ReportTotals& totals, float price) {
    HoldingValue result;
    result.value = stored(state, wide(price) * wide(totals.reportShares));
    result.gain = stored(state, wide(result.value) - wide(totals.reportBookCost));
    result.percent = stored(state, divided(state, wide(result.gain) * 100.0, totals.reportBookCost));
    return result;
}

bool hasRecordsToReport(FundbookState& state) {
    if (state.portfolio.recordsHeld() != 0) return true;
    screenkit::Console& console = state.console;
    console.clearScreen();
    console.locate(10, 30);
    console.printLine("No Records in File.");
    screenkit::pressEnterToContinue(state);
    return false;
}

}  // namespace fundbook
