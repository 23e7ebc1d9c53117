/*
 * Pairs the future value with both rates, whose trip through a single-precision fraction may shift
 * their last digit.
 */
#include "finplan/calc/savings_comparisons.h"

namespace finplan {

SavingsComparison compareSavings(const SavingsFigures& figures) {
    SavingsComparison comparison;
    comparison.future = computeSavingsFutureValue(figures);
    comparison.growthPercent = (figures.growthRate / 100.0f) * 100.0f;
    comparison.inflationPercent = (figures.inflationRate / 100.0f) * 100.0f;
    return comparison;
}

}  // namespace finplan
