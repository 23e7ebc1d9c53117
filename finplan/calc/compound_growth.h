// Annual compound growth: the yearly rate that takes what an investment cost to what
// it is worth in the years it is held.
#pragma once

#include <optional>

#include "finplan/calc/arithmetic_error.h"

namespace finplan {

struct CompoundGrowth {
    // Any of the three figures 0: there is nothing to work out.
    bool missingEntry = false;
    float growthPercent = 0;
    std::optional<ArithmeticFault> fault;  // the rate could not be worked out
};

CompoundGrowth computeCompoundGrowth(double cost, double value, float years);

}  // namespace finplan
