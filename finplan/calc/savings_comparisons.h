// One savings comparison: the future value of the five figures, and the rates as the
// comparison columns post them.
#pragma once

#include "finplan/calc/savings_growth.h"

namespace finplan {

struct SavingsComparison {
    SavingsFutureValue future;
    // The growth and inflation fractions turned back into percent, as singles.
    float growthPercent = 0;
    float inflationPercent = 0;
};

SavingsComparison compareSavings(const SavingsFigures& figures);

}  // namespace finplan
