#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

void buildCapitalCalculator(FinplanState& state);

}  // namespace finplan
