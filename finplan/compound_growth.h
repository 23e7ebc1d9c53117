#pragma once

#include <string>

#include "finplan/finplan_state.h"
#include "screenkit/screens/printout.h"

namespace finplan {

// The result line, as the screen shows it.
std::string compoundGrowthLine(double cost, double value, float years, float growthPercent);
// What the screen shows of the result from row 14: the two headings, the rule, an
// empty row and the result line.
screenkit::Printout compoundGrowthResult(double cost, double value, float years, float growthPercent);

void annualCompoundGrowth(FinplanState& state);

}  // namespace finplan
