#include "finplan/calc/mortgage_comparisons.h"

#include <cmath>

#include "finplan/calc/mortgage_schedule.h"

namespace finplan {

MortgageComparison compareMortgageFigures(const ComparisonInputs& inputs) {
    MortgageComparison comparison;
    if (inputs.amount == 0 || inputs.annualRate == 0 || inputs.years == 0) {
        comparison.missingEntry = true;
        return comparison;
    }
    ComparisonInputs entries = inputs;
    // f is kept in double precision from here on, stepped apart from the rate shown.
    double f = static_cast<double>(entries.annualRate) / 100.0;
    for (int row = 1; row <= ComparisonRows; ++row) {
        FaultWatch watch;
        const double i = canadianMonthlyRate(f, watch);
        const double v =
            watch.power(watch.divide(1.0, 1.0 + f / 2.0), 2.0 * static_cast<double>(entries.years));
        const double payment = watch.divide(i, 1.0 - v) * entries.amount;
        // The total of all payments, cut down to whole cents.
        const double total = std::floor(static_cast<double>(entries.years) * payment * 1200.0) / 100.0;
        // A rate stepped past a single's range would show as no number at all.
        if (const auto fault = faultIn(watch, i, v, payment, total, entries.annualRate)) {
            comparison.error = ArithmeticError{*fault, row};
            return comparison;
        }
        comparison.rows.push_back(
            {entries.years, entries.annualRate, entries.amount, payment, total - entries.amount, total});
        switch (entries.variable) {
            case 1: entries.amount += static_cast<double>(entries.increment); break;
            case 2:
                f += static_cast<double>(entries.increment) / 100.0;
                entries.annualRate += entries.increment;
                break;
            case 3: entries.years += entries.increment; break;
            default: break;  // ten alike rows
        }
    }
    return comparison;
}

}  // namespace finplan
