/*
 * Grows savings year by year under one of two inflation rules, chosen by the sign of the rate.
 * firstSavingsYear sets up year 1 and nextSavingsYear overwrites it with the year after; the table
 * run and computeSavingsFutureValue both go through this pair, so their values agree. A run gives
 * the year it holds before preparing the next, and carries the previous value and the totals
 * alongside. The future value loop keeps no rows and may stop early once the value settles.
 */
#include "finplan/calc/savings_growth.h"

namespace finplan {

namespace {

// Year 1: the starting amount is invested, grown and adjusted for inflation.
std::optional<ArithmeticFault> firstSavingsYear(const SavingsFigures& figures, SavingsYear& year) {
    year.growth = figures.growthRate / 100.0f;
    year.inflation = figures.inflationRate / 100.0f;
    year.annualAmount = figures.annualAmount;
    const double g = year.growth;
    const double f = year.inflation;
    // 1000 at 10 percent becomes 1100 here; with no annual amount and 3 percent inflation the last
    // branch below takes off 33 and leaves 1067.
    year.currentValue = g * figures.startingAmount + figures.startingAmount;
    year.investment = figures.startingAmount;
    year.inflatedAnnualAmount = figures.annualAmount;
    // A negative rate or a pure inflation projection grows by f; a lump sum with growth
    // is deflated to current dollars.
    if (f < 0) {
        // f is negative, so adding the product lowers the value.
        year.currentValue = year.currentValue + f * year.currentValue;
    } else if (g == 0 && year.annualAmount == 0) {
        year.currentValue = year.currentValue + f * year.currentValue;
    } else if (year.annualAmount == 0) {
        year.currentValue = year.currentValue - f * year.currentValue;
    }
    return faultIn(FaultWatch{}, year.currentValue);
}

// Moves `year` on to the next year.
std::optional<ArithmeticFault> nextSavingsYear(SavingsYear& year) {
    const double g = year.growth;
    const double f = year.inflation;
    double value = year.currentValue;
    if (f < 0) {
        // Current dollars: the saving stays fixed and each year's value is deflated.
        value = (value + year.annualAmount) * g + value + year.annualAmount;
        value = value + f * value;
        year.investment = year.annualAmount;
    } else {
        // Future dollars: the saving itself rises with inflation.
        year.inflatedAnnualAmount = f * year.inflatedAnnualAmount + year.inflatedAnnualAmount;
        // A second year from 1100 with g 0.1, f 0.03 and a saving of 100 adds 103 and gives 1203
        // times 1.1, or 1323.30.
        value = (year.inflatedAnnualAmount + value) * g + year.inflatedAnnualAmount + value;
        year.investment = year.inflatedAnnualAmount;
        if (g == 0 && year.annualAmount == 0) {
            value = value + f * value;
        } else if (year.annualAmount == 0) {
            value = value - f * value;
        }
    }
    year.currentValue = value;
    return faultIn(FaultWatch{}, year.currentValue, year.investment);
}

}  // namespace

SavingsRun startSavingsGrowth(const SavingsFigures& figures) {
    SavingsRun run;
    run.term = figures.term;
    if (const auto fault = firstSavingsYear(figures, run.year)) run.error = ArithmeticError{*fault, 1};
    return run;
}

std::optional<SavingsRow> nextSavingsRow(SavingsRun& run) {
    if (!yearToGive(run, run.yearNumber, run.term)) return std::nullopt;
    const int year = static_cast<int>(run.yearNumber);
    // A reference into the run: nextSavingsYear below overwrites it, so the totals and the row
    // must be built before that call.
    const SavingsYear& now = run.year;
    // Growth is what the value gained beyond the investment. In year 1 the previous value is 0, so
    // 1100 less 1000 gives 100.
    const double growthShown = now.currentValue - run.previousValue - now.investment;
    const SavingsTotals totals{run.totals.invested + now.investment, run.totals.growth + growthShown, now.currentValue};
    if (const auto fault = faultIn(FaultWatch{}, totals.invested, totals.growth)) {
        run.error = ArithmeticError{*fault, year};
        return std::nullopt;
    }
    run.totals = totals;
    const SavingsRow row{run.yearNumber, now.investment, growthShown, now.currentValue};
    run.previousValue = now.currentValue;
    if (const auto fault = nextSavingsYear(run.year)) run.error = ArithmeticError{*fault, year + 1};
    run.yearNumber += 1;
    return row;
}

SavingsGrowthTable computeSavingsGrowth(const SavingsFigures& figures) {
    SavingsRun run = startSavingsGrowth(figures);
    SavingsGrowthTable table;
    collectYearTable(run, nextSavingsRow, table);
    return table;
}

SavingsFutureValue computeSavingsFutureValue(const SavingsFigures& figures) {
    SavingsFutureValue result;
    SavingsYear year;
    if (const auto fault = firstSavingsYear(figures, year)) {
        result.error = ArithmeticError{*fault, 1};
        return result;
    }
    for (float yearNumber = 1; yearNumber <= figures.term; yearNumber += 1) {
        const int row = static_cast<int>(yearNumber);
        // The same limit yearToGive applies to the table, where adding 1 to a single would stop
        // counting.
        if (yearNumber >= LastCountableRow) {
            result.error = ArithmeticError{ArithmeticFault::Overflow, row};
            return result;
        }
        result.value = year.currentValue;
        const double inflatedBefore = year.inflatedAnnualAmount;
        // result.value already holds this year, so a fault in the following year leaves the last
        // good value beside the error.
        if (const auto fault = nextSavingsYear(year)) {
            result.error = ArithmeticError{*fault, row + 1};
            return result;
        }
        // A year that changes nothing makes every later year the same: the value is known.
        if (year.currentValue == result.value && year.inflatedAnnualAmount == inflatedBefore) break;
    }
    return result;
}

}  // namespace finplan
