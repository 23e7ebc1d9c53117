// The paged worked-examples screen that finplan's calculators show beside their entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "finplan/finplan_state.h"

namespace finplan {

using ExampleLines = std::vector<std::string>;

// Shows the introduction in the print window from firstRow to row 23 and lets the
// user step through the example pages with N, n or Down (after the last page the
// introduction comes back). Any other key leaves with the print window at rows 1
// to 25: the window is cleared when the introduction was showing; an example stays
// visible for copying, with a hint on row 25.
void showExamplesScreen(FinplanState& state, int firstRow, const ExampleLines& introduction,
                        const std::vector<ExampleLines>& pages, std::string_view openingText);

}  // namespace finplan
