/*
 * Declares one entry point, which works on the caller's FinplanState.
 */
#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

void savingsComparisons(FinplanState& state);

}  // namespace finplan
