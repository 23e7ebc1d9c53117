// The rescue copy of the net worth statement, written when finplan is stopped from outside.
#pragma once

#include <filesystem>
#include <string>

#include "finplan/finplan_state.h"

namespace finplan {

// Nothing ("") when the statement is as last loaded or saved. Otherwise writes it to a
// new RESCUE*.BAL file in `folder` and gives the line for standard error saying where.
std::string writeRescueCopy(const FinplanState& state, const std::filesystem::path& folder = ".");

}  // namespace finplan
