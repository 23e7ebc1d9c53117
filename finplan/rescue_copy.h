// The rescue copy of the net worth statement, written when finplan is stopped from outside.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "finplan/finplan_state.h"
#include "screenkit/files/rescue_file.h"

namespace finplan {

// Nothing ("") when the statement is as last loaded or saved. Otherwise writes it to a
// new RESCUE*.BAL file in the first of `folders` that takes it
// and gives the line for standard error saying where.
// The bytes of the file a rescue copy would hold now; empty when they would be as last
// loaded or saved.
std::string unsavedBytes(const FinplanState& state);
std::string writeRescueCopy(const FinplanState& state,
                            const std::vector<std::filesystem::path>& folders = screenkit::rescueFolders());

}  // namespace finplan
