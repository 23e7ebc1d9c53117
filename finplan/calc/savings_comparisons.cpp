#include "finplan/calc/savings_comparisons.h"

namespace finplan::calc {

SavingsComparison compareSavings(const SavingsFigures& figures) {
    SavingsComparison comparison;
    comparison.future = savingsFutureValue(figures);
    comparison.growthPercent = (figures.growthRate / 100.0f) * 100.0f;
    comparison.inflationPercent = (figures.inflationRate / 100.0f) * 100.0f;
    return comparison;
}

}  // namespace finplan::calc
