#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

void annualCompoundGrowth(FinplanState& state);

}  // namespace finplan
