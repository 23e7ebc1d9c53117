#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

// The annual compound growth rate in percent that takes `cost` to `value` in `years`.
// Arithmetic errors go to the error handler.
float annualCompoundGrowthPercent(FinplanState& state, double cost, double value, float years);

void annualCompoundGrowth(FinplanState& state);

}  // namespace finplan
