#include "finplan/calc/compound_growth.h"

#include <cmath>

namespace finplan::calc {

CompoundGrowth computeCompoundGrowth(double cost, double value, float years) {
    CompoundGrowth result;
    if (cost == 0 || value == 0 || years == 0) {
        result.missingEntry = true;
        return result;
    }
    // A cost and a value of opposite signs have no real logarithm; a huge rate has no
    // exponential.
    const double logarithm = std::log(value / cost);
    if ((result.fault = faultOf(logarithm))) return result;
    const double exponent = (1.0 / years) * logarithm;
    if ((result.fault = faultOf(exponent))) return result;
    const float growthFraction = static_cast<float>(std::exp(exponent) - 1.0);
    if ((result.fault = faultOf(growthFraction))) return result;
    const float growthPercent = growthFraction * 100.0f;
    if ((result.fault = faultOf(growthPercent))) return result;
    result.growthPercent = growthPercent;
    return result;
}

}  // namespace finplan::calc
