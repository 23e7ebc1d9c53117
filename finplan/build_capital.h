#pragma once

#include "finplan/finplan_state.h"

namespace finplan {

// The unrounded saving, paid at the start of each of `years` years at `rate` percent,
// that grows to `capital`. Arithmetic errors go to the error handler.
double annualSavingForCapital(FinplanState& state, double capital, float years, float rate);

void buildCapitalCalculator(FinplanState& state);

}  // namespace finplan
