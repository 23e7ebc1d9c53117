#pragma once

#include <string>

#include "finplan/finplan_state.h"

namespace finplan {

// Ends a yearly table: the rule and the total line on the screen and, when printing,
// on the printer as one finished job; then asks for another calculation. True when
// the user wants one (printing is then off until asked again).
bool closeYearTable(FinplanState& state, bool printing, const std::string& totalLine);

}  // namespace finplan
