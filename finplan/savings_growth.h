#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

void savingsGrowthCalculator(FinplanState& state);

}  // namespace finplan
