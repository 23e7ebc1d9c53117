#include "finplan/calc/compound_growth.h"

#include <cmath>

namespace finplan {

CompoundGrowth computeCompoundGrowth(double cost, double value, float years) {
    CompoundGrowth result;
    if (cost == 0 || value == 0 || years == 0) {
        result.missingEntry = true;
        return result;
    }
    const double logarithm = std::log(value / cost);
    const double exponent = (1.0 / years) * logarithm;
    const float growthFraction = static_cast<float>(std::exp(exponent) - 1.0);
    const float growthPercent = growthFraction * 100.0f;
    if (const auto fault = faultIn(FaultWatch{}, logarithm, exponent, growthFraction, growthPercent)) {
        // The rate is (value / cost) to the power 1 / years, less 1: a cost and a value
        // of opposite signs make a negative base; otherwise the rate is too large.
        result.fault = value / cost < 0 ? ArithmeticFault::NegativeBase : *fault;
        return result;
    }
    result.growthPercent = growthPercent;
    return result;
}

}  // namespace finplan
