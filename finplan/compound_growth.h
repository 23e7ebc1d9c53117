#pragma once

#include <string>

#include "finplan/finplan_state.h"

namespace finplan {

// The result line, as the screen shows it.
std::string compoundGrowthLine(double cost, double value, float years, float growthPercent);

void annualCompoundGrowth(FinplanState& state);

}  // namespace finplan
