/*
 * Grows a value each year and pays out a share of its opening amount. startRetirementIncome puts
 * year 1 in the run; nextRetirementRow gives the year waiting there and prepares the one after it.
 * computeRetirementIncome drives the two to their end.
 */
#include "finplan/calc/retirement_income.h"

namespace finplan {

RetirementRun startRetirementIncome(const RetirementFigures& figures) {
    RetirementRun run;
    run.term = figures.term;
    run.g = figures.growthRate / 100.0f;
    run.w = figures.withdrawalRate / 100.0f;
    // The year's income is taken at its end, from the value it started with.
    const double startingValue = figures.startingValue;
    // 100000 at 8 percent with 5 withdrawn earns about 8000, pays 5000 and ends year 1 at 103000.
    run.value = run.g * startingValue + startingValue;
    run.interest = run.g * startingValue;
    if (run.w != 0) {
        run.income = run.w * startingValue;
        run.value = run.value - run.income;
    }
    if (const auto fault = faultIn(FaultWatch{}, run.value)) run.error = ArithmeticError{*fault, 1};
    return run;
}

std::optional<RetirementRow> nextRetirementRow(RetirementRun& run) {
    if (!yearToGive(run, run.year, run.term)) return std::nullopt;
    const int year = static_cast<int>(run.year);
    const RetirementTotals totals{run.totals.interest + run.interest, run.totals.income + run.income, run.value};
    if (const auto fault = faultIn(FaultWatch{}, totals.income, totals.interest)) {
        run.error = ArithmeticError{*fault, year};
        return std::nullopt;
    }
    // Stored after the check, so at a fault the totals still match the last row given.
    run.totals = totals;
    const RetirementRow row{run.year, run.interest, run.income, run.value};

    run.interest = run.g * run.value;
    const double valueAtStartOfYear = run.value;
    run.value = run.g * run.value + run.value;
    if (run.w != 0) {
        run.income = run.w * valueAtStartOfYear;
        run.value = run.value - run.income;
    }
    // The row already built is still returned; yearToGive stops the next call.
    if (const auto fault = faultIn(FaultWatch{}, run.value, run.interest, run.income))
        run.error = ArithmeticError{*fault, year + 1};
    run.year += 1;
    return row;
}

RetirementIncomeTable computeRetirementIncome(const RetirementFigures& figures) {
    RetirementRun run = startRetirementIncome(figures);
    RetirementIncomeTable table;
    collectYearTable(run, nextRetirementRow, table);
    return table;
}

}  // namespace finplan
