// The paged worked-examples screen that finplan's calculators show beside their entries.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "finplan/finplan_state.h"

namespace finplan {

using ExampleLines = std::vector<std::string>;

// An introduction: what the examples are about, then how to step through them and
// which keys the entry field takes, ending with `entryRules`.
ExampleLines introductionOf(std::initializer_list<std::string> about, std::initializer_list<std::string> entryRules);

// Shows the introduction in the print window from firstRow to row 23 and lets the
// user step through the example pages with N, n or Down (after the last page the
// introduction comes back). Any other key leaves with the print window at rows 1
// to 25: the window is cleared when the introduction was showing; an example stays
// visible for copying, with a hint on row 25.
void showExamplesScreen(FinplanState& state, int firstRow, const ExampleLines& introduction,
                        const std::vector<ExampleLines>& pages, std::string_view openingText);

}  // namespace finplan
