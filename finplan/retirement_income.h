#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

void retirementIncomeCalculator(FinplanState& state);

}  // namespace finplan
