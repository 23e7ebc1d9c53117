#include "finplan/calc/build_capital.h"

#include <cmath>

namespace finplan {

namespace {

// Half up to the cent.
double roundToCents(double amount) { return std::floor(amount * 100 + 0.5) / 100; }

// Takes the year's interest as a single and to the cent; false on an arithmetic error.
bool takeInterest(CapitalRun& run, double interest) {
    run.interest = static_cast<float>(interest);
    run.interestShown = static_cast<float>(roundToCents(interest));
    if (const auto fault = faultIn(FaultWatch{}, run.interest, run.interestShown)) {
        run.error = ArithmeticError{*fault, static_cast<int>(run.year)};
        return false;
    }
    return true;
}

}  // namespace

bool isMissingEntry(const CapitalFigures& figures) {
    return figures.capital == 0 || figures.years == 0 || figures.rate == 0;
}

CapitalRun startBuildCapital(const CapitalFigures& figures) {
    CapitalRun run;
    run.years = figures.years;
    run.i = figures.rate / 100.0f;
    const double i = run.i;
    const double growthFactor = 1.0 + i;
    // A rate of -100% leaves nothing to divide by; below it the power of a fractional
    // term has no real value.
    FaultWatch watch;
    const double divisor = growthFactor * (watch.power(growthFactor, static_cast<double>(figures.years)) - 1.0);
    run.exactSaving = watch.divide(figures.capital, divisor) * i;
    if (const auto fault = faultIn(watch, run.exactSaving)) {
        run.error = ArithmeticError{*fault, 1};
        return run;
    }
    // The saving paid is rounded to cents; the column shows the exact figure.
    run.saving = roundToCents(run.exactSaving);
    takeInterest(run, i * run.saving);
    return run;
}

std::optional<CapitalRow> nextCapitalRow(CapitalRun& run) {
    if (run.error) return std::nullopt;
    if (run.interestDue) {
        run.interestDue = false;
        if (!takeInterest(run, (static_cast<double>(run.totals.value) + run.saving) * static_cast<double>(run.i)))
            return std::nullopt;
    }
    if (!yearToGive(run, run.year, run.years)) return std::nullopt;
    const int year = static_cast<int>(run.year);
    CapitalTotals totals;
    totals.value = static_cast<float>(static_cast<double>(run.totals.value) + run.saving + static_cast<double>(run.interest));
    totals.saved = static_cast<float>(static_cast<double>(run.totals.saved) + run.saving);
    totals.interest = run.totals.interest + run.interest;
    if (const auto fault = faultIn(FaultWatch{}, totals.value, totals.saved, totals.interest)) {
        run.error = ArithmeticError{*fault, year};
        return std::nullopt;
    }
    run.totals = totals;
    run.interestDue = true;
    const CapitalRow row{run.year, run.exactSaving, run.interestShown, totals.value};
    run.year += 1;
    return row;
}

BuildCapitalTable computeBuildCapital(const CapitalFigures& figures) {
    BuildCapitalTable table;
    if (isMissingEntry(figures)) {
        table.missingEntry = true;
        return table;
    }
    CapitalRun run = startBuildCapital(figures);
    collectYearTable(run, nextCapitalRow, table);
    return table;
}

}  // namespace finplan
